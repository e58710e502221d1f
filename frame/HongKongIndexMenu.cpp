/*
 * Fills a popup with named instruments and turns a chosen item back into a stock code for the
 * frame. Nothing is kept between the two steps: Build and Open each call ListedIndexes, so item
 * position and list position match only while both use its filter and order.
 */
#include "frame/HongKongIndexMenu.h"

#include <algorithm>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "formula/DragDataRecord.h"
#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"

namespace {

constexpr WORD kIndexMarket = 0x2300;
constexpr WPARAM kPickedStockCode = 0x1000;
constexpr char kNone[] = "无";

const CMarketTable* IndexTable() {
    return WalkMarketTables([](CMarketTable& table) { return table.marketType == kIndexMarket; });
}

}  // namespace

bool HongKongIndexMenu::ListedIndexes(std::vector<const CStockInfo*>& indexes) {
    const CMarketTable* table = IndexTable();
    if (table == nullptr) return false;
    const SubMarketRecord& subMarket = table->GetClampedSubMarket(kIndexMarket);
    if (subMarket.firstIndex < 0) return false;
    const int first = subMarket.firstIndex;
    // Clamps the range to the table: first 10 and count 300 in a list of 200 end at 200. A
    // negative count gives an empty range.
    const int end = std::min(first + std::max<int>(subMarket.stockCount, 0), table->GetStockListSize());
    // The last id minus the first is 99, so the loop still adds at 99 entries and stops at 100,
    // filling ids 40831 to 40930.
    for (int i = first; i < end && indexes.size() <= kLastIndex - kFirstIndex; ++i) {
        const CStockInfo* stock = table->GetStock(i);
        if (stock != nullptr && !stock->NameView().empty()) indexes.push_back(stock);
    }
    return true;
}

void HongKongIndexMenu::Build(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // A set m_pSubMenu means the update concerns the popup's own entry, not an item inside it.
    if (menu == nullptr || pCmdUI->m_pSubMenu != nullptr) return;
    std::vector<const CStockInfo*> indexes;
    // Comes before the deletion so that the menu keeps its items when the list does not apply.
    if (!ListedIndexes(indexes)) return;
    while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
    if (indexes.empty()) menu->AppendMenu(MF_STRING, kPlaceholder, kNone);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        menu->AppendMenu(MF_STRING, kFirstIndex + static_cast<UINT>(i), CString(indexes[i]->NameView()));
    }
    // The menu's update loop runs on these two fields. With five items they become 5 and 4, so the
    // loop ends here instead of visiting the new items.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_nIndex = pCmdUI->m_nIndexMax - 1;
}

void HongKongIndexMenu::Open(CKxChildFrame& frame, UINT id) {
    std::vector<const CStockInfo*> indexes;
    // Unsigned: an id below the first wraps to a huge value, which the next line rejects. 40833
    // gives 2, the third instrument.
    const std::size_t index = id - kFirstIndex;
    if (id < kFirstIndex || !ListedIndexes(indexes) || index >= indexes.size()) return;
    DragDataRecord record;
    record.stockCode = indexes[index]->code;
    frame.SendMessage(g_msgCompileDragData, kPickedStockCode, reinterpret_cast<LPARAM>(&record));
}
