// The K-line figure's zoom by a dragged selection or a stretch of the time
// axis, the pan mode that drags bars and values, and the drag loop's
// notices that lead to them.

#include <algorithm>
#include <cmath>

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/ZoomRecord.h"
#include "chart/figure/CAreaStatChart.h"
#include "foundation/CPublicData.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"

namespace {

// The largest pitches of the normal and the wide (formula-line) tables.
constexpr float kLargestPitch = 80.0f;
constexpr float kLargestWidePitch = 180.0f;
// The message after a selection: the view asks for the selection's menu.
constexpr WPARAM kSelectionMenuType = 38;

// The actions for which ZoomToSelection reads x1 as a signed pixel distance instead of a corner.
// No action means no stretch.
bool IsStretchAction(const BYTE* action) {
    return action != nullptr && (*action == CDrawTechKLine::kActionStretch ||
                                 *action == CDrawTechKLine::kActionStretchStart ||
                                 *action == CDrawTechKLine::kActionAxisStretch);
}

}  // namespace

bool CDrawTechKLine::HasChartOption(std::uint32_t option) {
    return (GetPublicData()->ChartFlags()[0] & option) != 0;
}

// Leaves at least a pixel between bodies and, for larger pitches, about a quarter of the slot.
// Pitch 4 gives 3, pitch 6 gives floor(0.75 * 5) = 3, and pitch 80 gives 59.
float CDrawTechKLine::BodyWidthForPitch(float pitch) {
    float body = pitch - 1;
    if (body > 3) body = std::floor(0.75f * body);
    if (!(body < pitch)) body = pitch - 1;
    return body;
}

// Tries the parent first. The block's owner is consulted only while there is a data block. Null is
// a normal result that callers handle.
CCutTechAnalysis* CDrawTechKLine::GetTechRegion() const {
    if (auto* region = dynamic_cast<CCutTechAnalysis*>(m_pParent)) return region;
    return m_pDataBlock != nullptr ? dynamic_cast<CCutTechAnalysis*>(m_pBlockOwner) : nullptr;
}

bool CDrawTechKLine::UsesWideTable() const {
    const CCutTechAnalysis* region = GetTechRegion();
    return region != nullptr && region->GetMode() == CCutTechAnalysis::kModeFormulaLine;
}

float CDrawTechKLine::LargestPitch() const { return UsesWideTable() ? kLargestWidePitch : kLargestPitch; }

// A figure without a parent stands for itself, so the loops over a region still reach it. Children
// of other types are left out.
std::vector<CDrawTechKLine*> CDrawTechKLine::RegionFigures() {
    std::vector<CDrawTechKLine*> figures;
    if (m_pParent == nullptr) {
        figures.push_back(this);
        return figures;
    }
    for (CKxBase* child : m_pParent->m_arrChildren) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(child)) figures.push_back(figure);
    }
    return figures;
}

// The pointers are borrowed from the region, which owns the groups; don't keep them beyond the
// current operation.
std::vector<CFigureGroup*> CDrawTechKLine::GroupsOfFigure() const {
    std::vector<CFigureGroup*> groups;
    const CCutTechAnalysis* region = GetTechRegion();
    if (region == nullptr) return groups;
    for (const auto& group : region->GetGroups()) {
        if (group->Contains(GetId())) groups.push_back(group.get());
    }
    return groups;
}

std::vector<CDrawTechKLine*> CDrawTechKLine::MembersOf(const CFigureGroup& group) const {
    std::vector<CDrawTechKLine*> members;
    const auto count = static_cast<short>(group.GetMemberIds().size());
    for (short i = 0; i < count; ++i) {
        // An id that leads to no object or to another type of figure fails the cast and is
        // skipped, so the result can be shorter than the id list.
        if (auto* member = dynamic_cast<CDrawTechKLine*>(group.GetMember(i))) members.push_back(member);
    }
    return members;
}

// SendMessage returns only after the message has been handled, so a record on the caller's stack
// can be passed by address. Posting the message instead would leave that pointer dangling. Without
// a window the result is 0.
LRESULT CDrawTechKLine::SendToViewWindow(UINT message, WPARAM wParam, LPARAM lParam) const {
    CKxView* view = GetView();
    const HWND window = view != nullptr ? view->GetSafeHwnd() : HWND();
    return window ? ::SendMessage(window, message, wParam, lParam) : 0;
}

void CDrawTechKLine::RepaintAfterRefusal() {
    m_rcUpdate = m_rect;
    if (CKxView* view = GetView()) view->RepaintObject(this);
}

// Builds a pair: the zoom to apply and, linked through next, the one that leads back to the
// present state. Both belong to the figure and the next call overwrites them, so the returned
// pointer must not be deleted or kept.
ZoomRecord* CDrawTechKLine::PrepareZoom(std::uint8_t kind, float value, float second, std::uint8_t savedKind,
                                        float savedValue, float savedSecond) {
    m_zoom = ZoomRecord{kind, value, second, nullptr};
    if (m_pSavedZoom == nullptr) m_pSavedZoom = std::make_unique<ZoomRecord>();
    *m_pSavedZoom = ZoomRecord{savedKind, savedValue, savedSecond, nullptr};
    m_zoom.next = m_pSavedZoom.get();
    return &m_zoom;
}

// A stretch turns the distance in x1 into a pitch step. Any other call takes the two corners of a
// dragged rectangle and fits the bars between them into the page. Returns 1 when a step or a
// selection was passed on, 0 when it was refused or only a reset was sent.
int CDrawTechKLine::ZoomToSelection(int x1, int y1, int x2, int y2, const BYTE* action) {
    if (IsStretchAction(action)) {
        const int d = x1;
        // A negative distance narrows the bars to bring in more of them. It is refused when the
        // side that would gain them already shows its last one: bar 0 when zooming from the right,
        // the newest bar otherwise.
        if (d < 0) {
            const bool atEnd = HasChartOption(chartflag::kZoomFromRight) ? m_nFirstBar == 0
                                                                 : m_nFirstBar + m_nPointCount >= m_nValueCount;
            if (atEnd) return 0;
        }
        // The start of a stretch only sends a reset record; the steps come with later actions.
        if (*action == kActionStretchStart) {
            ZoomRecord reset{ZoomRecord::kReset, 0.0f, 0.0f, nullptr};
            SendToViewWindow(WM_KEYDOWN, CCutTechAnalysis::kKeyZoomRecord, reinterpret_cast<LPARAM>(&reset));
            return 0;
        }
        // A time figure shown whole has pitch 0 and can't be stretched.
        if (m_fBarPitch == 0.0f || d == 0) return 0;
        const float end = static_cast<float>(GetEndIndex());
        ZoomRecord* record =
            PrepareZoom(ZoomRecord::kStepPitch, static_cast<float>(d), end, ZoomRecord::kSavedStep, m_fBarPitch, end);
        SendToViewWindow(WM_KEYDOWN, CCutTechAnalysis::kKeyZoomRecord, reinterpret_cast<LPARAM>(record));
        return 1;
    }
    if (m_fBarPitch >= LargestPitch()) {
        RepaintAfterRefusal();
        return 0;
    }
    // A time figure's slot reaches from its x to the next one's.
    const auto shownAt = [this](int x, int y) {
        // FindPointAt yields a position on the page, while HitTestBar yields an index into all
        // bars; subtracting the first bar below puts both in the same unit.
        if (!IsTimeFigure()) return FindPointAt(m_arrPoints, m_fBarPitch, x);
        const int slot = HitTestBar(x, y, TRUE);
        return slot < 0 ? -1 : slot - m_nFirstBar;
    };
    const int first = shownAt(x1, y1);
    const int last = shownAt(x2, y2);
    // A selection starting left of the bars starts at the first one shown.
    int s = m_nFirstBar + std::max(first, 0);
    // A selection ending right of the bars ends at the last one shown.
    int e = last >= 0 ? m_nFirstBar + last : std::min(m_nValueCount, m_nFirstBar + m_nPointCount) - 1;
    // Dragging from right to left gives the bars in reverse order.
    if (s > e) std::swap(s, e);
    const int count = e - s + 1;
    // A single bar is too little to zoom to, so a plain click ends here.
    if (count <= 1) {
        RepaintAfterRefusal();
        return 0;
    }
    // The fit record carries the number of bars and the last one; its counterpart holds the
    // present pitch and cursor bar.
    ZoomRecord* record = PrepareZoom(ZoomRecord::kFitBars, static_cast<float>(count), static_cast<float>(e),
                                     ZoomRecord::kSetPitch, m_fBarPitch, static_cast<float>(m_nCursorBar));
    // These two actions don't zoom yet. They mark the bars for the interval statistics and ask the
    // view for a menu, while the prepared record stays in m_zoom.
    if (action != nullptr && (*action == kActionSelection || *action == kActionSelectionDrawn)) {
        MarkSelection(s, e);
        POINT at{x2, y2};
        // The mouse message carries device coordinates, so the logical point is converted first.
        if (CKxView* view = GetView()) view->LPtoDP(&at);
        SendToViewWindow(WM_RBUTTONUP, kSelectionMenuType, MAKELPARAM(at.x, at.y));
    } else {
        SendToViewWindow(WM_KEYDOWN, CCutTechAnalysis::kKeySavedZoomRecord, reinterpret_cast<LPARAM>(record));
    }
    return 1;
}

void CDrawTechKLine::MarkSelection(int first, int last) {
    // Read back as the bars before (int)(end + 2): first to last.
    const float count = static_cast<float>(last - first + 1);
    const float end = static_cast<float>(last - 1);
    SetSelection(count, end);
    // The view's interval statistics read the region's main figure.
    CCutTechAnalysis* region = GetTechRegion();
    CDrawTechKLine* main = region != nullptr ? region->GetFigure(CCutTechAnalysis::kMainFigureId) : nullptr;
    // The main figure gets the same selection, unless it is this one and already has it.
    if (main != nullptr && main != this) main->SetSelection(count, end);
}

// Steps go to ZoomBy; the other kinds set an absolute pitch here and repaint. A value of 0 is
// ignored, as it would give a pitch of 0 or a division by zero bars.
int CDrawTechKLine::ApplyZoomRecord(const ZoomRecord* record) {
    if (record == nullptr || record->value == 0.0f) return 0;
    if (record->kind == ZoomRecord::kStepPitch || record->kind == ZoomRecord::kSavedStep) return ZoomBy(record);
    float pitch = record->value;
    // The same two pixels are left out as in ZoomBy: 802 pixels for 100 bars give a pitch of 8.
    if (record->kind == ZoomRecord::kFitBars) pitch = (m_pPainter->GetDrawArea().Width() - 2) / record->value;
    if (record->kind == ZoomRecord::kFitBars || record->kind == ZoomRecord::kSetPitch) {
        m_fBarPitch = pitch;
        m_fBodyWidth = BodyWidthForPitch(pitch);
        // Set before the layout runs, because the layout keeps the cursor bar in view and so
        // brings the chosen bars onto the page.
        m_nCursorBar = static_cast<int>(record->second);
    }
    RecalAxisScalePos();
    RepaintWhole(nullptr);
    return 0;
}

int CDrawTechKLine::ZoomBy(const ZoomRecord* record) {
    // The number of bars shown spreads a step over all of them: 120 pixels over 60 bars add 2 to
    // the pitch.
    const int n = std::abs(m_nFirstBar - std::min(m_nValueCount, m_nFirstBar + m_nPointCount));
    if (n == 0) return 0;
    // A saved step holds the pitch itself, a step the pixels to add.
    const float pitch = record->kind == ZoomRecord::kSavedStep ? record->value : record->value / n + m_fBarPitch;
    // Refused before anything is changed, so the old points and values stay valid.
    if (pitch == 0.0f || pitch > LargestPitch() || pitch == m_fBarPitch) return 0;
    m_fBarPitch = pitch;
    // Values and points were laid out for the old pitch; the points are rebuilt below.
    m_arrValues.clear();
    m_arrPoints.clear();
    m_fBodyWidth = BodyWidthForPitch(pitch);
    const CRect plot = m_pPainter->GetDrawArea();
    m_nPointCount = static_cast<int>((plot.Width() - 2) / pitch);
    if (m_nPointCount <= 0) return 0;
    // One point more than the bars that fit. With 100 bars the loop below fills 0 to 100.
    m_arrPoints.resize(static_cast<std::size_t>(m_nPointCount) + 1);
    const bool rightAnchored = HasChartOption(chartflag::kZoomFromRight);
    for (int i = 0; i <= m_nPointCount; ++i) {
        // Anchored right, the last point lies on the plot's right edge and the others count back
        // from it: at pitch 8 with the edge at 800, point 99 is at 792. Anchored left, the first
        // point is half a body plus two pixels in from the left edge.
        const float x = rightAnchored ? plot.right - (m_nPointCount - i) * pitch
                                      : m_fBodyWidth * 0.5f + plot.left + 2 + i * pitch;
        m_arrPoints[static_cast<std::size_t>(i)] = {x, i};
    }
    LayOutRows(plot);
    m_nCursorBar = static_cast<int>(record->second);
    if (rightAnchored && m_nValueCount > 0) {
        // The record's second value is the end index, so that end stays at the right edge: end 300
        // with 100 points starts at bar 200. Anchored left, the first bar doesn't move.
        m_nFirstBar = std::clamp(static_cast<int>(record->second - m_nPointCount), 0, m_nValueCount - 1);
    }
    m_pPainter->SetSecondRange(-1.0, -1.0, -1.0, m_nFirstBar, -1, -1, -1);
    UpdatePainterGeometry();
    return 1;
}

// The order matters. The extremes of the shown bars are read first and become the window; then the
// range is computed over all bars, because SetValueRange measures its span from the series' own
// extremes. The caller must have checked m_pSeries.
void CDrawTechKLine::RefitValueWindow() {
    m_pSeries->ComputeRange(this, m_nFirstBar, GetEndIndex(), 1);
    const FormulaValue minimum = m_pSeries->GetMinimum();
    const FormulaValue maximum = m_pSeries->GetMaximum();
    m_pSeries->ComputeRange(this, 0, m_nValueCount, 1);
    SetValueRange(minimum, maximum, nullptr);
}

// The action decides what value means: pixels for panning and stretching, the new first bar in the
// default branch. No action counts as code -1 and takes the default branch.
void CDrawTechKLine::Scroll(CKxView* view, int value, const BYTE* action) {
    if (m_pSeries == nullptr) return;
    const int code = action != nullptr ? *action : -1;
    const bool anchorTop = HasChartOption(chartflag::kZoomFromBottom);
    switch (code) {
    // The end of panning puts the series range back to the shown bars.
    case kActionPanEnd: m_pSeries->ComputeRange(this, m_nFirstBar, GetEndIndex(), 1); break;
    case kActionPanStep:
        if (m_nPanSpan != 0) {
            // Both edges move by the same amount, so the window keeps its height and only its
            // place changes.
            m_fPanTop -= static_cast<float>(value);
            m_fPanBottom -= static_cast<float>(value);
            m_fPanAnchor = PanAnchor();
        }
        break;
    case kActionPanEdge:
        // Only the edge opposite the anchored one moves, which changes the span of values shown.
        // The anchor comes from the edge that stays, so it needs no update.
        if (m_nPanSpan != 0) (anchorTop ? m_fPanBottom : m_fPanTop) -= static_cast<float>(value);
        break;
    case kActionPanStart: {
        // The range in use becomes the starting window, so it has to be read before the next call
        // replaces it with that of all bars.
        const FormulaValue minimum = m_pSeries->GetMinimum();
        const FormulaValue maximum = m_pSeries->GetMaximum();
        m_pSeries->ComputeRange(this, 0, m_nValueCount, 1);
        SetValueRange(minimum, maximum, nullptr);
        break;
    }
    case kActionRefit: RefitValueWindow(); break;
    case kActionStretch:
    case kActionStretchStart:
    case kActionAxisStretch:
        if (value != 0) {
            // The sign depends on the anchored side, so that the same drag widens the bars in one
            // setting and narrows them in the other.
            const int d = HasChartOption(chartflag::kZoomFromRight) ? value : -value;
            ZoomToSelection(d, 0, 0, 0, action);
            if (code == kActionAxisStretch) {
                // The other figures compute their ranges over this figure's bars, not over their
                // own first bar and end.
                for (CDrawTechKLine* figure : RegionFigures()) {
                    if (figure->m_pSeries != nullptr) figure->m_pSeries->ComputeRange(figure, m_nFirstBar, GetEndIndex(), 1);
                }
            }
        }
        break;
    default:
        m_pPainter->SetSecondRange(-1.0, -1.0, -1.0, value, -1, -1, -1);
        // With no bars at all the upper limit is 0, so the clamp still has a valid range.
        m_nFirstBar = std::clamp(value, 0, std::max(0, m_nValueCount - 1));
        if (code == kActionAxisScroll) {
            m_pSeries->ComputeRange(this, m_nFirstBar, GetEndIndex(), 1);
        } else if (m_bSharedArea) {
            RefitValueWindow();
        }
        break;
    }
    m_pSeries->MarkPoints(this, m_nFirstBar, GetEndIndex());
    // Panning actions and calls without an action leave the repaint to the caller: PanBy moves
    // many figures and then repaints once.
    if (action != nullptr && (code < kActionPanStart || code > kActionPanEdge)) {
        m_rcUpdate = m_rect;
        if (view != nullptr) view->RepaintObject(this);
    }
}

float CDrawTechKLine::PanAnchor() const {
    const float edge = HasChartOption(chartflag::kZoomFromBottom) ? m_fPanTop : m_fPanBottom;
    return static_cast<float>(static_cast<int>(edge) * m_dPanValuePerPixel);
}

// Start, end and refit are handled on their own. Any other action first moves the values if y
// changed, then either stretches or moves the bars. Returns 0 when the bars stay, even if the
// values moved.
int CDrawTechKLine::PanBy(int type, int x1, int y1, int x2, int y2, const BYTE* action) {
    (void)type;
    CKxView* view = GetView();
    const int first = m_nFirstBar;
    const int code = action != nullptr ? *action : -1;
    const auto repaint = [view]() {
        if (view != nullptr) view->RepaintObject(nullptr);
    };
    if (code == kActionPanStart || code == kActionPanEnd) {
        for (CDrawTechKLine* figure : RegionFigures()) figure->Scroll(view, first, action);
        repaint();
        return 1;
    }
    if (code == kActionRefit) {
        const std::vector<CFigureGroup*> groups = GroupsOfFigure();
        // Only the first group that contains the figure is refitted.
        if (!groups.empty()) {
            for (CDrawTechKLine* member : MembersOf(*groups.front())) member->Scroll(view, first, action);
        }
        repaint();
        return 1;
    }
    if (code != kActionAxisScroll && code != kActionAxisStretch && y1 != y2) {
        // A stretch drags one edge of the value window; any other vertical drag moves the whole
        // window.
        const BYTE vertical = code == kActionStretch ? kActionPanEdge : kActionPanStep;
        for (CFigureGroup* group : GroupsOfFigure()) {
            for (CDrawTechKLine* member : MembersOf(*group)) {
                // Figures in a shared area are left out, since PanePanRange can give them the
                // window of the pane's first figure; moving them too would shift them apart from
                // it.
                if (!member->m_bSharedArea) member->Scroll(view, y1 - y2, &vertical);
            }
        }
        repaint();
    }
    const int h = HitTestBar(x1, y1, FALSE);
    const int g = HitTestBar(x2, y2, FALSE);
    if (IsStretchAction(action)) {
        Scroll(view, x1 - x2, action);
        return 1;
    }
    if (h == g) return 0;
    // The grabbed bar follows the mouse: from the place of bar 50 to that of bar 47, a page
    // starting at 20 starts at 23.
    const int moved = first + h - g;
    // The new first bar must be at least 1 and stay more than two bars before the present end. For
    // a page of 100 from bar 20, 117 is the last start accepted.
    if (moved >= std::min(m_nValueCount, first + m_nPointCount) - 2 || moved < 1) return 0;
    for (CDrawTechKLine* figure : RegionFigures()) figure->Scroll(view, moved, action);
    repaint();
    return 1;
}

// Sets the value window in pixels. With a height of 400 and values 1000 to 1200, one pixel is 0.5;
// a series range of 800 to 1400 gives a span of 1200, and the edges lie at 2000 and 2400.
int CDrawTechKLine::SetValueRange(FormulaValue minimum, FormulaValue maximum, const BYTE* action) {
    if (m_pSeries == nullptr) return 0;
    const int height = m_pPainter->GetDrawArea().Height();
    if (height == 0) return 0;
    if (action != nullptr && *action == kActionPanEdge) return 1;
    // A span of 0 means there is no window, which Scroll and PanWindowRange test. Clearing it
    // first makes the early returns below leave panning off.
    m_nPanSpan = 0;
    m_fPanTop = m_fPanBottom = m_fPanAnchor = 0.0f;
    m_dPanValuePerPixel = (maximum.value - minimum.value) / height;
    if (m_dPanValuePerPixel == 0.0) return 0;
    m_nPanSpan = static_cast<int>((m_pSeries->GetMaximum().value - m_pSeries->GetMinimum().value) / m_dPanValuePerPixel);
    if (m_nPanSpan == 0) return 0;
    // The edge called top holds the minimum and the one called bottom the maximum.
    m_fPanTop = static_cast<float>(minimum.value / m_dPanValuePerPixel);
    m_fPanBottom = m_fPanTop + static_cast<float>(height);
    m_fPanAnchor = PanAnchor();
    return 1;
}

// A figure drawn over the pane's first figure in that figure's prices
// follows its value window, as their ranges agree unpanned: every figure
// of a percent-scaled first pane, else K-line series and formulas drawn on
// the main chart. K-line series count in their figure's unit, the others
// in whole prices.
bool CDrawTechKLine::PanePanRange(bool maximum, double* value) const {
    const CDrawTechKLine* first = PaneFirstFigure();
    const bool follows = first != this && m_pSeries != nullptr && first->m_pSeries != nullptr &&
                         (InPercentPane() || m_pSeries->IsKLine() || m_pSeries->IsOnMainChart());
    if (!follows) return PanWindowRange(maximum, value);
    // If the first figure has no window, this one has none either, instead of falling back on its
    // own.
    if (!first->PanWindowRange(maximum, value)) return false;
    // Goes through whole prices: 1050 in a unit of 100 is 10.5, which in a unit of 1000 becomes
    // 10500.
    if (first->m_pSeries->IsKLine()) *value /= first->UnitOrOne();
    if (m_pSeries->IsKLine()) *value *= UnitOrOne();
    return true;
}

// The result is never null. The figure itself is returned when it shares no area, has no group, or
// its group's first member is of another type or shares an area too.
const CDrawTechKLine* CDrawTechKLine::PaneFirstFigure() const {
    if (m_bSharedArea == 0) return this;
    CFigureGroup* group = m_pPainter->FindFigureGroup(const_cast<CDrawTechKLine*>(this));
    const auto* first = group != nullptr ? dynamic_cast<const CDrawTechKLine*>(group->GetFirstMember()) : nullptr;
    return first != nullptr && first->m_bSharedArea == 0 ? first : this;
}

// Turns an edge back into a value: 2400 pixels at 0.5 give 1200. Without a window or outside pan
// mode it returns false and leaves value as it was.
bool CDrawTechKLine::PanWindowRange(bool maximum, double* value) const {
    if (m_nPanSpan == 0 || !IsPanMode(nullptr)) return false;
    *value = (maximum ? m_fPanBottom : m_fPanTop) * m_dPanValuePerPixel;
    return true;
}

int CDrawTechKLine::OnTrackNotify(int button, int x1, int y1, int x2, int y2, int code) {
    BYTE action = static_cast<BYTE>(code);
    // A left drag in pan mode moves the bars and values without an action.
    const bool plainPan = button == 1 && (code == kActionStretch || code == kActionStretchStart);
    // Without an action PanBy can move both the values and the bars; with a stretch action it
    // would change the pitch instead.
    return PanBy(button, x1, y1, x2, y2, plainPan ? nullptr : &action);
}

int CDrawTechKLine::OnSelectRect(int x1, int y1, int x2, int y2, int code) {
    const BYTE action = static_cast<BYTE>(code);
    // Code 0 is passed as no action, so the selection zooms at once instead of asking for a menu.
    return ZoomToSelection(x1, y1, x2, y2, code == 0 ? nullptr : &action);
}
