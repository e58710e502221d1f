/*
 * Helpers for filling, selecting and trimming the rows of a list control. Row numbers pass between
 * them in ascending order, which the deletion depends on.
 */
#include "tools/blocks/BlockListRows.h"

#include <algorithm>
#include <iterator>

#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CListCtrl.h"
#include "platform/controls/ListViewConstants.h"

std::vector<CString> UserCategoryBlocks(bool withSelfBlock) {
    std::vector<CString> blocks;
    if (withSelfBlock) blocks.emplace_back(kSelfBlockName);
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys(kUserBlockSection, keys, GetBlockFolderFile(kUserBlockDefinitions));
    // The self block's own key is filtered out, so it is neither listed twice nor listed when not
    // asked for.
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(blocks),
                 [](const CString& key) { return key != kSelfBlockName; });
    return blocks;
}

void SelectBlockListRow(CListCtrl& list, int row) {
    // Callers may pass count - 1 of an emptied list, which is -1 and does nothing.
    if (row < 0 || row >= list.GetItemCount()) return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

std::vector<int> SelectedListRows(const CListCtrl& list) {
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void DeleteListRows(CListCtrl& list, const std::vector<int>& rows) {
    // Goes from the bottom up so the remaining numbers stay valid: for rows 1 and 3, deleting 1
    // first would move 3 to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) list.DeleteItem(*row);
}

void AddFullWidthColumn(CListCtrl& list) {
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "", LVCFMT_LEFT, client.Width());
}
