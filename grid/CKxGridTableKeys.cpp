// The table's keys, its double click that opens the row's stock, and the
// automatic page turn.
#include <cstring>

#include "comm/CStockInfoEx.h"
#include "comm/MarketType.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/OptionItem.h"
#include "formula/DragDataRecord.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/CodeListRequestApi.h"
#include "frame/SystemCommandIds.h"
#include "grid/CKxGridTable.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"
#include "views/SystemPageApi.h"

namespace {

// The code the keys give OpenRowStock in place of mouse flags.
constexpr UINT kKeyOpenCode = 13;
constexpr UINT kTradeCommand = 28912;
constexpr WPARAM kBlockQuoteDragCode = 4101;
constexpr LPARAM kFrameCharParam = static_cast<LPARAM>(0xFFFF0000u);
constexpr std::int32_t kPageTurnOption = 26165;
constexpr UINT kPageTurnStep = 1000;
constexpr int kPageTurnPageDown = 3;
constexpr const char* kTechnicalFirstKey = "是否优先打开技术分析图";

bool IsBlockQuoteMarket(WORD type) { return (type & 0xFFF0) == kMarketBlockQuotes; }

CViewCutPage* ActivePageViewOf(PageFrame* frame) { return ViewOfPage(ActivePage(frame)); }

void SendToFrame(PageFrame* frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (frame != nullptr) frame->GetFrameWnd()->SendMessage(message, wParam, lParam);
}

// The stock shown in the view; a page left on the K-line (F5 switches in
// place) shows the stock's intraday chart, as its 分时走势图 command does.
void ShowStockIntraday(CViewCutPage* view, CStockInfo* stock, DWORD flags) {
    const std::uint32_t type = view->CKxBaseView::GetPageInfo()->pageWord & 0xFFFF;
    if (type == pageword::kStockKLine || type == pageword::kIndexKLine) {
        view->SwitchToTrendPage(stock, syscmd::kTrendPage, view->GetParentChildFrame());
    } else {
        view->ShowStock(stock, flags);
    }
}

// The table's row stocks become the view's stock list, positioned at the
// stock.
void GiveRowStocks(CViewCutPage* view, const CStockInfo* stock, const StockRecordList& rows) {
    CKxView::StockList list;
    for (const CStockInfo* row : rows) list.push_back(const_cast<CStockInfo*>(row));
    PageInfo record{};
    record.stockCode = stock->code;
    view->SetStockList(&record, &list, -1);
}

// The view shows the stock on its intraday chart with the table's row
// stocks as its list: given before, as a switch from the K-line takes the
// list along to the page it opens, and again after, as a page that opens
// in the view itself starts without one.
void ShowStockWithRows(CViewCutPage* view, CStockInfo* stock, DWORD flags, CKxGridTable* table) {
    if (view == nullptr) return;
    StockRecordList rows;
    if (table != nullptr) {
        table->CollectRowStocks(rows);
        GiveRowStocks(view, stock, rows);
    }
    ShowStockIntraday(view, stock, flags);
    if (table != nullptr) GiveRowStocks(view, stock, rows);
    view->RequestPageAgain();
}

// The quote page, found or opened while pages may not idle.
PageFrame* OpenQuotePage() {
    SetPageIdle(FALSE);
    PageFrame* frame = FindOpenPageView(kPageTypeQuote, TRUE);
    SetPageIdle(TRUE);
    return frame;
}

// The quote page shows the stock; its frame without a table, else none.
PageFrame* ShowInQuotePage(CStockInfo* stock, CKxGridTable* table) {
    PageFrame* frame = OpenQuotePage();
    if (table == nullptr) return frame;
    if (CViewCutPage* view = ActivePageViewOf(frame)) {
        ShowStockWithRows(view, stock, 0, table);
        view->Refresh();
    }
    return nullptr;
}

// The block record of the block quote market goes to the frame by name.
void HandOverBlock(const CStockInfo& stock) {
    DragDataRecord record;
    const auto* block = dynamic_cast<const CStockInfoEx*>(&stock);
    record.SetName(block != nullptr ? CString(block->longName, strnlen(block->longName, sizeof block->longName))
                                    : CString(stock.NameView()));
    SendToFrame(GetActiveChildFrame(), g_msgCompileDragData, kBlockQuoteDragCode, reinterpret_cast<LPARAM>(&record));
}

// Whether the page view itself (its own trend command), or the other
// views of its page, take the stock; these leave the keys in the table.
bool ShowInPageView(CViewCutPage* view, CStockInfo* stock, CKxGridTable* table) {
    if (view->TestViewFlags(viewflag::kHosted)) {
        view->SendMessage(WM_COMMAND, syscmd::kTrendPage, 0);
        return true;
    }
    if (table == nullptr || !table->IsInActivePage()) return false;
    const std::vector<HWND>* views = view->GetFrameViewArray();
    if (views != nullptr && views->size() > 1) {
        if (view->RequestPageData(CViewCutPage::kRequestLinked, stock, &CViewCutPage::kSendRequests) == 0) return false;
        table->SetFocus();
        return true;
    }
    if (GetPublicData()->TestDisplayFlags(1)) {
        view->SendMessage(WM_COMMAND, syscmd::kTrendPage, 0);
        return true;
    }
    return false;
}

// A page view active in a unit its split page shows alone has the page's
// layout restored before a stock opens elsewhere.
void RestoreZoomedUnit(CViewCutPage* view) {
    CKxChildFrame* frame = view->GetParentChildFrame();
    CKxSplitViewBase* unit = view->FindEnclosingSplitView();
    if (frame != nullptr && frame->GetActivePageView() == view && unit != nullptr && unit->IsZoomed()) unit->ZoomUnit();
}

// A program folder without the page file counts as one without a name:
// the quote page shows the stock rather than an error.
bool IsPageFiled(const CString& name) {
    PageEntry entry;
    return GetPageRegistry()->ReadEntry(name, &entry) == 1;
}

int PageTurnPeriod() {
    OptionItem* option = GetPublicData()->GetOptionByKey(kPageTurnOption);
    if (option == nullptr) return kPageTurnStep;
    const int seconds = atoi(option->value);
    if (seconds > 0) return seconds * static_cast<int>(kPageTurnStep);
    if (seconds == 0) option->value = "1";
    return kPageTurnStep;
}

}  // namespace

void CKxGridTable::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CKxGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    switch (nChar) {
    case VK_RETURN:
    case VK_F5:
        SendMessage(WM_LBUTTONDBLCLK, kKeyOpenCode, 0);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        AutoPageTurn(m_autoPageMode == -1 ? kPageTurnPageDown : -1);
        break;
    case VK_F3:
    case VK_F4:
        // The chart page's lead keys; a report is the start page, so the
        // chart page opens when none is open yet.
        if (CViewCutPage* view = ActivePageViewOf(FindOpenPageView(kPageTypeQuote, TRUE))) {
            view->SendMessage(WM_KEYDOWN, nChar, 0);
        }
        break;
    case VK_F6:
        if (CViewCutPage* view = ActivePageViewOf(FindOpenPageView(kPageTypeReport, FALSE))) view->ShowMyBlock(nullptr);
        break;
    case VK_F12:
        SendToFrame(GetActiveChildFrame(), WM_COMMAND, kTradeCommand, 0);
        break;
    default:
        break;
    }
}

void CKxGridTable::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar != VK_F10) {
        CKxGridCtrl::OnSysKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    SendToFrame(GetActiveChildFrame(), WM_COMMAND, syscmd::kStockFile, 0);
}

void CKxGridTable::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { ForwardChar(nChar, nRepCnt, nFlags); }

void CKxGridTable::OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) { ForwardChar(nChar, nRepCnt, nFlags); }

void CKxGridTable::ForwardChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    (void)nRepCnt, (void)nFlags;
    SendToFrame(GetActiveChildFrame(), WM_CHAR, nChar, kFrameCharParam);
}

void CKxGridTable::OnLButtonDblClk(UINT nFlags, CPoint point) { OpenRowStock(nFlags, point.x, point.y); }

void CKxGridTable::OpenRowStock(UINT code, int x, int y) {
    if (LinkToTarget(FALSE) == 1) return;
    const bool mouse = code != kKeyOpenCode;
    if (mouse) {
        const GridCellId cell = HitTest(CPoint(x, y), TRUE);
        if (!IsValidCell(cell.row, cell.column) || cell.row < GetFixedRowCount()) return;
    }
    CViewCutPage* view = GetParentPageView();
    CStockInfo* stock = GetCurrentStock();
    if (stock == nullptr && view != nullptr) stock = view->GetCurrentStockInfo();
    if (stock == nullptr) {
        if (mouse) CKxGridCtrl::OnLButtonDblClk(code, CPoint(x, y));
        return;
    }
    if (view != nullptr) RestoreZoomedUnit(view);
    const CString options = GetOptionsFilePath();
    if (IniReadInt(kOptionsSection, kTechnicalFirstKey, 0, options) != 0) {
        if (PageFrame* frame = GetActiveChildFrame()) frame->GetFrameWnd()->PostMessage(WM_COMMAND, syscmd::kTechnicalPage, 0);
        return;
    }
    OpenStockInPage(stock, this, view);
}

PageFrame* CKxGridTable::OpenStockInPage(CStockInfo* stock, CKxGridTable* table, CViewCutPage* view) {
    if (IsBlockQuoteMarket(stock->code.marketType)) {
        HandOverBlock(*stock);
        return nullptr;
    }
    if (view != nullptr && ShowInPageView(view, stock, table)) return nullptr;
    if (GetPublicData()->TestDisplayFlags(1)) {
        PageFrame* frame = FindOpenPageView(kPageTypeQuote, TRUE);
        ShowStockWithRows(ActivePageViewOf(frame), stock, 1, table);
        return frame;
    }
    if (IsIndexCodeType(stock->code.marketType)) return ShowInQuotePage(stock, table);
    CKxChildFrame* parent = table != nullptr ? table->GetParentChildFrame()
                                             : dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    CString name;
    if (parent == nullptr || !GetSystemPageName(&stock->code.marketType, syscmd::kTrendPage, name) || !IsPageFiled(name)) {
        return ShowInQuotePage(stock, table);
    }
    // Without a table the caller hands the stock to the page, which keeps
    // its chart (a page left on the K-line shows the new stock's K-line).
    PageFrame* opened = parent->OpenPageForStock(name, &stock->code);
    if (opened == nullptr || table == nullptr) return opened;
    ShowStockWithRows(ActivePageViewOf(opened), stock, 0, table);
    return nullptr;
}

void CKxGridTable::AutoPageTurn(int mode) {
    m_autoPageMode = mode;
    if (mode == -1) {
        KillTimer(kPageTurnTimer);
        return;
    }
    SetTimer(kPageTurnTimer, mode == 0 || mode == 1 ? kPageTurnStep : static_cast<UINT>(PageTurnPeriod()), nullptr);
}

void CKxGridTable::TurnPage() {
    if (!IsWindowVisible()) {
        AutoPageTurn(-1);
        return;
    }
    if (!IsPaged()) return;
    const bool up = m_autoPageMode == 0 || m_autoPageMode == 2;
    if (up && GetCurrentPage() <= 0) SetCurrentPageIndex(GetPageCount());
    if (!up && GetCurrentPage() >= GetPageCount() - 1) SetCurrentPageIndex(-1);
    OnVScroll(static_cast<UINT>(m_autoPageMode), static_cast<UINT>(++m_pageTurnTicks), nullptr);
}
