#pragma once
// What the block dialogs' lists of categories and blocks share.

#include <vector>

#include "platform/base/CString.h"

class CListCtrl;

// The blocks of the category "自定义板块": "自选板块" first (when asked
// for), then the other keys of its section of "UsrDefblock.def".
std::vector<CString> UserCategoryBlocks(bool withSelfBlock);
// Selects the row (focused and scrolled into view); nothing for a row
// the list does not have.
void SelectBlockListRow(CListCtrl& list, int row);
// One untitled column as wide as the list.
void AddFullWidthColumn(CListCtrl& list);
// The selected rows, top down.
std::vector<int> SelectedListRows(const CListCtrl& list);
// Deletes the rows (given top down).
void DeleteListRows(CListCtrl& list, const std::vector<int>& rows);
