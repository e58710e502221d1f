// The K-line figure under the mouse: the areas with menus of their own
// (value axis, period box, title, cursor values), the selection of series
// and user-drawn lines, the context menus, the double click on the marks
// of a bar and the figure's own commands.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/BarNotes.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "comm/CStockInfo.h"
#include "disk/files/ExRightsAdjust.h"
#include "foundation/CPublicData.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"

namespace {

// The intraday page kind, whose value axis has no menu.
// Menus and their items.
constexpr UINT kSelectionMenuId = 26005;
constexpr UINT kIndicatorMenuId = 26006;
constexpr UINT kMainChartMenuId = 26009;
constexpr UINT kAxisMenuId = 26010;
constexpr UINT kUserLineMenuId = 26015;
constexpr UINT kPeriodMenuId = 26033;
constexpr UINT kOverlayMenuId = 26080;
constexpr UINT kMinutes180Item = 29853;
constexpr UINT kReverseRateItem = 28734;
constexpr UINT kPlainAxisItem = 28732;
constexpr UINT kPercentAxisItem = 28733;
constexpr UINT kFlippedAxisItem = 28736;
constexpr UINT kFirstChartType = 28724;
constexpr UINT kLastChartType = 28728;
constexpr UINT kLinePropertiesItem = 30103;
// The axis kinds of the painter and their items.
constexpr struct {
    int kind;
    UINT item;
} kAxisKindItems[] = {{CChartPainter::kQuarterAxis, 28745},
                     {CChartPainter::kGoldenAxis, 28747},
                     {CChartPainter::kLogAxis, 28746},
                     {CChartPainter::kEqualRatioAxis, 28744}};
// The figure's own commands.
constexpr UINT kZoomCommand = 28714;
constexpr UINT kCopyRangeCommand = 28739;
// The series kinds whose commands reach them unselected.
constexpr DWORD kCommandSeriesKinds = 0xE0000000;
// Bar marks: the strips at the drawing area's bottom and top, the window
// around a bar's x, the neighbours searched and the commands they open.
constexpr int kMarkStrip = 17;
constexpr int kTopMarkStrip = 16;
constexpr int kMarkHalfWidth = 8;
constexpr int kMarkNeighbours = 3;
constexpr int kFinanceDataCommand = 30019;
constexpr UINT kMemoCommand = 29804;
// The market classes whose stocks keep "180分钟线" and "反汇率".
constexpr WORD kForeignClassFirst = 0x8000;
constexpr WORD kForeignClassLast = 0x8FFF;

// A null action means the caller does not want the code. Handlers that read the incoming code, or
// write through the pointer directly, have to test it themselves.
void SetAction(BYTE* action, BYTE code) {
    if (action != nullptr) *action = code;
}

// The point a right press on the value axis was made at, for the axis
// commands.
CPoint& AxisMenuPoint() {
    static CPoint point;
    return point;
}

// Deletes the item, and a separator it leaves next to another separator
// or at either end of the menu.
void DeleteItemAndLoneSeparator(CMenu& menu, UINT id) {
    int at = -1;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
        if (menu.GetMenuItemID(i) == id) at = i;
    }
    if (at < 0) return;
    menu.DeleteMenu(static_cast<UINT>(at), MF_BYPOSITION);
    // The count is taken after the first deletion, since the lambda below uses it as the bound for
    // positions in the shortened menu.
    const int count = static_cast<int>(menu.GetMenuItemCount());
    const auto separatorAt = [&menu, count](int i) {
        return i >= 0 && i < count && menu.GetMenuItemID(i) == 0 &&
               (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
    };
    // The position now names the item that followed the deleted one. In "A, separator, X,
    // separator, B", deleting X at 2 moves the second separator to 2; position 1 is a separator as
    // well, so the one at 2 goes and a single separator stays between A and B.
    if (!separatorAt(at)) return;
    if (at == 0 || at == count - 1 || separatorAt(at - 1)) menu.DeleteMenu(static_cast<UINT>(at), MF_BYPOSITION);
}

}  // namespace

// Without a view the series and the option decide alone; with one, either the nested or the hosted
// flag is enough to turn line selection off. Both button handlers ask this before they hit-test
// the series.
bool CDrawTechKLine::SelectsSeriesLines() const {
    CKxView* view = GetView();
    return m_pSeries != nullptr && HasChartOption(chartflag::kFreeDragLines) &&
           (view == nullptr || !view->TestViewFlags(viewflag::kNested | viewflag::kHosted));
}

// The popup is part of the loaded menu and is usable only while that local object lives, so
// preparing and showing both happen in here. False means there was no view, no menu resource or no
// first submenu. True says only that the menu was handed to the view, not that an item was chosen.
// A null owner stands for the view's own window.
bool CDrawTechKLine::ShowMenu(int type, CPoint point, UINT menuId, const std::function<void(CMenu&)>& prepare,
                              HWND owner) {
    CKxView* view = GetView();
    CMenu menu;
    if (view == nullptr || !menu.LoadMenu(menuId)) return false;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return false;
    if (prepare) prepare(*popup);
    view->ShowPopupMenu(type, point, popup, owner ? owner : view->GetSafeHwnd());
    return true;
}

void CDrawTechKLine::ShowAxisMenu(int type, CPoint point) {
    CCutTechAnalysis* region = GetTechRegion();
    const CStockInfo* stock = region != nullptr ? region->GetStockInfo() : nullptr;
    // Without a stock the market class is 0, which lies outside 0x8000 to 0x8FFF, so the menus
    // lose the items kept for that range.
    const WORD market = stock != nullptr ? stock->code.marketType : 0;
    const bool foreign = market >= kForeignClassFirst && market <= kForeignClassLast;
    // The period box comes before the button test because it answers to either button, while the
    // rest of the axis has a menu for the right button only. Its menu is owned by the main frame
    // when there is one, otherwise by the view.
    if (region != nullptr && region->PeriodBoxRect().PtInRect(point)) {
        CWnd* frame = AfxGetMainWnd();
        ShowMenu(type, point, kPeriodMenuId,
                 [foreign](CMenu& menu) {
                     if (!foreign) DeleteItemAndLoneSeparator(menu, kMinutes180Item);
                 },
                 frame != nullptr ? frame->GetSafeHwnd() : HWND());
        return;
    }
    if (type != kRightButton) return;
    AxisMenuPoint() = point;
    const bool reverseRate = region != nullptr && region->IsReverseRate();
    // The callback runs inside ShowMenu before that returns, so the captured figure pointer and
    // the flags still hold when they are used.
    ShowMenu(type, point, kAxisMenuId, [this, foreign, reverseRate](CMenu& menu) {
        if (!foreign) menu.DeleteMenu(kReverseRateItem, MF_BYCOMMAND);
        // The label flag gives only the starting choice. A special axis kind found in the table
        // replaces it: on a logarithmic axis item 28746 is checked whether the labels show values
        // or percentages.
        UINT item = m_pPainter->HasFlags(CChartPainter::kValueLabels) ? kPlainAxisItem : kPercentAxisItem;
        for (const auto& entry : kAxisKindItems) {
            if (m_pPainter->IsAxisKind(entry.kind)) item = entry.item;
        }
        menu.CheckMenuItem(item, MF_BYCOMMAND | MF_CHECKED);
        if ((m_wFigureFlags & kAxisFlipped) != 0) menu.CheckMenuItem(kFlippedAxisItem, MF_BYCOMMAND | MF_CHECKED);
        if (reverseRate && foreign) menu.CheckMenuItem(kReverseRateItem, MF_BYCOMMAND | MF_CHECKED);
    }, HWND());
}

bool CDrawTechKLine::ShowTitleMenu(int type, CPoint point) {
    if (m_pSeries != nullptr && m_pSeries->IsKLine()) {
        // The chart type is used unchanged as the id of the item to check, so it has to be
        // numbered like the menu, 28724 to 28728.
        const UINT chartType = static_cast<UINT>(m_pSeries->GetChartType());
        return ShowMenu(type, point, kMainChartMenuId, [chartType](CMenu& menu) {
            menu.CheckMenuRadioItem(kFirstChartType, kLastChartType, chartType, MF_BYCOMMAND);
        }, HWND());
    }
    return ShowMenu(type, point, kIndicatorMenuId, nullptr, HWND());
}

// The areas are tested in a fixed order, and the first that holds the point wins where they
// overlap. The axis counts only for left and right presses; with another type the same point goes
// on to the title and value tests.
CDrawTechKLine::ClickArea CDrawTechKLine::ClickAreaAt(int type, CPoint point) const {
    const DWORD axisSide = HasChartOption(chartflag::kKLineAxisRight) ? CChartPainter::kRightMargin : CChartPainter::kLeftMargin;
    const CCutTechAnalysis* region = GetTechRegion();
    // The period box at the end of the time axis counts as the axis's.
    const bool axis = m_pPainter->GetMarginRect(axisSide).PtInRect(point) ||
                      (region != nullptr && region->PeriodBoxRect().PtInRect(point));
    if ((type == kLeftButton || type == kRightButton) && axis) return ClickArea::kValueAxis;
    if (GetTitleRect().PtInRect(point)) return ClickArea::kTitle;
    // The right edge of this rectangle is where the last painted title line ended, so the area
    // follows what DrawCursorValues wrote last.
    CRect values;
    GetCursorValueRect(&values);
    return values.PtInRect(point) ? ClickArea::kCursorValues : ClickArea::kNone;
}

// A result of 1 means the press is used up and the caller must stop. The action code is written
// only when an area was hit, so after a 0 the caller still finds the code it was given.
int CDrawTechKLine::HandleClickAreas(int type, int x, int y, BYTE* action) {
    CKxView* view = GetView();
    if (view == nullptr) return 0;
    const CPoint point(x, y);
    switch (ClickAreaAt(type, point)) {
    case ClickArea::kValueAxis:
        SetAction(action, kActionValueArea);
        // The press is consumed even where no menu is shown, so on those pages it does not start a
        // selection or a drag on the axis.
        if (view->GetPageKind() != viewkind::kTrend && !UsesWideTable()) ShowAxisMenu(type, point);
        return 1;
    case ClickArea::kTitle:
        SetAction(action, kActionTitle);
        // A left press may drag the title: its region shows the menu when
        // the button comes up in place.
        if (type != kLeftButton) OpenTitleMenu(type, point);
        return 1;
    case ClickArea::kCursorValues: {
        SetAction(action, kActionValueArea);
        CRect values;
        GetCursorValueRect(&values);
        m_pPainter->SetSelectRect(values.left, values.top, values.right, values.bottom, this, 0);
        return 1;
    }
    default: return 0;
    }
}

void CDrawTechKLine::OpenTitleMenu(int type, CPoint point) {
    const CRect title = GetTitleRect();
    m_pPainter->SetSelectRect(title.left, title.top, title.right, title.bottom, this, 0);
    ShowTitleMenu(type, point);
}

int CDrawTechKLine::OnLButtonDown(int type, int x, int y, BYTE* action) {
    if (HandleClickAreas(type, x, y, action) != 0) return 1;
    if (m_pSeries == nullptr) return 0;
    // The action is an input here: it carries the code already chosen for this press. It is read
    // only after HandleClickAreas returned 0, which leaves it untouched.
    const bool panPress = action != nullptr && *action == kActionPress && IsPanMode(nullptr);
    const bool axisScroll = action != nullptr && *action == kActionAxisScroll;
    if (SelectsSeriesLines()) {
        if (action == nullptr) return 0;
        if (!panPress && !axisScroll) {
            // The visible columns can outnumber the bars that are left. With 120 columns, 500
            // values and first bar 450, only 50 bars are tested.
            const int count = std::min(m_nPointCount, m_nValueCount - m_nFirstBar);
            if (m_pSeries->HitTest(this, x, y, m_nFirstBar, count, 0, nullptr) >= 0) return 1;
        }
    }
    if (panPress || axisScroll) return TrackSelectRect(type, x, y, action) != 0 ? 1 : 0;
    return 0;
}

int CDrawTechKLine::OnRButtonDown(int type, int x, int y, CKxView* view, BYTE* action) {
    if (HandleClickAreas(type, x, y, action) != 0) return 1;
    if (view == nullptr) return 0;
    // The old line is redrawn while the pointer still names it, because the next statement
    // replaces it. The newly found line is redrawn after it has become the current one.
    if (m_pCurrentLine != nullptr) RedrawIn(m_pCurrentLine, view);
    m_pCurrentLine = FindLineAt(CPoint(x, y), view);
    if (m_pCurrentLine != nullptr) {
        RedrawIn(m_pCurrentLine, view);
        return 1;
    }
    // No action code is negative, so -1 matches none of the tests below. A null action therefore
    // leaves at the latest at the check before TrackSelectRect, and the writes through the pointer
    // after that need no test.
    const int code = action != nullptr ? *action : -1;
    if (SelectsSeriesLines()) {
        if (action == nullptr) return 0;
        if (code != kActionPress && code != kActionAxisStretch) {
            const int count = std::min(m_nPointCount, m_nValueCount - m_nFirstBar);
            if (m_pSeries->HitTest(this, x, y, m_nFirstBar, count, 0, nullptr) >= 0) {
                *action = kActionSeriesLine;
                return 1;
            }
        }
    }
    if (code != kActionPress && code != kActionAxisStretch) return 0;
    if (TrackSelectRect(kRightButton, x, y, action) != 0) {
        *action = kActionRightDrag;
        return 1;
    }
    // A plain press that started no drag is still reported as a right press, while an axis stretch
    // that started none is left unhandled.
    if (code == kActionPress) {
        *action = kActionRightPress;
        return 1;
    }
    return 0;
}

int CDrawTechKLine::OnContextMenu(int type, int x, int y, CKxView* view, BYTE*) {
    if (view == nullptr) return 0;
    const CPoint point(x, y);
    const bool mainSeries = m_pSeries != nullptr && m_pSeries->IsKLine();
    // The view shows the area's menu itself.
    if (ClickAreaAt(type, point) != ClickArea::kNone) {
        // The id stays 0 for a wide-table figure whose series is neither full range nor the
        // K-line, and the view then receives the request with 0.
        int menuId = 0;
        if (UsesWideTable()) {
            if (m_pSeries != nullptr && m_pSeries->IsFullRange()) {
                menuId = static_cast<int>(kIndicatorMenuId);
            } else if (mainSeries) {
                // The K-line of a wide table has no menu here; returning 1 ends the handling
                // without asking the view.
                return 1;
            }
        } else {
            // The overlay style is asked first, so a K-line series drawn as an overlay gets the
            // overlay menu and not the main chart's.
            menuId = static_cast<int>(HasStyle(CKxBase::kStyleOverlay) ? kOverlayMenuId
                                      : mainSeries                 ? kMainChartMenuId
                                                                   : kIndicatorMenuId);
        }
        ChartMenuRequest request{x, y};
        return view->OnObjectRequest(menuId, &request) != 0 ? 1 : 0;
    }
    // OnRButtonDown has set or cleared the current line for the press, so this depends on that
    // handler having run first. A selected line takes precedence over the menus by type below.
    if (m_pCurrentLine != nullptr) {
        RedrawIn(m_pCurrentLine, view);
        return ShowMenu(type, point, kUserLineMenuId,
                        [](CMenu& menu) { ::SetMenuDefaultItem(menu.GetSafeHmenu(), kLinePropertiesItem, FALSE); },
                        HWND())
                   ? 1
                   : 0;
    }
    if (type == 0) return 0;
    if (type == kSelectionMenu) return ShowMenu(type, point, kSelectionMenuId, nullptr, HWND()) ? 1 : 0;
    if (HasStyle(CKxBase::kStyleOverlay)) return ShowMenu(type, point, kOverlayMenuId, nullptr, HWND()) ? 1 : 0;
    return ShowTitleMenu(type, point) ? 1 : 0;
}

// The bar must be a valid index, as it is read before any clamping. A bar counts only when all
// bits of the mark are set and its event id is not zero; -1 means none was found.
int CDrawTechKLine::FindMarkedBar(int bar, std::int16_t mark) const {
    const KLineArray& bars = m_pDataBlock->working;
    const int count = static_cast<int>(bars.size());
    const auto marked = [&bars, mark](int i) {
        const KLineRecord& record = bars[static_cast<std::size_t>(i)];
        return (record.flags & mark) == mark && record.eventId != 0;
    };
    if (marked(bar)) return bar;
    // The bar itself was tried first, then the neighbours run upwards, so the earliest marked one
    // wins and not the nearest. For bar 10 of 100 the indices are 7 to 12; near the ends the range
    // is cut to the existing bars.
    for (int i = std::max(0, bar - kMarkNeighbours); i <= std::min(bar + kMarkNeighbours, count) - 1; ++i) {
        if (marked(i)) return i;
    }
    return -1;
}

int CDrawTechKLine::OpenBarMark(int x, int y) {
    CCutTechAnalysis* region = GetTechRegion();
    if (m_pSeries == nullptr || !m_pSeries->IsKLine() || m_pDataBlock == nullptr || region == nullptr) return 0;
    // The bar comes from the cursor, not from x. The x test below then demands that the mouse is
    // close to it: with the bar at 200, positions 192 to 208 are accepted.
    const int bar = region->GetCursorBar();
    const int count = m_pDataBlock->GetBarCount();
    if (bar < 0 || bar >= count) return 0;
    const int barX = static_cast<int>(GetBarX(bar));
    if (x < barX - kMarkHalfWidth || x > barX + kMarkHalfWidth) return 0;
    const CRect area = m_pPainter->GetDrawArea();
    CKxView* view = GetView();
    // The strips are stacked without overlap, each including its upper edge only. With the bottom
    // at 400, rows 383 to 399 belong to the ex-rights marks and 366 to 382 to the memos.
    if (y >= area.bottom - kMarkStrip && y < area.bottom) {
        const int marked = FindMarkedBar(bar, kBarHasExRights);
        // A set flag is not enough: the ex-rights record has to be found too, otherwise the double
        // click counts as unhandled and goes on to the other actions.
        if (marked < 0 || ExRightsOfBar(m_pDataBlock->working[static_cast<std::size_t>(marked)]) == nullptr ||
            view == nullptr) {
            return 0;
        }
        view->OnObjectRequest(kFinanceDataCommand, nullptr);
        return 1;
    }
    if (y >= area.bottom - 2 * kMarkStrip && y < area.bottom - kMarkStrip) {
        // Memos are looked up on the cursor bar alone, with no search among its neighbours.
        const KLineRecord& record = m_pDataBlock->working[static_cast<std::size_t>(bar)];
        if ((record.flags & kBarMemoMark) == 0) return 0;
        if (CWnd* frame = AfxGetMainWnd()) frame->SendMessage(WM_COMMAND, kMemoCommand, 0);
        return 1;
    }
    if (y >= area.top && y < area.top + kTopMarkStrip) {
        int marked = -1;
        for (int i = std::max(0, bar - kMarkNeighbours); marked < 0 && i <= std::min(bar + kMarkNeighbours, count) - 1;
             ++i) {
            if (region->BarInformation(i) != nullptr) marked = i;
        }
        // The cursor bar's own information overrides whatever the loop found, as the loop stops at
        // the first neighbour from the left and may never reach the bar itself.
        if (region->BarInformation(bar) != nullptr) marked = bar;
        return marked >= 0 && region->ShowBarInformation(marked, view) ? 1 : 0;
    }
    return 0;
}

int CDrawTechKLine::OnLButtonDblClk(int type, int x, int y, BYTE* action) {
    if (OpenBarMark(x, y) != 0) return 1;
    // Hitting an area does not end the double click. Only a nonzero AdjustParameters does;
    // otherwise the click falls through to the refit below.
    if (HandleClickAreas(type, x, y, action) != 0 && m_pSeries != nullptr && m_pSeries->AdjustParameters() != 0) {
        return 1;
    }
    if (!IsPanMode(nullptr)) return 0;
    const BYTE refit = kActionRefit;
    SetAction(action, refit);
    // Start and end point are the same, so the pan covers no distance and only the refit code
    // tells PanBy what is wanted. The local copy supplies the code even when the caller's action
    // is null.
    return PanBy(type, x, y, x, y, &refit);
}

int CDrawTechKLine::OnCommand(UINT id, LPARAM argument) {
    // Zoom is handled before the series test and so works on a figure without a series. The
    // message carries the address of the figure's own zoom record, not a copy.
    if (id == kZoomCommand) {
        return static_cast<int>(
            SendToViewWindow(WM_KEYDOWN, CCutTechAnalysis::kKeySavedZoomRecord, reinterpret_cast<LPARAM>(&m_zoom)));
    }
    if (m_pSeries == nullptr) return 0;
    if (id == kCopyRangeCommand) return m_pSeries->CopyToClipboard(this);
    // One of the three conditions is enough: a current user line, an active selection, or one of
    // the top three signal bits. Signal flags of 0x40000000, for example, let the command through
    // with nothing selected.
    if (m_pCurrentLine != nullptr || m_pPainter->HasFlags(CChartPainter::kSelectionActive) ||
        (m_pSeries->GetSignalFlags() & kCommandSeriesKinds) != 0) {
        return m_pSeries->OnCommand(static_cast<int>(id), argument);
    }
    return 0;
}

LPCTSTR CDrawTechKLine::GetCaptionText(int value) {
    (void)value;
    // The pointer leads into the series' own name string, so it holds only until that name changes
    // or the series goes. Callers must expect null when there is no series or its name is empty.
    return m_pSeries != nullptr && !m_pSeries->m_ref.formulaName.IsEmpty() ? m_pSeries->m_ref.formulaName.GetString() : nullptr;
}
