/*
 * Shows one past day of a stock in a frame that sits as a plain child in the history window.
 * ShowHistoryDay drives it: it makes the panes on first use, opens the same page in both, gives
 * the trend its date, links the views, shows the parent window and requests the data last. Answers
 * come back through OnHistoryAnswer to the chart view alone. Keys are shared out between the
 * active view, the parent window, the panel view and the base class, and RecalcLayout keeps the
 * panel at a fixed width.
 */
#include "views/CHisFrameWnd.h"

#include <algorithm>
#include <cstdint>

#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "foundation/DateTime.h"
#include "foundation/PageWord.h"
#include "frame/SplitterPanesApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CTime.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/SubStringApi.h"
#include "platform/core/StringTable.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxSplitterWnd.h"
#include "views/CHisMainWnd.h"
#include "views/CViewCutPage.h"
#include "views/CViewRight.h"

IMPLEMENT_DYNCREATE(CHisFrameWnd, CKxChildFrame)

BEGIN_MESSAGE_MAP(CHisFrameWnd, CKxChildFrame)
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_REGISTERED_MESSAGE(g_msgCommData, &CHisFrameWnd::OnHistoryAnswer)
END_MESSAGE_MAP()

namespace {

constexpr int kHistorySplitterStyle = 3;
constexpr UINT kHistorySplitterId = 0xE900;
constexpr SIZE kHistoryPaneSize{100, 100};
// The page of the day: the trend page, with the period word of a day.
constexpr std::uint32_t kHistoryPeriodWord = 0x20030;
constexpr int kHistoryPageMode = CViewRight::kHistoryPageMode;
constexpr char kHistoryCaptionFormat[] = "%04d/%02d/%02d %s";

}  // namespace

CHisFrameWnd::CHisFrameWnd() = default;

CHisFrameWnd::~CHisFrameWnd() = default;

BOOL CHisFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString strings;
    // The resource string holds several parts separated by line feeds; part 0 is the title.
    if (plat::StringTable::Load(nIDResource, strings)) AfxExtractSubString(m_strTitle, strings, 0);
    // The menu is the window's; the frame, as a maximised child, shows no
    // caption and fills its window as the window's pane.
    const DWORD style = (dwDefaultStyle | WS_CHILD) & ~(WS_CAPTION | WS_BORDER);
    const CString title = m_strTitle;
    // Calls CFrameWnd::Create directly, because creation as an MDI child would need an MDI client
    // as parent.
    if (!CFrameWnd::Create(GetIconWndClass(style, nIDResource), title, style, rectDefault, pParentWnd, nullptr, 0,
                           pContext)) {
        return FALSE;
    }
    // MFC gives the space left in a frame's client area to the child with this id, which is how
    // this frame comes to fill its parent.
    SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    return TRUE;
}

// Goes straight to CFrameWnd, since destroying an MDI child would go through an MDI client.
BOOL CHisFrameWnd::DestroyWindow() { return CFrameWnd::DestroyWindow(); }

// Messages not handled get the default treatment of a plain frame; that of MDI children relies on
// an MDI client.
LRESULT CHisFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CHisFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The styles are removed before the base class runs, so it already sees the reduced set.
    cs.style &= ~static_cast<LONG>(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_SYSMENU);
    return CKxChildFrame::PreCreateWindow(cs);
}

void CHisFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) { (void)bAddToTitle; }

bool CHisFrameWnd::CreatePanes() {
    auto splitter = std::make_unique<CKxSplitterWnd>();
    splitter->SetSplitterStyle(kHistorySplitterStyle);
    if (!CreateSplitterPanes(*splitter, this, 1, 2, kHistorySplitterId,
                             {{0, 0, CRuntimeClass::FromName("CViewQuote"), kHistoryPaneSize},
                              {0, 1, RUNTIME_CLASS(CViewRight), kHistoryPaneSize}},
                             nullptr)) {
        // The local splitter is destroyed here and the members stay unset, so the next day asked
        // for tries again.
        return false;
    }
    // These two are plain pointers to panes of the splitter; they are valid only as long as
    // m_splitter lives.
    m_pChartView = dynamic_cast<CViewCutPage*>(splitter->GetPane(0, 0));
    m_pPanelView = dynamic_cast<CViewCutPage*>(splitter->GetPane(0, 1));
    m_splitter = std::move(splitter);
    m_pSplitter = m_splitter.get();
    return m_pChartView != nullptr && m_pPanelView != nullptr;
}

int CHisFrameWnd::ShowHistoryDay(int request, const ChartModeParams& record) {
    (void)request;
    if (!m_splitter && !CreatePanes()) return 0;
    // The frame keeps its own copy of the record, which GetRecord hands out until the next day
    // replaces it.
    m_pRecord = std::make_unique<ChartModeParams>(record);
    // The offset is optional in the record; without it the day counts as offset 0.
    m_nBarOffset = record.barOffset != nullptr ? *record.barOffset : 0;
    CStockInfo* stock = record.stock;

    PageInfo page;
    page.pageWord = pageword::kTrend;
    page.secondWord = kHistoryPeriodWord;
    if (stock != nullptr) page.stockCode = stock->code;
    m_pChartView->SetPageMode(kHistoryPageMode);
    m_pChartView->OpenPage(page, TRUE, FALSE, 0, 0, FALSE);
    // The style and the date go to the trend region that OpenPage has just made, ahead of the
    // layout and the data request.
    if (auto* trend = dynamic_cast<CCutStockTrend*>(m_pChartView->GetCurrentRegion())) {
        trend->AddStyle(CKxBase::kStyleHistory);
        TrendDayRecord day;
        day.date = record.date;
        trend->SetDayRecord(&day);
    }
    m_pChartView->LayoutRegions(CRect(), -1);

    // The pane shows the stock's quote panel of the day beside it.
    m_pPanelView->SetPageMode(kHistoryPageMode);
    m_pPanelView->OpenPage(page, TRUE, FALSE, 0, 0, FALSE);
    // The link lets one answer sent to the chart view serve both panes.
    m_pChartView->LinkView(m_pPanelView);
    if (CKxDrawObj* region = m_pPanelView->GetRMainManager()) region->SetStock(stock);

    RecalcLayout();
    CWnd* window = GetParent();
    if (window != nullptr) {
        // A window already visible and maximised is left alone, because SW_SHOWNORMAL would
        // restore it to its normal size.
        if (!window->IsWindowVisible() || !window->IsZoomed()) window->ShowWindow(SW_SHOWNORMAL);
        window->SetFocus();
    }
    ShowDayCaption(record.date);
    // This comes after the window is shown, since OnHistoryAnswer drops answers that arrive while
    // the frame is hidden.
    m_pChartView->RequestPageAgain();
    return 0;
}

// Splits the date by digits: 20240315 gives "2024/03/15" and, being a Friday, weekday 6, as CTime
// counts from Sunday as 1. Weekday 0 stands for a date that gives no usable time.
void CHisFrameWnd::ShowDayCaption(std::int32_t date) {
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    const std::int64_t time = NormalizeDate(static_cast<std::uint32_t>(date), 0);
    const int weekday = time > 0 ? CTime(static_cast<time_t>(time)).GetDayOfWeek() : 0;
    m_strTitle.Format(kHistoryCaptionFormat, year, month, day, GetWeekdayName(weekday).GetString());
    if (CWnd* window = GetParent()) window->SetWindowText(m_strTitle);
}

void CHisFrameWnd::RecalcLayout(BOOL bNotify) {
    (void)bNotify;
    // Size messages can arrive before the panes exist, and then there is nothing to lay out.
    if (!m_splitter || m_pChartView == nullptr || !::IsWindow(m_splitter->m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    m_splitter->MoveWindow(&client);
    for (int row = 0; row < m_splitter->GetRowCount(); ++row) {
        m_splitter->SetRowInfo(row, client.Height() / m_splitter->GetRowCount(), 0);
    }
    // The chart takes what the panel leaves: a client width of 1000 gives 800 and 200, while a
    // width of 150 gives 0 instead of a negative size.
    m_splitter->SetColumnInfo(0, std::max(client.Width() - kPanelWidth, 0), 0);
    m_splitter->SetColumnInfo(1, kPanelWidth, 0);
    m_splitter->RecalcLayout();
}

void CHisFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CKxChildFrame::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CHisFrameWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_ESCAPE:
        // Escape belongs to the active page view; only without one does the frame hide itself.
        if (CWnd* active = GetActivePageView()) {
            active->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        } else {
            ShowWindow(SW_HIDE);
        }
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (CWnd* window = GetParent()) {
            // The parent window carries out the change of day, so Page Up and Page Down reach it
            // as commands and go no further here.
            const UINT command = nChar == VK_PRIOR ? CHisMainWnd::kPreviousDayCommand : CHisMainWnd::kNextDayCommand;
            window->SendMessage(WM_COMMAND, command, 0);
        }
        return;
    default: break;
    }
    // GetKeyState is negative while the key is down. Arrows without Ctrl fall through to the base
    // class.
    const bool ctrlArrow = (nChar == VK_UP || nChar == VK_DOWN) && ::GetKeyState(VK_CONTROL) < 0;
    if (m_pPanelView != nullptr && (ctrlArrow || nChar == VK_ADD)) {
        m_pPanelView->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    CKxChildFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CHisFrameWnd::OnHistoryAnswer(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    // The trend view hands the pane linked with it its share, so the pane
    // takes each answer once.
    if (IsWindowVisible() && m_pChartView != nullptr) m_pChartView->SendMessage(g_msgCommData, 0, lParam);
    return 0;
}

BOOL CHisFrameWnd::OnEraseBkgnd(CDC* pDC) {
    (void)pDC;
    // Reports the background as erased, so Windows does not paint it before the panes draw, which
    // would flicker.
    return TRUE;
}

BOOL CHisFrameWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    // Wheel messages that reach the frame go to the chart view, wherever the pointer is.
    if (m_pChartView != nullptr) return m_pChartView->HandleMouseWheel(nFlags, zDelta, point);
    return static_cast<BOOL>(Default());
}
