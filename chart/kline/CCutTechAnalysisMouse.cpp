// The mouse over a technical-analysis region: the press that switches the
// cross cursor or opens a bar's after-hours information, the hover that
// moves the cross cursor and fills the bar's tip, the drag of a user
// line, the cursors and the context menu of a point.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHint.h"
#include "formula/CExpression.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace {

// The information strip: the top of the main figure's drawing area.
constexpr int kTechInfoStripHeight = 17;
// Series flags of the marks drawn over the main chart, whose titles are
// not dragged.
constexpr DWORD kTechMarkSeries = 0x2 | 0x4 | 0x8;
// The cursors of the region and of its time-axis strip, whose period box
// at the right keeps the arrow.
constexpr WORD kTechRegionCursor = 0x6f86;
constexpr WORD kTechAxisCursor = 0x6f93;
// Context menus: the formula-line mode, the period menu of the time
// axis, a pane's figure in a hosted or plain pane view, and the chart.
constexpr int kTechFormulaLineMenu = 26034;
constexpr int kTechPeriodMenu = 26033;
constexpr int kTechHostedPaneMenu = 24410;
constexpr int kTechPaneMenu = 31900;
constexpr int kTechChartMenu = 24400;

// Hints: the time-axis hint starts this far left of the mouse and
// reaches this far right; the value hint's text keeps this much room.
constexpr int kTechHintLead = 90;
constexpr int kTechHintReach = 500;
constexpr int kTechHintPadding = 4;
constexpr int kTechHintFontItem = 2013;  // "图元顶部标题"

// A text of several lines (a bar's tip, a day's memos) on one line.
CString TechOneLine(const CString& text) {
    CString line = text;
    line.Replace("\r\n", "  ");
    line.Replace('\n', ' ');
    line.TrimRight();
    return line;
}

// The extent of the text in the hint boxes' font, on the view's window or,
// without one, on a memory context.
CSize TechHintTextSize(CKxView* view, const CString& text) {
    ViewWindowDC window(view);
    CDC memory;
    CDC* dc = window.Get();
    if (dc == nullptr) {
        memory.CreateCompatibleDC(nullptr);
        dc = &memory;
    }
    FontItem* font = GetPublicData()->GetFontItem(kTechHintFontItem);
    const ChartFontSelection selection(dc, font != nullptr ? font->GetFont() : nullptr);
    return dc->GetTextExtent(text);
}

// The action byte before a figure sets it.
constexpr BYTE kNoAction = 0xFF;
// The style of a figure a right drag went over.
// Series whose figure shows its own menu: flag 0x20000000, or any flag
// above the plain ones.
constexpr DWORD kTechOwnMenuSeries = 0x20000000;
constexpr DWORD kTechLastPlainSeriesFlags = 0x3FFFFFFF;

HCURSOR TechCursor(WORD id) { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }

}  // namespace

CRect CCutTechAnalysis::TimeAxisStrip() const {
    if (m_pBottomFigure == nullptr) return CRect();
    CRect strip = m_pBottomFigure->GetRect();
    strip.top = strip.bottom - m_pBottomFigure->GetChartPainter()->GetMargin(3)->size + 1;
    return strip;
}

CDrawTechKLine* CCutTechAnalysis::FigureUnderMouse(CPoint point) const {
    const auto takesMouse = [&point](const CDrawTechKLine* figure) {
        return figure->IsVisible() && !figure->IsSharedArea() && figure->GetRect().PtInRect(point);
    };
    if (m_pSelectedFigure != nullptr && takesMouse(m_pSelectedFigure)) return m_pSelectedFigure;
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (takesMouse(figure)) return figure;
    }
    return nullptr;
}

int CCutTechAnalysis::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    const CPoint point(x, y);
    CDrawTechKLine* figure = FigureUnderMouse(point);
    if (figure == nullptr) {
        ForgetBarTip();
        return 0;
    }
    m_ptMouse = point;
    // A negative answer is a user line's (or a line tool's) handle; a
    // press elsewhere answers the bar's position, which is the region's
    // to take: the press goes on to OnLButtonDown.
    const int result = figure->HitTestHandle(x, y, view, pressed, flags);
    if (result < 0) {
        if (pressed != 0) m_pSelectedFigure = figure;
        m_tipMessage.title.Empty();
        m_tipMessage.tipName.Empty();
        return result;
    }
    if (pressed != 0) m_pSelectedFigure = nullptr;
    const int bar = figure->HitTestBar(x, y, FALSE);
    const bool skip = view != nullptr && view->TestViewFlags(viewflag::kPanMoved);
    const bool inBars = m_pMainBlock != nullptr && bar >= 0 && bar < m_pMainBlock->GetBarCount();
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair) != 0 && !skip && IsCrossCursorOn() && inBars) {
        MoveCursor(bar, y, view);
    }
    if (view != nullptr && inBars) {
        TakeBarTip(figure, bar, point);
    } else {
        ForgetBarTip();
    }
    return 0;
}

void CCutTechAnalysis::ForgetBarTip() {
    m_tipMessage.tipText.Empty();
    m_tipMessage.description.Empty();
}

void CCutTechAnalysis::TakeBarTip(CDrawTechKLine* figure, int bar, CPoint point) {
    ChartTip tip;
    if (figure->GetTipText(&tip, bar, point) != 0) {
        m_tipMessage.title = tip.title;
        m_tipMessage.description = tip.text;
    } else {
        m_tipMessage.description.Empty();
    }
    // The time of the bar under the mouse, with a tip or without.
    CString key;
    key.Format("%u", static_cast<std::uint32_t>(m_pMainBlock->working[static_cast<std::size_t>(bar)].time));
    FormatBarTime(m_tipMessage.tipText, key);
    // A mark under the bar prompts in its place.
    ChartTip prompt;
    m_tipMessage.tipName.Empty();
    if (figure->GetEventPrompt(&prompt, bar, point.x, point.y) != 0) {
        m_tipMessage.tipName = prompt.title;
        m_tipMessage.description = prompt.text;
    }
}

int CCutTechAnalysis::OnMouseMove(UINT flags, int x, int y) {
    (void)flags;
    ShowHints(x, y);
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (!figure->IsVisible() || !figure->GetRect().PtInRect(CPoint(x, y)) || figure->OnMouseMove(flags, x, y) == 0) {
            continue;
        }
        const CExpression* formula = figure->GetSeries() != nullptr ? figure->GetSeries()->GetExpression() : nullptr;
        if (formula == nullptr) return 1;
        m_tipMessage.tipText = formula->GetDescription();
        m_tipMessage.tipName.Format("%s 智能提示", formula->GetName().GetString());
        return 1;
    }
    return 0;
}

void CCutTechAnalysis::ShowHints(int x, int y) {
    CKxView* view = m_pView;
    if (auto* name = dynamic_cast<CDrawHint*>(GetHintBox(0)); name != nullptr && m_pBottomFigure != nullptr) {
        const bool shown = !m_tipMessage.tipName.IsEmpty() && !m_tipMessage.tipText.IsEmpty();
        const CRect strip = TimeAxisStrip();
        const int left = x - strip.left < kTechHintLead ? x : x - kTechHintLead;
        PlaceHint(*name, shown ? m_tipMessage.tipName : CString(),
                  CRect(left, strip.top, x + kTechHintReach, strip.bottom), view);
    }
    auto* value = dynamic_cast<CDrawHint*>(GetHintBox(1));
    if (value == nullptr || m_pMainFigure == nullptr) return;
    const CString text = TechOneLine(m_tipMessage.description);
    PlaceHint(*value, text, text.IsEmpty() ? CRect() : ValueHintRect(text, y), view);
    if (!text.IsEmpty()) UpdateCursorTexts(view, nullptr);
}

void CCutTechAnalysis::HideHints() {
    // The boxes told of the bars shown before.
    for (const int box : {0, 1}) {
        if (auto* hint = dynamic_cast<CDrawHint*>(GetHintBox(box))) PlaceHint(*hint, CString(), CRect(), m_pView);
    }
}

void CCutTechAnalysis::PlaceHint(CDrawHint& hint, const CString& text, const CRect& place, CKxView* view) {
    const CRect before = hint.IsVisible() ? hint.GetRect() : CRect();
    const bool shown = !text.IsEmpty();
    if (shown) {
        hint.SetText(text);
        hint.SetRect(place, view);
    }
    hint.Show(shown ? TRUE : FALSE, view);
    // A hidden or moved box leaves its old place to the chart under it.
    if (before.IsRectEmpty() || (shown && before == hint.GetRect())) return;
    m_rcUpdate = before;
    if (view != nullptr) view->RepaintObject(this);
}

CRect CCutTechAnalysis::ValueHintRect(const CString& line, int y) const {
    CChartPainter* painter = m_pMainFigure->GetChartPainter();
    const CRect chart = painter->GetDrawArea();
    const CSize text = TechHintTextSize(m_pView, line);
    const int width = std::min(static_cast<int>(text.cx) + kTechHintPadding, chart.Width());
    // A line high: the view repaints the box in the rectangle it is given.
    const int top = y - text.cy / 2;
    const int left = painter->HasFlags(CChartPainter::kLeftTexts) ? painter->GetMargin(0)->size : chart.right - width;
    return CRect(left, top, left + width, top + text.cy);
}

void CCutTechAnalysis::MoveHandle(int handle, int x, int y, CKxView* view, UINT flags) {
    if (m_pSelectedFigure == nullptr) return;
    if (handle < 0) {
        m_pSelectedFigure->MoveHandle(handle, x, y, view, flags);
        return;
    }
    if (!IsCrossCursorOn()) return;
    const int bar = m_pSelectedFigure->HitTestBar(x, y, FALSE);
    const bool follows = bar == m_nCursorBar + 1 && view != nullptr && view->TestViewFlags(viewflag::kPanMoved);
    if (bar >= 0 && !follows) MoveCursor(bar - 1, y, view);
}

HCURSOR CCutTechAnalysis::GetHandleCursor(int handle) const {
    if (handle < 0 && m_pSelectedFigure != nullptr) return m_pSelectedFigure->GetHandleCursor(handle);
    return TechCursor(kTechRegionCursor);
}

int CCutTechAnalysis::OnLButtonDown(UINT flags, int x, int y) {
    if (CCutBase::OnLButtonDown(flags, x, y) != 0) return 1;
    if (m_pMainFigure == nullptr) return 0;
    const CPoint point(x, y);
    if (OpenStripInformation(point)) return 1;
    if (IsCrossCursorOn()) {
        GetPublicData()->ClearChartFlags(chartflag::kCrosshair, 0);
        LeaveCrossCursor(m_pView);
        m_nCursorBar = -1;
    } else {
        m_nLinkState = 1;
        GetPublicData()->SetChartFlags(chartflag::kCrosshair, 0);
        if (m_pMainFigure->GetShownCount() > 0 && m_nMode != kModeFormulaLine && m_nMode != kModeNoCursorLine) {
            PlaceDataBox(TRUE, CRect());
        }
        // The cursor starts at the bar pressed.
        const int bar = m_pMainFigure->HitTestBar(x, y, FALSE);
        if (m_pMainBlock != nullptr && bar >= 0 && bar < m_pMainBlock->GetBarCount()) MoveCursor(bar, y, m_pView);
    }
    return ClickFigure(point);
}

bool CCutTechAnalysis::OpenStripInformation(CPoint point) {
    CRect strip = m_pMainFigure->GetChartPainter()->GetDrawArea();
    strip.bottom = strip.top + kTechInfoStripHeight;
    const int bar = m_pMainFigure->HitTestBar(point.x, point.y, FALSE);
    const InfoIndexRecord* item = strip.PtInRect(point) ? BarInformation(bar) : nullptr;
    if (item == nullptr) return false;
    ShowInformation(item, m_pView);
    return true;
}

CDrawTechKLine* CCutTechAnalysis::OfferClick(CPoint point, bool right, BYTE* action) {
    CDrawTechKLine* holder = nullptr;
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (!figure->IsVisible() || figure->IsSharedArea() || !figure->GetRect().PtInRect(point)) continue;
        holder = figure;
        *action = kNoAction;
        const int taken = right ? figure->OnRButtonDown(CDrawTechKLine::kRightButton, point.x, point.y, m_pView, action)
                                : figure->OnLButtonDown(CDrawTechKLine::kLeftButton, point.x, point.y, action);
        if (taken != 0) return figure;
    }
    // No area nor line took it: a press on the bars or the time axis.
    if (holder == nullptr) return nullptr;
    const bool axis = TimeAxisStrip().PtInRect(point);
    if (right) {
        *action = axis ? CDrawTechKLine::kActionAxisStretch : CDrawTechKLine::kActionPress;
        holder->OnRButtonDown(CDrawTechKLine::kRightButton, point.x, point.y, m_pView, action);
    } else {
        *action = axis ? CDrawTechKLine::kActionAxisScroll : CDrawTechKLine::kActionPress;
        holder->OnLButtonDown(CDrawTechKLine::kLeftButton, point.x, point.y, action);
    }
    return holder;
}

int CCutTechAnalysis::ClickFigure(CPoint point) {
    // A press selects the candles anew: their hit test marks them again.
    for (CDrawTechKLine* figure : KLineFigures()) figure->GetPainter()->SetSelectionId(0);
    BYTE action = kNoAction;
    CDrawTechKLine* hit = OfferClick(point, false, &action);
    m_pCurrentFigure = hit;
    if (hit == nullptr) return 1;
    const CTechAnalysisObj* series = hit->GetSeries();
    // A title or a line of the series pressed may be dragged; a press on
    // the bars or the time axis had its own drag.
    const bool draggable = action == CDrawTechKLine::kActionTitle || action == kNoAction;
    bool moved = false;
    if (draggable && series != nullptr && (series->GetSignalFlags() & kTechMarkSeries) == 0 &&
        DragFigureTitle(hit->GetId(), point.x, point.y, &moved) != 0) {
        return 1;
    }
    // A title let go where it was pressed shows its menu.
    if (action == CDrawTechKLine::kActionTitle && !moved) {
        hit->OpenTitleMenu(CDrawTechKLine::kLeftButton, point);
        return 1;
    }
    // A press on the main pane selects the bottom pane's formula, which
    // the formula keys step.
    const CFigureGroup* mainPane = FindGroupOf(nullptr);
    CDrawTechKLine* selected = mainPane != nullptr && mainPane->Contains(hit->GetId()) ? m_pBottomFigure : hit;
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetSeriesSelected(figure == selected ? 1 : 0);
    RepaintRegion(m_pView);
    return 1;
}

int CCutTechAnalysis::OnRButtonDown(UINT flags, int x, int y) {
    (void)flags;
    const CPoint point(x, y);
    m_ptMouse = point;
    BYTE action = kNoAction;
    // A menu the press shows runs its command before the press returns: it
    // goes to the figures under the point, not to the one pressed before.
    m_pCurrentFigure = nullptr;
    m_pCurrentFigure = OfferClick(point, true, &action);
    if (m_pCurrentFigure != nullptr) {
        switch (action) {
        case CDrawTechKLine::kActionRightPress:
            // The drag loop took the release: the view hears it for its menu.
            if (m_pView != nullptr && m_pView->GetSafeHwnd()) {
                POINT at = point;
                m_pView->LPtoDP(&at);
                ::SendMessage(m_pView->GetSafeHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            }
            break;
        case CDrawTechKLine::kActionRightDrag: m_pCurrentFigure->AddStyle(CKxBase::kStyleWholeView); break;
        default: break;
        }
    }
    RepaintRegion(m_pView);
    return m_pCurrentFigure != nullptr ? 1 : 0;
}

int CCutTechAnalysis::OnContextMenu(int x, int y) { return OnContextMenuOfType(0, x, y); }

int CCutTechAnalysis::OnContextMenuOfType(UINT type, int x, int y) {
    CDrawTechKLine* figure = m_pCurrentFigure;
    if (figure == nullptr) figure = FigureUnderMouse(CPoint(x, y));
    if (figure == nullptr || !figure->IsVisible()) return 0;
    // A picked line or signal asks for the figure's own menu.
    const CTechAnalysisObj* series = figure->GetSeries();
    const DWORD marks = series != nullptr ? series->GetSignalFlags() : 0;
    const bool own = figure->GetCurrentLine() != nullptr || (series != nullptr && series->GetSignalMarks() != 0) ||
                     (marks & kTechOwnMenuSeries) != 0 || marks > kTechLastPlainSeriesFlags;
    BYTE action = kNoAction;
    return figure->OnContextMenu(own ? CDrawTechKLine::kLeftButton : static_cast<int>(type), x, y, m_pView, &action);
}

int CCutTechAnalysis::OnLButtonDblClk(UINT flags, int x, int y) {
    (void)flags;
    // With the data editor open, the bar the first click put the cursor on
    // is the one it edits.
    if (m_nCursorBar >= 0 && ::IsWindow(DataEditWindow()) && ::IsWindowVisible(DataEditWindow())) {
        ToggleCrossCursor(1, m_pView);
        return 1;
    }
    BYTE action = kNoAction;
    CDrawTechKLine* figure = FigureUnderMouse(CPoint(x, y));
    if (figure != nullptr && figure->OnLButtonDblClk(CDrawTechKLine::kLeftButton, x, y, &action) != 0) return 1;
    m_indicatorPanes.RestoreIndicatorSet();
    return 0;
}

int CCutTechAnalysis::OnSetCursor(UINT flags, int x, int y) {
    if (CCutBase::OnSetCursor(flags, x, y) != 0) return 1;
    if (m_pView != nullptr && m_pView->TestViewFlags(viewflag::kPanMode)) return 0;
    CRect strip = TimeAxisStrip();
    strip.right -= kPeriodBoxWidth;
    if (!strip.PtInRect(CPoint(x, y))) return 0;
    ::SetCursor(TechCursor(kTechAxisCursor));
    return 1;
}

int CCutTechAnalysis::GetContextMenuId(int x, int y) {
    if (m_nMode == kModeFormulaLine) return kTechFormulaLineMenu;
    const CPoint point(x, y);
    if (TimeAxisStrip().PtInRect(point)) return kTechPeriodMenu;
    if (m_pView != nullptr && m_pView->GetPageKind() == viewkind::kTablePane && FindFigureAt(point) != nullptr) {
        return m_pView->TestViewFlags(viewflag::kHosted) ? kTechHostedPaneMenu : kTechPaneMenu;
    }
    return kTechChartMenu;
}


LPCTSTR CCutTechAnalysis::GetCaptionText(int value) {
    return m_pCurrentFigure != nullptr && m_pCurrentFigure->IsVisible() ? m_pCurrentFigure->GetCaptionText(value)
                                                                        : nullptr;
}
