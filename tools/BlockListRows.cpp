/*
 * Gathers the names of the user's category blocks and selects a row in a list control; the two
 * functions share no state.
 */
#include "tools/BlockListRows.h"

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
    // The self block's name may be among the keys too; dropping it here keeps it from appearing
    // twice, or at all when withSelfBlock is false.
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(blocks),
                 [](const CString& key) { return key != kSelfBlockName; });
    return blocks;
}

void SelectBlockListRow(CListCtrl& list, int row) {
    if (row < 0 || row >= list.GetItemCount()) return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}
