/*
 * Builds the code and short name rows that the block dialogs show, and ties each row to its stock
 * record through the item data.
 */
#include "tools/blocks/BlockStockText.h"

#include <string_view>

#include "comm/CStockInfo.h"
#include "platform/afx/CListCtrl.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/base/GbkText.h"

namespace {

constexpr std::size_t kShortNameBytes = 8;

}  // namespace

CString ShortStockName(const CStockInfo& stock) {
    const std::string_view name = stock.NameView();
    std::size_t end = 0;
    // Advances by whole characters: after seven single bytes a double-byte one would end at 9,
    // past 8, so the cut stays at 7.
    while (end < name.size()) {
        const std::size_t next = end + plat::GbkCharLength(name, end);
        if (next > kShortNameBytes) break;
        end = next;
    }
    return CString(name.substr(0, end));
}

void AppendCodeNameRow(CListCtrl& list, CStockInfo* stock, int image) {
    const int row = list.InsertItem(list.GetItemCount(), stock->code.GetCode(), image);
    list.SetItemText(row, 1, ShortStockName(*stock));
    // Only the pointer is stored, so the record must outlive the row.
    list.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
}

void AddCodeNameColumns(CListCtrl& list) {
    list.InsertColumn(0, "股票代码", LVCFMT_CENTER, 80);
    list.InsertColumn(1, "股票名称", LVCFMT_CENTER, 80);
}
