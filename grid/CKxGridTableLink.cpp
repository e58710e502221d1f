// The grid table's current stock handed on to the page view linked to it.
#include <cstdint>
#include <cstring>

#include "comm/CStockInfo.h"
#include "foundation/PageWord.h"
#include "grid/CKxGridTable.h"
#include "platform/win/WindowApi.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

namespace {

// The blocks of a stock, named by the stock's name.
constexpr std::uint32_t kLinkedPageFlags = 0x200;
constexpr std::size_t kLinkedNameBytes = 8;

}  // namespace

int CKxGridTable::LinkToTarget(BOOL check) {
    CViewCutPage* target = ViewOfPage(PageOfWindow(m_linkedWindow));
    const CStockInfo* stock = GetCurrentStock();
    if (target == nullptr || !::IsWindow(target->m_hWnd) || stock == nullptr) return 0;
    PageInfo record{};
    record.pageWord = pageword::kRankingTable;
    record.secondWord = kLinkedPageFlags;
    std::memcpy(record.text, stock->name, kLinkedNameBytes);
    if (check && std::memcmp(target->CKxBaseView::GetPageInfo()->text, record.text, kLinkedNameBytes) == 0) return 0;
    target->OpenPage(record, FALSE, TRUE, 0, 0, FALSE);
    target->RequestPageAgain();
    return 1;
}
