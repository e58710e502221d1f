/*
 * Shows option quotes as a mirrored board, built from stored records and contract months.
 * MarketStocks fills two underlying lists from the market tables, and m_mode decides which of them
 * the underlying box offers. BuildBoard makes the columns and rows anew from the chosen view and
 * month, and AddRecordCells places each record on its side. SetOptionStore replaces the data and
 * the month box but leaves the board as it was, so BuildBoard has to run afterwards. Layout places
 * the captions from the column widths and the scroll position, and has to run whenever either
 * changes.
 */
#include "tools/analysis/CPmwQZReportDlg.h"

#include <algorithm>
#include <array>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "formula/ViewParamBlock.h"
#include "frame/DialogKindApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "widgets/BitmapLoading.h"

IMPLEMENT_DYNCREATE(CPmwQZReportDlg, CZelBaseDialog)
REGISTER_DIALOG_KIND(CPmwQZReportDlg, {.id = 30060, .singleton = true, .parent = DialogParent::None});

BEGIN_MESSAGE_MAP(CPmwQZReportDlg, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_COMMAND(CPmwQZReportDlg::kQuoteButton, &CPmwQZReportDlg::OnOK)
    ON_COMMAND(CPmwQZReportDlg::kModeButton, &CPmwQZReportDlg::OnModeButton)
    ON_COMMAND(CPmwQZReportDlg::kSelectButton, &CPmwQZReportDlg::OnSelectButton)
    ON_NOTIFY(CPmwReportList::kScrolledNotify, CPmwQZReportDlg::kReport, &CPmwQZReportDlg::OnReportScrolled)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CPmwQZReportDlg::OnCompileDragData)
END_MESSAGE_MAP()

namespace {

// The position in this list is the view number handed to BuildBoard, so the order has to match the
// rows of kViewTitles.
constexpr const char* kBoardViews[] = {"标准", "开/高/低", "前收盘价/最新 1", "前未平仓合约/前成交", "分析 1", "分析 2"};

// The titles of the view-specific columns 0, 1, 2, 12, 13 and 14; columns
// 3 to 11 are the same in every view.
constexpr std::array<std::array<const char*, 6>, CPmwQZReportDlg::kViewCount> kViewTitles = {{
    {"成交", "最新", "(张数)", "最新", "(张数)", "成交"},
    {"开盘价", "最高价", "最低价", "最低价", "最高价", "开盘价"},
    {"前收盘价", "最新 1", "最新", "最新", "最新 1", "前收盘价"},
    {"前未平仓合约", "前成交", "成交", "成交", "前成交", "前未平仓合约"},
    {"Gamma", "对冲值", "引伸波幅", "引伸波幅", "对冲值", "Gamma"},
    {"%时间值", "时间值", "Theta", "Theta", "时间值", "%时间值"},
}};
// A column's position here is its index in a kViewTitles row. Column 13 sits at position 4, which
// in view 1 gives 最高价, the same title as its mirror, column 1.
constexpr std::array<int, 6> kViewColumns = {0, 1, 2, 12, 13, 14};
// Indexed by column minus kFirstSharedColumn: column 7 takes entry 4, the strike 行使价.
constexpr const char* kSharedTitles[] = {"买入价", "(张数)", "卖出价", "(张数)", "行使价",
                                         "买入价", "(张数)", "卖出价", "(张数)"};
constexpr int kFirstSharedColumn = 3;
constexpr int kBoardColumnWidth = 50;
// Seven columns stand on each side of this one, so call column c has its put counterpart at 14 -
// c.
constexpr int kMiddleColumn = 7;

// Wider columns by view: {view, first column, second column, width}.
struct WideColumns {
    int view;
    int first;
    int second;
    int width;
};
// Each entry widens a mirrored pair, keeping both sides equally wide. Views 0 and 1 have no entry
// and keep kBoardColumnWidth throughout.
constexpr WideColumns kWideColumns[] = {{2, 0, 14, 70}, {3, 0, 14, 100}, {4, 2, 12, 60}, {5, 0, 14, 60}};

// The record offsets of a view's first and second figure.
struct ViewFigures {
    std::size_t first;
    std::size_t second;
};
constexpr ViewFigures FiguresOfView(int view) {
    return view == 0 ? ViewFigures{43, 39} : view == 1 ? ViewFigures{23, 27} : ViewFigures{59, 31};
}
constexpr std::size_t kFirstPriceAt = 43;
constexpr std::size_t kSecondPriceAt = 47;
constexpr std::size_t kFirstQuantityAt = 51;
constexpr std::size_t kSecondQuantityAt = 55;
constexpr int kPriceDecimals = 2;
constexpr int kQuantityDecimals = 0;

constexpr UINT kOptionBitmap = 102;
constexpr int kOptionImageWidth = 8;
constexpr COLORREF kOptionImageMask = RGB(255, 0, 255);
constexpr COLORREF kCaptionColour = RGB(0, 0, 255);
// Compared with a market type masked by 0xF000, so both 0x2200 and 0x2300 belong to this class.
constexpr WORD kHongKongClass = 0x2000;
// Compared with a market type shifted right by four bits, so 0x2300 to 0x230F all count as index
// options.
constexpr WORD kIndexOptionGroup = 0x230;
constexpr WPARAM kDroppedStock = 0x1000;
constexpr WORD kPickOptions = 2048 | 8192;

// Board layout, in pixels of the dialog's client area.
constexpr int kSeparatorTop = 35;
constexpr int kSeparatorHeight = 2;
constexpr int kCaptionTop = 40;

// The stocks of the market's table, at most limit of them.
std::vector<CStockInfo*> MarketStocks(WORD market, std::size_t limit) {
    std::vector<CStockInfo*> stocks;
    const CMarketTable* table = FindMarketTable(market);
    // A market without a table gives an empty list, which the callers handle like any other.
    if (table == nullptr) return stocks;
    // Null entries are skipped and do not count towards the limit, so the loop may look at more
    // than limit entries.
    for (int i = 0; i < table->GetStockCount() && stocks.size() < limit; ++i) {
        if (CStockInfo* stock = table->GetStock(i)) stocks.push_back(stock);
    }
    return stocks;
}

CString UnderlyingText(const CStockInfo* stock) { return stock->code.GetCode() + " " + stock->GetName(); }

}  // namespace

CPmwQZReportDlg::CPmwQZReportDlg() : CZelBaseDialog(IDD, nullptr) {}

void CPmwQZReportDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kReport, m_report);
    DDX_Control(pDX, kUnderlying, m_underlying);
    DDX_Control(pDX, kView, m_view);
    DDX_Control(pDX, kMonth, m_month);
}

BOOL CPmwQZReportDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds the control members; the steps below need
    // them bound.
    CZelBaseDialog::OnInitDialog();
    m_report.SubclassHeader();
    for (const char* view : kBoardViews) m_view.AddString(view);
    m_view.SetCurSel(0);
    // The lists have to be filled first, because FillUnderlyingBox only copies from them.
    FillUnderlyings();
    FillUnderlyingBox();
    CreateResourceImageList(m_images, kOptionBitmap, kOptionImageWidth, 0, kOptionImageMask);
    m_report.SetImageList(&m_images, LVSIL_SMALL);
    BuildBoard(0);
    // BuildBoard returns before its own Layout call when no month is chosen, as is the case here,
    // so the captions are placed explicitly.
    Layout();
    CenterWindow();
    return TRUE;
}

void CPmwQZReportDlg::FillUnderlyings() {
    // The cast of -1 gives the largest size_t, which means no limit for the index options.
    m_indexOptions = MarketStocks(kIndexOptionMarket, static_cast<std::size_t>(-1));
    m_stockOptions = MarketStocks(kStockOptionMarket, kStockOptionLimit);
}

void CPmwQZReportDlg::FillUnderlyingBox() {
    m_underlying.ResetContent();
    for (CStockInfo* stock : m_mode == 0 ? m_indexOptions : m_stockOptions) {
        const int at = m_underlying.AddString(UnderlyingText(stock));
        // The pointer lets AddUnderlying find the entry of a stock again. It is set at the index
        // AddString returned, which need not be the last one if the box sorts its entries.
        m_underlying.SetItemDataPtr(at, stock);
    }
    m_underlying.SetCurSel(0);
}

void CPmwQZReportDlg::SetOptionStore(std::vector<OptionRecord> records, std::vector<OptionMonth> months) {
    m_records = std::move(records);
    m_months = std::move(months);
    m_month.ResetContent();
    // BuildBoard uses the box's selection as an index into m_months, so the entries must stay in
    // the order of that vector.
    for (const OptionMonth& month : m_months) {
        CString tag;
        tag.Format("%d", month.tag);
        m_month.AddString(tag);
    }
    m_month.SetCurSel(0);
}

void CPmwQZReportDlg::BuildBoard(int view) {
    // A view box without a selection gives -1, which becomes view 0.
    view = std::clamp(view, 0, kViewCount - 1);
    m_report.DeleteAllRows();
    // The remaining columns move down after each deletion, so column 0 is deleted until the call
    // fails because none is left.
    while (m_report.DeleteColumn(0)) {}
    for (int column = 0; column < kColumnCount; ++column) {
        const auto special = std::find(kViewColumns.begin(), kViewColumns.end(), column);
        const char* title = special != kViewColumns.end()
                                ? kViewTitles[static_cast<std::size_t>(view)][static_cast<std::size_t>(special - kViewColumns.begin())]
                                : kSharedTitles[column - kFirstSharedColumn];
        m_report.InsertColumn(column, title, LVCFMT_RIGHT, kBoardColumnWidth);
    }
    for (const WideColumns& wide : kWideColumns) {
        if (wide.view != view) continue;
        m_report.SetColumnWidth(wide.first, wide.width);
        m_report.SetColumnWidth(wide.second, wide.width);
    }
    const int chosen = m_month.GetCurSel();
    // Without a chosen month the board keeps its headers and has no rows.
    if (chosen < 0 || chosen >= static_cast<int>(m_months.size())) return;
    const OptionMonth& month = m_months[static_cast<std::size_t>(chosen)];
    // The month's last index is inclusive and is held within the records: a last of 40 with 30
    // records becomes 29. The size is cast to a signed type before the subtraction, so an empty
    // store gives -1 and the loop does not run.
    const int last = std::min(month.last, static_cast<std::int32_t>(m_records.size()) - 1);
    int row = -1;
    for (int i = std::max(month.first, 0); i <= last; ++i) {
        const OptionRecord& record = m_records[static_cast<std::size_t>(i)];
        // A row starts at the month's first record and wherever the group key differs from that of
        // the record before. Testing row first keeps index i - 1 from being read when i is 0 and
        // ignores the preceding month. Records of one strike have to be adjacent, or they are
        // spread over several rows.
        if (row < 0 || record.GroupKey() != m_records[static_cast<std::size_t>(i) - 1].GroupKey()) {
            row = m_report.InsertRow(CString());
        }
        AddRecordCells(row, record, view);
    }
    Layout();
}

void CPmwQZReportDlg::AddRecordCells(int row, const OptionRecord& record, int view) {
    const ViewFigures figures = FiguresOfView(view);
    struct Cell {
        int column;
        std::size_t offset;
        int decimals;
    };
    const bool put = record.IsPut();
    // The put's columns mirror the call's around the strike: 0 becomes 14, 3 becomes 11 and 6
    // becomes 8. A call and a put in the same row therefore never write the same cell.
    const std::array<Cell, 6> cells = {{
        {put ? 14 : 0, figures.first, kPriceDecimals},
        {put ? 13 : 1, figures.second, kPriceDecimals},
        {put ? 11 : 3, kFirstPriceAt, kPriceDecimals},
        {put ? 10 : 4, kFirstQuantityAt, kQuantityDecimals},
        {put ? 9 : 5, kSecondPriceAt, kPriceDecimals},
        {put ? 8 : 6, kSecondQuantityAt, kQuantityDecimals},
    }};
    for (const Cell& cell : cells) m_report.SetItemNumber(row, cell.column, record.Figure(cell.offset), cell.decimals);
    // The strike comes from the call record; a row holding only a put leaves this cell blank.
    if (!put) m_report.SetItemNumber(row, kMiddleColumn, record.Figure(OptionRecord::kStrikeAt), kPriceDecimals);
}

// The base handler is not called, so neither the quote button nor the Enter key closes the dialog;
// both rebuild the board.
void CPmwQZReportDlg::OnOK() { BuildBoard(m_view.GetCurSel()); }

void CPmwQZReportDlg::OnCancel() { DestroyWindow(); }

void CPmwQZReportDlg::SetMode(int mode) {
    // The mode is set before FillUnderlyingBox runs, since that method picks its list by it.
    m_mode = mode;
    SetDlgItemText(kModeButton, mode == 0 ? kIndexMode : kStockMode);
    SetDlgItemText(kQuoteButton, mode == 0 ? "指数期权报价" : "股票期权报价");
    FillUnderlyingBox();
}

void CPmwQZReportDlg::OnModeButton() {
    CString caption;
    GetDlgItemText(kModeButton, caption);
    // The button's caption, not m_mode, decides the switch: 指数期权 leads to mode 1 and any other
    // text to mode 0. SetMode writes the same constants back, so the two have to stay in step.
    SetMode(caption != kIndexMode ? 0 : 1);
}

void CPmwQZReportDlg::OnSelectButton() {
    CDlgSelectStock picker(this);
    ViewParamBlock record;
    std::vector<CStockInfo*> picked;
    picker.m_wOptions = kPickOptions;
    // The picker holds pointers to these locals, so they have to be declared where they outlive
    // DoModal.
    picker.m_pCallerRecord = &record;
    picker.m_pResultList = &picked;
    if (picker.DoModal() != IDOK || GetActiveChildFrame() == nullptr) return;
    for (CStockInfo* stock : picked) AddUnderlying(stock);
}

LRESULT CPmwQZReportDlg::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (wParam != kDroppedStock || record == nullptr) return 0;
    // Only the top four bits of the market type are tested: 0x2200 gives 0x2000 and passes, while
    // 0x1000 is refused with the message.
    if ((record->stockCode.marketType & 0xF000) != kHongKongClass) {
        ::MessageBox(m_hWnd, kNotHongKong, "", MB_OK);
        return 0;
    }
    // AddUnderlying ignores a null stock, and the drop is still answered with 1.
    AddUnderlying(FindStockByCode(&record->stockCode, FALSE));
    m_underlying.SetFocus();
    return 1;
}

void CPmwQZReportDlg::AddUnderlying(CStockInfo* stock) {
    if (stock == nullptr) return;
    // 0x2300 shifted by four gives 0x230 and goes to the index options; 0x2200 gives 0x220 and
    // goes to the stock options.
    const bool indexOption = (stock->code.marketType >> 4) == kIndexOptionGroup;
    std::vector<CStockInfo*>& list = indexOption ? m_indexOptions : m_stockOptions;
    const bool listed = std::find(list.begin(), list.end(), stock) != list.end();
    // A stock already in the list of the current mode is only selected. Otherwise it gets an entry
    // in the box, and one in its list unless it is there already.
    if (listed && (indexOption ? 0 : 1) == m_mode) {
        for (int i = 0; i < m_underlying.GetCount(); ++i) {
            if (m_underlying.GetItemDataPtr(i) == stock) m_underlying.SetCurSel(i);
        }
    } else {
        if (!listed) list.push_back(stock);
        const int at = m_underlying.AddString(UnderlyingText(stock));
        m_underlying.SetItemDataPtr(at, stock);
        m_underlying.SetCurSel(at);
    }
    // A twenty-first stock pushes out the one at the front. One erase is enough because a call
    // appends at most one stock and FillUnderlyings starts within the limit.
    if (m_stockOptions.size() > kStockOptionLimit) m_stockOptions.erase(m_stockOptions.begin());
}

BOOL CPmwQZReportDlg::PreTranslateMessage(MSG* pMsg) {
    const HWND focus = ::GetFocus();
    // A combo box with an edit field gives the focus to that child window, so comparing with the
    // box's own handle would not be enough.
    const bool inBox = focus == m_underlying.m_hWnd || ::IsChild(m_underlying.m_hWnd, focus);
    if (pMsg->message == WM_KEYDOWN && inBox && TriggerKeyboardSpirit(this, pMsg) != HWND()) return TRUE;
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

HBRUSH CPmwQZReportDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const int id = pWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id != static_cast<int>(kBuyCaption) && id != static_cast<int>(kSellCaption)) {
        return CZelBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    pDC->SetTextColor(kCaptionColour);
    pDC->SetBkMode(TRANSPARENT);
    // A stock brush belongs to the system, so nobody has to delete it. Being hollow, it leaves the
    // dialog's background visible behind the caption.
    return HBRUSH(::GetStockObject(HOLLOW_BRUSH));
}

void CPmwQZReportDlg::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void CPmwQZReportDlg::OnReportScrolled(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // Scrolling changes the offset the captions are computed from, so they are placed again.
    Layout();
}

void CPmwQZReportDlg::Layout() {
    CWnd* separator = GetDlgItem(kSeparator);
    CWnd* buy = GetDlgItem(kBuyCaption);
    CWnd* sell = GetDlgItem(kSellCaption);
    // WM_SIZE can arrive before the controls exist or are bound; there is nothing to place then.
    if (separator == nullptr || buy == nullptr || sell == nullptr || !::IsWindow(m_report.m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    separator->MoveWindow(0, kSeparatorTop, client.Width(), kSeparatorHeight);
    CRect caption;
    // Only the width and height of this rectangle are used, so its screen coordinates need no
    // conversion.
    buy->GetWindowRect(&caption);
    // The captions move with the columns they stand over.
    int left = -::GetScrollPos(m_report.m_hWnd, SB_HORZ);
    int middleLeft = left;
    for (int column = 0; column < kMiddleColumn; ++column) middleLeft += m_report.GetColumnWidth(column);
    const int middleRight = middleLeft + m_report.GetColumnWidth(kMiddleColumn);
    int right = middleRight;
    for (int column = kMiddleColumn + 1; column < kColumnCount; ++column) right += m_report.GetColumnWidth(column);
    const int width = caption.Width();
    // Each caption is centred over its side. With 50-pixel columns, no scrolling and a caption 60
    // wide, the left side spans 0 to 350 and the caption starts at 145; the right side spans 400
    // to 750 and its caption starts at 545. Scrolled by 100, both move 100 to the left.
    buy->MoveWindow((left + middleLeft - width) / 2, kCaptionTop, width, caption.Height());
    sell->MoveWindow((middleRight + right - width) / 2, kCaptionTop, width, caption.Height());
    const int top = kCaptionTop + caption.Height();
    // A client area lower than the captions would give a negative height, so it is held at 0.
    m_report.MoveWindow(0, top, client.Width(), std::max(client.Height() - top, 0));
}
