/*
 * Turns typed codes, chosen stocks and new page records into a record that the view's table window
 * opens. A stock chosen in the keyboard spirit is not opened directly: OnSpiritStock checks its
 * market and sends Enter to the view, and OnKeyDown then looks the stock up from the typed text.
 * That path and ShowStock meet in OpenInTable, which updates the view's own record before the
 * table reads it. The table must exist by then, so both callers test for it first.
 */
#include "views/CViewDetail.h"

#include <cstdlib>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CSuperTitle.h"
#include "shell/PageKindApi.h"
#include "views/CPageTableWnd.h"

IMPLEMENT_DYNCREATE(CViewDetail, CViewCutPage)
REGISTER_CLASS_ROLE(CViewDetail, ClassRole::kDetailView);
REGISTER_PAGE_KIND(CViewDetail, .frameType = kPageTypeDetail, .menuBar = 26022, .popupMenu = 26023, .templates = {kPageTypeDetail},
                   .namedInPageFiles = true);

namespace {

// The scroll area of the table pages: the table window covers the view.
constexpr int kDetailScrollSize = 100;
// The key that, like one or two typed characters, is no stock code.
constexpr UINT kDetailLetterY = 'y';
constexpr int kDetailFirstFunctionValue = 3;
constexpr int kDetailLastFunctionValue = 5;

}  // namespace

CViewDetail::CViewDetail() = default;

CViewDetail::~CViewDetail() = default;

void CViewDetail::OnInitialUpdate() { InitialUpdateTablePage(this); }

void CViewDetail::InitialUpdateTablePage(CViewCutPage* view) {
    // The qualified call skips virtual dispatch; a plain one would re-enter
    // CViewDetail::OnInitialUpdate, which calls this function, without end.
    view->CViewCutPage::OnInitialUpdate();
    view->SetScrollSizes(MM_TEXT, CSize(kDetailScrollSize, kDetailScrollSize));
}

void CViewDetail::OnDraw(CDC* pDC) { (void)pDC; }

void CViewDetail::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!IsSpiritKey(nRepCnt, nFlags)) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CKxChildFrame* frame = GetParentChildFrame();
    auto* active = frame ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    if (active == nullptr || active->CKxView::GetPageInfo() == nullptr) return;
    const CString& typed = GetKeyboardSpiritText();
    const int length = typed.GetLength();
    if (length == 1 || length == 2 || nChar == kDetailLetterY) {
        // Letters give 0 and so fall outside the range. "04" gives 4 and sends VK_F1 + 3, which is
        // VK_F4; a single "4" fails the length test and goes to the base class.
        const int value = std::atoi(typed);
        if (length == 2 && value >= kDetailFirstFunctionValue && value <= kDetailLastFunctionValue &&
            active->HasOwnTableWindow()) {
            active->SendMessage(WM_KEYDOWN, VK_F1 + value - 1, MAKELPARAM(kSpiritKeyRepeat, 0));
        } else {
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        }
        return;
    }
    if (GetTableWindow() == nullptr) return;
    CStockInfo* stock = SpiritStock(typed);
    if (stock == nullptr) return;
    OpenInTable(stock->code);
    // The table asks for the stock's rows together with the linked units,
    // which follow the stock.
    RequestPageData(kRequestLinkedAndOwn, stock, &kSendRequests);
}

void CViewDetail::OpenInTable(const StockCode& code) {
    CPageTableWnd* table = GetTableWindow();
    PageInfo& own = *CKxView::GetPageInfo();
    // The grid's record replaces the whole view record, so the code must be written after it or it
    // would be lost. Without one, the view's other fields stay as they are.
    if (const PageInfo* active = table->GetActiveGridStock()) own = *active;
    own.stockCode = code;
    table->OpenTablePage(own, 0, FALSE);
    table->RecalcLayout(CRect());
}

void CViewDetail::SetPageInfo(const PageInfo& page) {
    CViewCutPage::SetPageInfo(page);
    CPageTableWnd* table = GetTableWindow();
    // The base class takes the record in any case; the table gets it only while its window exists.
    if (table != nullptr && ::IsWindow(table->m_hWnd)) table->OpenTablePage(page, 0, FALSE);
}

// Gives only a strip that already exists, else null; GetTitleBar is the one that makes it.
CWnd* CViewDetail::GetPaneTitleBar() { return m_pTitle.get(); }

CWnd* CViewDetail::GetTitleBar() { return TitleStrip(m_pTitle, this, kTitleTemplate); }

CSuperTitle* CViewDetail::TitleStrip(std::unique_ptr<CSuperTitle>& slot, CWnd* owner, UINT templateId) {
    if (!slot) slot = std::make_unique<CSuperTitle>(owner, templateId, 0);
    return slot.get();
}

int CViewDetail::OnSpiritStock(int kind, const CStockInfo* stock) {
    if (kind != kSpiritStockKind || stock == nullptr) return 0;
    if (!IsViewStockMarketClass(this, stock)) return kSpiritStockKind;
    SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(kSpiritKeyRepeat, 0));
    return 1;
}

int CViewDetail::ShowStock(CStockInfo* stock, DWORD flags) {
    CPageTableWnd* table = GetTableWindow();
    if (stock == nullptr || table == nullptr) return 0;
    OpenInTable(stock->code);
    // Only the low word counts: 1 asks for the refresh, 0x00010000 does not.
    if (LOWORD(flags) != 0) table->RefreshTable(-1, -1, TRUE, 0);
    return 1;
}
