/*
 * Passes input and page requests of a table page on to the table's active grid. OnKeyDown
 * translates digits typed into the keyboard spirit, while SetContentFocus and SendToContent reach
 * the grid through ActiveGrid, which looks it up afresh on each call and gives null without a
 * table window. OnSpiritStock turns a picked entry into a spirit Enter, and ShowQuoteReport
 * reopens the view's own record as the plain quote table.
 */
#include "views/CViewReport.h"

#include <cstring>

#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "frame/KeyboardSpiritText.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "views/CPageTableWnd.h"

IMPLEMENT_DYNCREATE(CViewReport, CViewCutPage)
REGISTER_CLASS_ROLE(CViewReport, ClassRole::kReportView);
REGISTER_PAGE_KIND(CViewReport, .frameType = kPageTypeReport, .menuBar = 26019, .popupMenu = 26019, .templates = {kPageTypeReport},
                   .namedInPageFiles = true);

namespace {

constexpr UINT kReportEnterKey = 13;
constexpr UINT kReportFirstFunctionKey = 0x70;
// Typed values 1 to 6 are F1 to F6; 7 and 8 are taken and do nothing.
constexpr int kReportLastFunctionValue = 6;
constexpr int kReportLastIgnoredValue = 8;

}  // namespace

void CViewReport::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    UpdateFrameTitle();
}

void CViewReport::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!IsSpiritKey(nRepCnt, nFlags)) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (GetActiveChildFrame() == nullptr) return;
    const CString& typed = GetKeyboardSpiritText();
    if (nChar != kReportEnterKey || typed.GetLength() != 2) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Both digits count: "03" gives 3 and becomes 0x70 + 2, the F3 key, while "12" gives 12 and
    // falls to the base handler. Text that is no number gives 0 and goes there too.
    const int value = atoi(typed);
    if (value >= 1 && value <= kReportLastFunctionValue) {
        CWnd* grid = ActiveGrid();
        const UINT key = kReportFirstFunctionKey + static_cast<UINT>(value - 1);
        if (grid != nullptr) {
            // The low word carries kSpiritKeyRepeat as the repeat count, not the count received.
            grid->SendMessage(WM_KEYDOWN, key, MAKELPARAM(kSpiritKeyRepeat, 0));
        } else {
            CViewCutPage::OnKeyDown(key, nRepCnt, nFlags);
        }
    } else if (value < 1 || value > kReportLastIgnoredValue) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

CWnd* CViewReport::ActiveGrid() {
    CPageTableWnd* table = GetTableWindow();
    return table != nullptr ? table->GetActiveGrid() : nullptr;
}

void CViewReport::SetContentFocus() {
    if (CWnd* grid = ActiveGrid()) grid->SetFocus();
}

int CViewReport::OnSpiritStock(int kind, const CStockInfo* stock) {
    if ((kind != kSpiritStockKind && kind != kSpiritPageKind) || stock == nullptr) return 0;
    // The market class is tested for a stock alone; a picked page goes straight to the Enter
    // below.
    if (kind == kSpiritStockKind && !IsViewStockMarketClass(this, stock)) return kSpiritStockKind;
    return OnViewKeyDown(VK_RETURN, kSpiritKeyRepeat, 0);
}

LRESULT CViewReport::SendToContent(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* grid = ActiveGrid();
    return grid != nullptr ? grid->SendMessage(message, wParam, lParam) : 0;
}

int CViewReport::ShowQuoteReport(int mode) {
    PageInfo* own = CKxView::GetPageInfo();
    // Clears the view's own record in place, so the block name stays gone after the call; the page
    // word changes in the copy alone.
    if (own->text[0] != '\0') std::memset(own->text, 0, sizeof own->text);
    PageInfo record = *own;
    record.pageWord = pageword::kQuoteTable;
    if (mode != kShowInTable) {
        OpenPage(record, FALSE, TRUE, 0, 0, FALSE);
    } else if (CPageTableWnd* table = GetTableWindow()) {
        table->OpenTablePage(record, 0, FALSE);
        table->RefreshTable(-1, -1, TRUE, 0);
    }
    return 0;
}

CString CViewReport::GetViewTitle() { return HasOwnTableWindow() ? GetTableWindow()->GetTableTitle() : CString(" "); }
