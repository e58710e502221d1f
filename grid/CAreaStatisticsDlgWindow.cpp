// The window of the interval statistics: its controls, pickers, tabs and
// painting.
#include <algorithm>
#include <cmath>

#include "comm/MarketType.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/files/KLineRecord.h"
#include "foundation/DateTime.h"
#include "grid/CAreaStatisticsDlg.h"
#include "grid/CDlgStageSort.h"
#include "grid/FormatScaledNumber.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DateTimeConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/TabConstants.h"
#include "platform/core/CTime.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PageParts.h"
#include "widgets/WindowFont.h"

namespace {

// The tail follows the stock's name in the window title, which OnInitDialog sets.
constexpr char kStatisticsCaptionTail[] = " 区间统计";
constexpr int kStatsHongKongServer = 5;
constexpr int kStatsDirectServer = 1;
// This is 2 * (22 / 7) / 100, so 25 percent gives about 1.571 radians. 100 percent gives 6.2857,
// slightly past the full turn of 6.2832, which is why DrawPie closes its last slice on the start
// point and not on a computed one.
constexpr double kStatsRadiansPerPercent = 0.06285714285714286;
// A COLORREF holds blue, green and red from high to low byte, so 0x0000FF is red and 0xFFFF00 is
// cyan. The order must match kStatsSliceNames and m_percents, as one index serves all three.
constexpr COLORREF kStatsSliceColours[CAreaStatisticsDlg::kSlices] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00};
constexpr const char* kStatsSliceNames[CAreaStatisticsDlg::kSlices] = {"主买大单", "主买小单", "主卖大单", "主卖小单", "不明成交"};
constexpr const char* kStatsListColumns[] = {"方向", "成交价", "成交量", "日期", "时间"};
constexpr int kStatsSwatch = 9;
constexpr int kStatsLabelId = 0xFFFF;

// Splits a yyyymmdd number: 20240315 gives 2024, 3 and 15. ReadPickers takes only the date back,
// so the noon hour never shows in a result.
CTime StatsMiddayOf(std::int32_t date) { return CTime(date / 10000, date / 100 % 100, date % 100, 12, 0, 0); }

}  // namespace

void CAreaStatisticsDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    // Each form binds only its own controls, and the bar form leaves before the trend form's tabs,
    // list and edit are touched. In the bar form m_largeList therefore has no window, which later
    // code has to check.
    if (IsKLineForm()) {
        DDX_Control(pDX, kStartPicker, m_startPicker);
        DDX_Control(pDX, kEndPicker, m_endPicker);
        return;
    }
    DDX_Control(pDX, kTabs, m_tabs);
    DDX_Control(pDX, kLargeList, m_largeList);
    DDX_Text(pDX, kThresholdEdit, m_threshold);
}

BOOL CAreaStatisticsDlg::OnInitDialog() {
    // The stock must be settled before the base initialises the dialog, because the data exchange
    // run there branches on the form, and the title below needs the stock's name. Without a page
    // or an active stock the dialog still opens.
    if (!m_haveStock) {
        PageParts* page = ActivePage(GetActiveChildFrame());
        if (CStockInfo* stock = page != nullptr ? page->ActiveStock() : nullptr) SetTrendForm(stock);
    }
    CZelBaseDialog::OnInitDialog();
    SetWindowText(m_stock.GetName() + kStatisticsCaptionTail);
    if (IsKLineForm()) {
        const UINT hidden[] = {kStartText, kEndText};
        const UINT pickers[] = {kStartPicker, kEndPicker};
        // The texts and the pickers are alternatives for the same two dates: day-based bars keep
        // the pickers, other bars keep the texts that OnPaint fills.
        for (UINT id : m_dayBased ? hidden : pickers) {
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
        }
    } else {
        InitTrendControls();
    }
    Compute();
    return TRUE;
}

void CAreaStatisticsDlg::InitTrendControls() {
    m_largeList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect list;
    m_largeList.GetClientRect(&list);
    const int w = list.Width();
    // The corrections of +10, -5 and -5 cancel out, so the columns fill the list: a width of 400
    // gives 80, 80, 90, 75 and 75.
    const int widths[] = {w / 5, w / 5, w / 5 + 10, w / 5 - 5, w / 5 - 5};
    for (int i = 0; i < 5; ++i) m_largeList.InsertColumn(i, kStatsListColumns[i], LVCFMT_LEFT, widths[i]);
    m_largeList.ShowWindow(SW_HIDE);
    m_tabs.InsertItem(0, "统计信息");
    m_tabs.InsertItem(1, "大单成交");
    m_tabs.SetCurSel(0);
    // The statistics need the ticks, which are asked for here. Until m_ticks has entries OnPaint
    // draws nothing, and without an active frame no request goes out.
    const std::string request = BuildTickRequest(NextRequestIndex(1));
    const int server = MarketClassOf(m_stock.code.marketType) == kMarketClassHongKong ? kStatsHongKongServer : kStatsDirectServer;
    if (PageFrame* frame = GetActiveChildFrame()) {
        frame->SendCommRequest(request.data(), static_cast<int>(request.size()), 2, server);
    }
}

BOOL CAreaStatisticsDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter and Escape are swallowed before the dialog's default handling, which would otherwise
    // close the window, for instance on Enter after typing a threshold.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

// Keeps the control and its date member in step. Any id other than kStartPicker is taken as the
// end picker.
void CAreaStatisticsDlg::SetPicker(UINT id, std::int32_t date) {
    CDateTimeCtrl& picker = id == kStartPicker ? m_startPicker : m_endPicker;
    picker.SetTime(StatsMiddayOf(date));
    (id == kStartPicker ? m_startDate : m_endDate) = date;
}

void CAreaStatisticsDlg::ReadPickers() {
    CTime time;
    // A picker without a valid date leaves the earlier member value standing.
    if (m_startPicker.GetTime(time) == GDT_VALID) m_startDate = GetDateOfTime(time.GetTime());
    if (m_endPicker.GetTime(time) == GDT_VALID) m_endDate = GetDateOfTime(time.GetTime());
}

void CAreaStatisticsDlg::OnStartDateChange(NMHDR* header, LRESULT* result) {
    (void)header;
    if (result != nullptr) *result = 0;
    if (m_bars == nullptr || m_barCount < 1) return;
    ReadPickers();
    // The picker just moved gives way and the other one stays: a start of 20240320 with an end of
    // 20240315 becomes 20240315. A start before the first bar moves up to that bar. Both bounds
    // rely on the bars being in ascending order of time.
    if (m_endDate < m_startDate) {
        SetPicker(kStartPicker, m_endDate);
    } else if (m_startDate < m_bars[0].time) {
        SetPicker(kStartPicker, m_bars[0].time);
    }
    Compute();
    Invalidate();
}

void CAreaStatisticsDlg::OnEndDateChange(NMHDR* header, LRESULT* result) {
    (void)header;
    if (result != nullptr) *result = 0;
    // The bounds below read the first and last bar, so without bars the change is ignored.
    if (m_bars == nullptr || m_barCount < 1) return;
    ReadPickers();
    // Mirrors the start handler: an end before the start is pulled to the start, and one after the
    // last bar to that bar.
    if (m_endDate < m_startDate) {
        SetPicker(kEndPicker, m_startDate);
    } else if (m_endDate > m_bars[m_barCount - 1].time) {
        SetPicker(kEndPicker, m_bars[m_barCount - 1].time);
    }
    Compute();
    Invalidate();
}

void CAreaStatisticsDlg::OnTabChanging(NMHDR* header, LRESULT* result) {
    (void)header;
    // A result of 0 lets the tab change go ahead.
    if (result != nullptr) *result = 0;
    // The selection read here is still the tab being left. Leaving tab 0, the statistics, shows
    // the list; leaving tab 1 hides it.
    ShowTradeList(m_tabs.GetCurSel() == 0);
    Invalidate();
}

void CAreaStatisticsDlg::ShowTradeList(bool show) {
    m_largeList.ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The statistics' labels lie where the list lies: they make way for it.
    const CRect list = ControlRect(kLargeList);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        // The labels have no id of their own; the value places stay hidden.
        if ((child->GetDlgCtrlID() & 0xFFFF) != kStatsLabelId) continue;
        CRect place;
        child->GetWindowRect(&place);
        // Window rectangles come in screen coordinates, while the list's rectangle is in client
        // coordinates; only after this conversion can the two be intersected.
        ScreenToClient(&place);
        if (CRect().IntersectRect(&place, &list)) child->ShowWindow(show ? SW_HIDE : SW_SHOW);
    }
}

void CAreaStatisticsDlg::OnChangeThreshold() {
    // Text that doesn't convert to a number ends the handler here, with the former threshold,
    // trades and figures untouched.
    if (m_hWnd != nullptr && !UpdateData(TRUE)) return;
    m_largeTrades.clear();
    if (::IsWindow(m_largeList.m_hWnd)) m_largeList.DeleteAllItems();
    // The rows are not written here. The flag makes the next paint rebuild them from the trades
    // that belong to the new threshold.
    m_refillList = true;
    Compute();
    if (m_hWnd != nullptr) Invalidate();
}

void CAreaStatisticsDlg::OnStageSort() {
    // A date of 0 means none was chosen: the first or last bar's date stands in, and 0 is passed
    // on if there are no bars either.
    const std::int32_t begin = m_startDate != 0 ? m_startDate : (m_barCount > 0 ? m_bars[0].time : 0);
    const std::int32_t end = m_endDate != 0 ? m_endDate : (m_barCount > 0 ? m_bars[m_barCount - 1].time : 0);
    CDlgStageSort stageSort;
    stageSort.SetDates(begin, end);
    // EndDialog only marks this dialog's modal loop to end, so the method runs on. The new dialog
    // gets this one's parent, because this window is about to go away.
    EndDialog(IDCANCEL);
    stageSort.m_pParentWnd = m_pParentWnd;
    stageSort.DoModal();
}

// The painted values, pie and legend take their places from controls in the dialog template. The
// result is in client coordinates, or the default rectangle if the id has no control.
CRect CAreaStatisticsDlg::ControlRect(UINT id) const {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CAreaStatisticsDlg::OnPaint() {
    // Constructed ahead of the early returns because it validates the update region; without it
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    if (IsKLineForm()) {
        // Runs once, at the first paint that has bars, so later paints don't overwrite the user's
        // dates. Compute must follow before any text is written, since the dates may have changed
        // from 0 to the bars' ends.
        if (m_dayBased && !m_pickersSet && m_barCount > 0) {
            SetPicker(kStartPicker, m_startDate != 0 ? m_startDate : m_bars[0].time);
            SetPicker(kEndPicker, m_endDate != 0 ? m_endDate : m_bars[m_barCount - 1].time);
            m_pickersSet = true;
            Compute();
        }
        SetDlgItemText(kBarCount, m_barCountText);
        if (!m_dayBased) {
            SetDlgItemText(kStartText, m_startText);
            SetDlgItemText(kEndText, m_endText);
        }
        DrawValues(dc, kKLineValues);
        return;
    }
    if (m_ticks.empty()) return;
    DrawValues(dc, kTrendValues);
    DrawPie(dc);
    DrawLegend(dc);
    FillLargeList();
}

void CAreaStatisticsDlg::DrawValues(CDC& dc, int count) {
    CFont* old = dc.SelectObject(WindowFont(this));
    dc.SetBkMode(TRANSPARENT);
    // Text i goes to the control kFirstValue + i, so the ids must be consecutive and in the order
    // of m_texts. The loop also stops at the end of m_texts if fewer texts than places exist.
    for (int i = 0; i < count && i < static_cast<int>(m_texts.size()); ++i) {
        CRect rect = ControlRect(kFirstValue + static_cast<UINT>(i));
        dc.DrawText(m_texts[static_cast<std::size_t>(i)], &rect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    dc.SelectObject(old);
}

void CAreaStatisticsDlg::DrawPie(CDC& dc) {
    CRect box = ControlRect(kPie);
    // Makes the box square while keeping its right edge: 120 wide and 100 high becomes the
    // right-hand 100 by 100.
    if (box.Width() != box.Height()) box.left = box.right - box.Height();
    const int radius = box.Width() / 2;
    const CPoint centre = box.CenterPoint();
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    const CPoint startPoint(box.right, centre.y);
    // Finds the last slice with a share; it ends exactly at the start point, which absorbs
    // rounding and percentages that don't add up to 100.
    int shown = -1;
    for (int i = 0; i < kSlices; ++i) {
        if (m_percents[static_cast<std::size_t>(i)] > 0) shown = i;
    }
    int sum = 0;
    CPoint from = startPoint;
    for (int i = 0; i < kSlices; ++i) {
        const int percent = m_percents[static_cast<std::size_t>(i)];
        if (percent <= 0) continue;
        // A slice runs from the sum before it to the sum after it: shares of 30 and 20 span 0 to
        // 1.886 and 1.886 to 3.143 radians. Subtracting the sine below turns the angles
        // counterclockwise, as device y grows downwards and Pie draws in that direction.
        const double startAngle = sum * kStatsRadiansPerPercent;
        sum += percent;
        const double angle = sum * kStatsRadiansPerPercent;
        const CPoint to = i == shown ? startPoint
                                     : CPoint(centre.x + static_cast<int>(radius * std::cos(angle)),
                                              centre.y - static_cast<int>(radius * std::sin(angle)));
        CBrush brush(kStatsSliceColours[i]);
        CBrush* oldBrush = dc.SelectObject(&brush);
        // With a full share both end points coincide, so the whole ellipse is drawn instead of a
        // pie.
        if (percent >= 100) {
            dc.Ellipse(&box);
        } else {
            dc.Pie(&box, from, to);
        }
        // The brush dies at the end of this pass and must not be selected in the DC then.
        dc.SelectObject(oldBrush);
        CString label;
        label.Format("%d%%", percent);
        const CSize size = dc.GetTextExtent(label);
        // The label needs a chord of twice its width: at radius 50, 10 percent gives a chord of
        // about 30.9, enough for a text up to 15 pixels wide. From 50 percent on the chord shrinks
        // again although the slice grows, hence the separate test.
        const double chord = 2 * radius * std::sin((angle - startAngle) / 2);
        if (percent >= 50 || chord >= 2 * size.cx) {
            const double middle = (startAngle + angle) / 2;
            const int x = centre.x + static_cast<int>(radius / 2.0 * std::cos(middle)) - size.cx / 2;
            const int y = centre.y - static_cast<int>(radius / 2.0 * std::sin(middle)) - size.cy / 2;
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(x, y, label);
        }
        from = to;
    }
    dc.SelectObject(oldPen);
}

void CAreaStatisticsDlg::DrawLegend(CDC& dc) {
    const CRect box = ControlRect(kLegend);
    CFont* old = dc.SelectObject(WindowFont(this));
    dc.SetBkMode(TRANSPARENT);
    // One four-character name and "188%" set the column widths for all rows, so the percentages
    // align on the right and the swatches stand in one column.
    const CSize line = dc.GetTextExtent("主买大单");
    const int nameWidth = line.cx + 4;
    const int percentWidth = dc.GetTextExtent("188%").cx;
    int y = box.top;
    for (int i = 0; i < kSlices; ++i) {
        dc.TextOut(box.left, y, kStatsSliceNames[i]);
        CString percent;
        percent.Format("%d%%", m_percents[static_cast<std::size_t>(i)]);
        CRect value(box.left + nameWidth, y, box.left + nameWidth + percentWidth, y + line.cy);
        dc.DrawText(percent, &value, DT_RIGHT | DT_SINGLELINE);
        const int x = value.right + 4;
        const int top = y + (line.cy - kStatsSwatch) / 2;
        // The white 9-pixel square shows as a one-pixel frame around the 7-pixel colour square.
        dc.FillSolidRect(x, top, kStatsSwatch, kStatsSwatch, RGB(255, 255, 255));
        dc.FillSolidRect(x + 1, top + 1, kStatsSwatch - 2, kStatsSwatch - 2, kStatsSliceColours[i]);
        y += line.cy + 1;
    }
    dc.SelectObject(old);
}

void CAreaStatisticsDlg::FillLargeList() {
    // Repaints leave the rows alone unless a refill is due. Without a list window the flag stays
    // set for a later paint.
    if (!m_refillList || !::IsWindow(m_largeList.m_hWnd)) return;
    m_refillList = false;
    m_largeList.DeleteAllItems();
    int row = 0;
    for (const LargeTrade& trade : m_largeTrades) {
        const int item = m_largeList.InsertItem(row, trade.direction);
        // The selected state serves as striping for every second row.
        if (row % 2 == 1) m_largeList.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        CString price;
        // Prices are whole numbers in units of the trade: 1234 with a unit of 100 shows "12.34". A
        // unit below 1 counts as 1, which avoids a division by zero.
        price.Format("%.2f", static_cast<double>(trade.price) / std::max(trade.priceUnit, 1));
        CString volume;
        FormatScaledNumber(trade.volume, 1, ScaledMode::Volume, volume);
        m_largeList.SetItemText(item, 1, price);
        m_largeList.SetItemText(item, 2, volume);
        m_largeList.SetItemText(item, 3, trade.date);
        m_largeList.SetItemText(item, 4, trade.time);
        ++row;
    }
}
