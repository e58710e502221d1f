#pragma once
// The field lists of the column settings dialogs: a column group's fields
// (title, field id as item data) and the column groups by name. A field
// already chosen in another list shows "*" after its title.

#include "platform/base/CString.h"

class CComboBox;
class CListBox;

// The title without its chosen mark.
CString UnmarkedFieldTitle(const CString& text);
// The item at index takes the text, keeping its item data.
void ReplaceFieldText(CListBox& list, int index, const CString& text);
// Empties the list and adds the group's fields in the group's order, each
// marked when the other list has an item beginning with its title; for the
// star-field axes, the fields that never serve as one are left out. A list
// that shows the group's fields already only has its marks rewritten. 0,
// the list untouched, when there is no such group; else the item count.
int FillColumnGroupFields(CListBox& list, const CString& group, CListBox* other, bool starAxes);
// Selects the item titled select (its mark aside), or item 0 when select
// is empty.
void SelectFieldTitle(CListBox& list, const CString& select);
// Empties the combo and adds the column groups in their order but the one
// left out (compared without case), for the star-field axes only the four
// that serve them, selecting the one named select.
void FillColumnGroupNames(CComboBox& combo, const CString& select, const CString& leftOut, bool starAxes);
