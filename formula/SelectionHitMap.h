#pragma once
// The dated hits of the stocks the last stock selection selected, by the
// stock's six-character code, for the charts to show. The job thread
// writes the map while the user interface reads it, so every access is
// locked and readers get copies.

#include <optional>

#include "formula/SelectionHit.h"
#include "platform/base/CString.h"

// Stores the hits under the code unless the code has hits already.
void RegisterStockHits(const CString& code, SelectionHitList hits);
// The code's hits, or nothing when the map or the entry does not exist.
std::optional<SelectionHitList> FindStockHits(const CString& code);
// Frees every entry; with deleteMap also the map, which the next
// registration makes again.
void ClearStockHits(bool deleteMap);
