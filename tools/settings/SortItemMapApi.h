#pragma once
// The ranking records the field chooser has read or edited and not saved
// yet, one per field, kept for the whole run: a chooser that is cancelled
// leaves its edits for the next one, a save empties the map.

#include "grid/RankingMenuItem.h"
#include "platform/base/WinTypes.h"

// Keeps a copy of the record unless the map holds one for its field.
void KeepSortItem(const RankingMenuItem& item);
// The field's record, or null.
const RankingMenuItem* FindSortItem(WORD fieldId);
// The field's record, made zeroed when the map has none.
RankingMenuItem& SortItemOf(WORD fieldId);
void ClearSortItems();
