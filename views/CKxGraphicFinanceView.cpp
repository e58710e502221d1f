/*
 * Shows a stock's finance reports as small bar charts, one item to a figure, and scrolls them
 * through the items. ShowStock keeps the stock's code and sends a request; the reply comes through
 * DeliverAnswer to OnAnswer, which takes it if it bears the latest request index. Scroll bar,
 * wheel and keys all end in ScrollTo, which moves m_nFirst. LayoutFigures gives the figures their
 * rectangles, items and bars, so it has to run after a change of size, m_nFirst or m_reports.
 */
#include "views/CKxGraphicFinanceView.h"

#include <algorithm>
#include <cstring>

#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/special/CKxGraphicFinanceFigure.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "frame/KeyboardSpiritText.h"
#include "platform/gdi/CDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CKxGraphicFinanceView, CViewCutPage)
REGISTER_CLASS_ROLE(CKxGraphicFinanceView, ClassRole::kFinanceGraphView);
REGISTER_PAGE_KIND(CKxGraphicFinanceView, .frameType = kPageTypeFinanceGraph, .menuBar = 26022, .popupMenu = 26024,
                   .templates = {kPageTypeFinanceGraph});

namespace {

constexpr UINT kFinanceExportCommand = 30040;
// The export dialog offers pictures only; the page is written as one.
constexpr int kFinancePictureFormats = 4;
constexpr int kFinancePictureKind = 2;
constexpr std::size_t kFinanceRecordsOffset = kPayloadAt;
constexpr char kFinanceTipTitle[] = "财务图示提示";
// The keyboard entries that stand for F3 to F5.
constexpr const char* kFinanceFunctionEntries[] = {"03", "04", "05"};

}  // namespace

BEGIN_MESSAGE_MAP(CKxGraphicFinanceView, CViewCutPage)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(kFinanceExportCommand, &CKxGraphicFinanceView::OnExportCommand)
END_MESSAGE_MAP()

CKxGraphicFinanceView::CKxGraphicFinanceView() : m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {}

// The key travels in each request as this view's id, so it leaves the table with the view and no
// longer leads to a destroyed object.
CKxGraphicFinanceView::~CKxGraphicFinanceView() { plat::ObjectIdTable::Instance().Remove(m_requestKey); }

int CKxGraphicFinanceView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (OnCreateView(lpCreateStruct) == -1) return -1;
    m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, kScrollBarWidth, 0), this, kScrollBarId);
    // The number of figures is fixed here at columns times rows, 3 x 1 = 3. They stay without
    // place or item until LayoutFigures runs.
    for (int i = 0; i < m_nColumns * m_nRows; ++i) {
        auto figure = std::make_unique<CKxGraphicFinanceFigure>();
        figure->SetView(this);
        m_figures.push_back(std::move(figure));
    }
    UpdateScrollBar();
    return 0;
}

void CKxGraphicFinanceView::UpdateScrollBar() {
    if (!::IsWindow(m_scrollBar.m_hWnd)) return;
    // The range is set without a redraw and the position with one, so the bar is drawn once. It
    // ends at the last item, which can therefore stand first with empty figures after it.
    m_scrollBar.SetScrollRange(0, kFinanceShownItems - 1, FALSE);
    m_scrollBar.SetScrollPos(m_nFirst, TRUE);
}

// In the view's logical units, as the figures draw and take the mouse.
CRect CKxGraphicFinanceView::FigureArea() {
    CRect area;
    GetClientRect(&area);
    // The bar's width is in pixels, so it is taken off before the conversion to logical units. A
    // client 10 wide would give a right edge of -6; the maximum makes the area empty instead of
    // reversed.
    area.right = std::max(area.left, area.right - kScrollBarWidth);
    DPtoLP(&area);
    return area;
}

void CKxGraphicFinanceView::OnSize(UINT nType, int cx, int cy) {
    OnSizeLayout(nType, cx, cy);
    // The size message can come before OnCreate has made the bar, hence the test. The bar is
    // placed in pixels, the figures in logical units.
    if (::IsWindow(m_scrollBar.m_hWnd)) m_scrollBar.MoveWindow(cx - kScrollBarWidth, 0, kScrollBarWidth, cy);
    LayoutFigures(FigureArea());
}

// Assigns position m_nFirst + n to figure n, filling the rows from left to right. The cell size is
// a whole number: an area 1000 wide gives three cells of 333, and the one unit left over shows the
// background that OnDraw fills.
void CKxGraphicFinanceView::LayoutFigures(const CRect& area) {
    const int cells = static_cast<int>(m_figures.size());
    if (cells == 0) return;
    const int width = area.Width() / m_nColumns;
    const int height = area.Height() / m_nRows;
    for (int n = 0; n < cells; ++n) {
        CKxGraphicFinanceFigure& figure = *m_figures[static_cast<std::size_t>(n)];
        const int left = area.left + n % m_nColumns * width;
        const int top = area.top + n / m_nColumns * height;
        figure.SetRect(CRect(left, top, left + width, top + height), nullptr);
        const FinanceItem* item = FindFinanceItem(FinanceItemAtPosition(m_nFirst + n));
        // Item numbers start at 1 and the figure wants them from 0, so one is taken off. A
        // position past the last item gives -1 and an empty name, which leaves that figure without
        // an item.
        figure.SetItem(item != nullptr ? FinanceItemAtPosition(m_nFirst + n) - 1 : -1,
                       item != nullptr ? CString(item->name) : CString());
        if (item != nullptr) figure.SetItemDescriptor(item->descriptor);
        figure.LoadBars(m_reports);
        // The colour goes by position in the list and not by cell, so an item keeps its colour as
        // it scrolls.
        figure.SetBarColors(-1, FinanceBarColour(m_nFirst + n), static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
    }
    // No erase is asked for, since OnDraw fills the whole client itself.
    if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

int CKxGraphicFinanceView::ShowStock(CStockInfo* stock, DWORD flags) {
    (void)flags;
    if (stock == nullptr) return 0;
    // Another stock's bars must not stand under this one's title while
    // its answer is awaited, or when it has no reports.
    if (!(stock->code == m_code)) {
        m_reports.clear();
        LayoutFigures(FigureArea());
    }
    // The code has to be set before the request, which sends it, and before the title is renewed.
    // When the same stock is asked for again, its old bars stay until the answer replaces them.
    m_code = stock->code;
    RequestReports();
    UpdateFrameTitle();
    return 1;
}

// The page keeps a code and no pointer, so the stock is looked up at each call and can be null.
CStockInfo* CKxGraphicFinanceView::GetCurrentStockInfo() { return FindStockByCode(&m_code, FALSE); }

void CKxGraphicFinanceView::RequestPageAgain() {
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr) stock = GetPageStockInfo();
    if (stock == nullptr) stock = StockForPageWithoutOne();
    if (stock != nullptr) ShowStock(stock, 0);
}

CString CKxGraphicFinanceView::GetPageTitle() {
    const CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr) return "多股财务图";
    CString title;
    title.Format("%s %s - 多股财务图", static_cast<LPCTSTR>(stock->code.GetCode()),
                 static_cast<LPCTSTR>(stock->GetName()));
    return title;
}

void CKxGraphicFinanceView::RequestReports() {
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    // The low byte is kept for the comparison in OnAnswer: index 261 is remembered as 5. Each
    // request overwrites it, so a late answer for the stock shown before is passed over.
    m_nRequestIndex = list.requestIndex & 0xFF;
    list.packets.push_back(StockRequestPacket(kPacketFinance, list.requestIndex, m_requestKey, m_code, 1));
    list.flags = kRequestNoSubscription;
    SendRequestPackets(list);
}

LRESULT CKxGraphicFinanceView::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    (void)wParam;
    // The view matches the answer to the request index it sent.
    if (const auto answer = ReceivedAnswer(event, true)) OnAnswer(*answer);
    return 0;
}

bool CKxGraphicFinanceView::OnAnswer(const PacketReader& packet) {
    if (packet.Type() != kPacketFinance || packet.RequestIndex() != m_nRequestIndex) return false;
    // The count is the server's: only the records the packet holds are read.
    const std::size_t held = (packet.Length() - kFinanceRecordsOffset) / sizeof(FinanceReportRecord);
    // A negative count becomes 0, and a count of 10 in a packet holding 7 records becomes 7.
    const std::size_t count = std::min<std::size_t>(std::max<std::int16_t>(packet.Count(), 0), held);
    // An empty answer counts as taken but leaves the present reports in place.
    if (count == 0) return true;
    std::vector<FinanceReportRecord> reports(count);
    packet.Copy(kFinanceRecordsOffset, reports.data(), count * sizeof(FinanceReportRecord));
    // The list is thinned while still local, so the figures get nothing but the yearly reports.
    KeepYearlyReports(reports);
    m_reports = std::move(reports);
    LayoutFigures(FigureArea());
    return true;
}

void CKxGraphicFinanceView::ScrollTo(UINT code, int position) {
    const int last = kFinanceShownItems - 1;
    int first = m_nFirst;
    switch (code) {
    case SB_LINEUP: first -= m_nColumns; break;
    case SB_LINEDOWN: first += m_nColumns; break;
    case SB_PAGEUP: first -= m_nPageStep; break;
    case SB_PAGEDOWN: first += m_nPageStep; break;
    // The position matters for the thumb codes alone; the other callers can pass 0.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: first = position; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = last; break;
    // Codes such as SB_ENDSCROLL end here without a new layout.
    default: return;
    }
    // Paging up from position 1 gives -2 and is held at 0.
    m_nFirst = std::clamp(first, 0, last);
    UpdateScrollBar();
    LayoutFigures(FigureArea());
}

void CKxGraphicFinanceView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    (void)pScrollBar;
    ScrollTo(nSBCode, static_cast<int>(nPos));
}

BOOL CKxGraphicFinanceView::HandleMouseWheel(UINT nFlags, short zDelta, CPoint point) {
    (void)nFlags, (void)point;
    const WPARAM code = zDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
    // A page is posted for each full notch: a turn of 300 posts two, and the remaining 60 is not
    // carried over to the next turn. The messages reach ScrollTo through OnVScroll.
    for (int turned = std::abs(zDelta); turned >= kWheelNotch; turned -= kWheelNotch) {
        ::PostMessage(m_hWnd, WM_VSCROLL, code, 0);
    }
    return TRUE;
}

int CKxGraphicFinanceView::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_PRIOR: ScrollTo(SB_PAGEUP, 0); break;
    case VK_NEXT: ScrollTo(SB_PAGEDOWN, 0); break;
    case VK_HOME: ScrollTo(SB_TOP, 0); break;
    case VK_END: ScrollTo(SB_BOTTOM, 0); break;
    case VK_UP: ScrollTo(SB_LINEUP, 0); break;
    case VK_DOWN: ScrollTo(SB_LINEDOWN, 0); break;
    case VK_RETURN:
        for (int i = 0; i < 3; ++i) {
            // Typed "04" matches at i = 1 and turns Return into VK_F3 + 1, which is VK_F4. The
            // base class then gets the function key. The scrolling keys go on to it unchanged.
            if (GetKeyboardSpiritText() == kFinanceFunctionEntries[i]) nChar = VK_F3 + static_cast<UINT>(i);
        }
        break;
    default: break;
    }
    return CViewCutPage::OnViewKeyDown(nChar, nRepCnt, nFlags);
}

int CKxGraphicFinanceView::OnSpiritStock(int kind, const CStockInfo* stock) {
    if (stock == nullptr) return 0;
    (void)kind;
    // The cast is needed for ShowStock's signature; it reads the stock's code and changes nothing
    // in it.
    ShowStock(const_cast<CStockInfo*>(stock), 0);
    return 1;
}

void CKxGraphicFinanceView::OnMouseMove(UINT nFlags, CPoint point) {
    (void)nFlags;
    CPoint logical = point;
    DPtoLP(&logical);
    for (const auto& figure : m_figures) {
        ChartTip tip;
        // The figures are tested in logical units, while the tip is placed at the cursor's screen
        // position. The first figure with a text wins.
        if (figure->GetTipText(&tip, 0, logical) == 0 || tip.text.IsEmpty()) continue;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ShowDialogTip(cursor, kFinanceTipTitle, tip.text, 0);
        return;
    }
}

void CKxGraphicFinanceView::OnDraw(CDC* pDC) {
    // The whole client, so nothing of the page shown before stays.
    CRect client;
    GetClientRect(&client);
    DPtoLP(&client);
    pDC->FillSolidRect(&client, CKxGraphicFinanceFigure::kBackground);
    for (const auto& figure : m_figures) figure->Draw(pDC, client);
}

void CKxGraphicFinanceView::OnExportCommand() {
    int kind = 0;
    const CString file = GetToolCommands().AskExportFile(kFinancePictureFormats, &kind);
    // An empty name ends the command without a file. The picture kind is passed whatever kind the
    // dialog hands back.
    if (!file.IsEmpty()) ExportOwnData(file, kFinancePictureKind, GetParent());
}
