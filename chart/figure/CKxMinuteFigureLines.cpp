// The figure's user lines: creating them by kind, routing the view's
// mouse and keys to the current one, the line commands (properties,
// duplicate, delete, hand over all, list), anchors between data and
// pixels, and drawing them over the figure's data.

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "chart/figure/LineToolRegistry.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

// What a tool of a kind starts with when the mouse creates it.
struct LineToolEntry {
    int type;
    CSize size;
    // The handle the mouse holds right after creation. CreatePendingLine stores it as the current
    // handle, so moving the mouse on drags the new line by it.
    int handle;
    const char* name;
};

constexpr CSize kLineSize(100, 100);
constexpr CSize kTextSize(100, 20);
constexpr CSize kArrowSize(12, 18);

// Kinds missing here are refused by CreateLineTool, so they can be neither drawn, duplicated nor
// read from a file, where an unknown kind ends the load. The array size has to follow the entries:
// too large a size would add entries of kind 0.
constexpr std::array<LineToolEntry, 19> kLineTools = {{
    {30082, kLineSize, 2, "阻速线"},      {30083, kLineSize, 2, "上下甘线"},  {30084, kLineSize, 2, "线段"},
    {30085, kLineSize, 2, "直线"},        {30086, kLineSize, 2, "平行线"},    {30087, kLineSize, 2, "黄金分割线"},
    {30088, kLineSize, 2, "波段线"},      {30089, kLineSize, 2, "百分比线"},  {30090, kLineSize, 2, "线性回归"},
    {30091, kLineSize, 2, "线性回归带"},  {30092, kLineSize, 2, "回归通道"},  {30093, kLineSize, 2, "周期线"},
    {30094, kLineSize, 2, "费波拉契线"},  {30095, kLineSize, 5, "矩形"},      {30096, kLineSize, 2, "圆弧"},
    {30097, kLineSize, 2, "圆弧"},        {30098, kTextSize, 5, "文本"},      {30099, kArrowSize, 5, "向上箭头"},
    {30100, kArrowSize, 5, "向下箭头"},
}};

const LineToolEntry* FindLineTool(int type) {
    const auto* found =
        std::find_if(kLineTools.begin(), kLineTools.end(), [type](const LineToolEntry& e) { return e.type == type; });
    return found != kLineTools.end() ? found : nullptr;
}

// The rubber-band selection a view can have pending.
constexpr int kPendingSelection = 3;
// The line commands of OnLineCommand.
enum LineCommand { kLineProperties, kLineDuplicate, kLineDelete, kLineRemoveAll, kLineList, kLineNone, kLineCount };
// The view object's command that lists the lines.
constexpr UINT kLineListCommand = 30101;

// Where a search by halves ended for the date: the position of the first
// bar with it, the bar count when none.
double FoundPosition(std::span<const std::int32_t> dates, const std::int32_t* first, std::int32_t date) {
    // The halving leaves first on the last date below the key, or on the first bar. With dates 5,
    // 7, 7, 9 and key 9 it stops at index 2, and this step reaches 3; for key 5 it stays at 0.
    if (!dates.empty() && *first < date) ++first;
    const auto found = static_cast<std::size_t>(first - dates.data());
    // The bounds test comes first: for a date after the last bar, first stands one past the end
    // and must not be read.
    return static_cast<double>(found < dates.size() && *first == date ? found : dates.size());
}

// The positions of the first bars with the two dates; the bar count for
// a date no bar has. Dates in order are searched by halves, both in one
// loop and without branches: they give the CPU no pattern to predict, the
// two searches overlap, and every line of every paint searches twice.
std::array<double, 2> BarPositions(std::span<const std::int32_t> dates, std::array<std::int32_t, 2> keys, bool ordered) {
    // Halving needs sorted dates, so others are scanned from the start. A date not found ends at
    // the end of the dates, which is again the bar count.
    if (!ordered) {
        const auto position = [&](std::int32_t key) {
            return static_cast<double>(std::ranges::find(dates, key) - dates.begin());
        };
        return {position(keys[0]), position(keys[1])};
    }
    std::array<const std::int32_t*, 2> first = {dates.data(), dates.data()};
    // A pointer moves up by half when the date there is still below its key. The count shrinks
    // alike for both searches whether or not they move, so 5 bars go 5, 3, 2, 1 and neither
    // pointer leaves the dates.
    for (std::size_t count = dates.size(); count > 1;) {
        const std::size_t half = count / 2;
        first[0] = first[0][half] < keys[0] ? first[0] + half : first[0];
        first[1] = first[1][half] < keys[1] ? first[1] + half : first[1];
        count -= half;
    }
    return {FoundPosition(dates, first[0], keys[0]), FoundPosition(dates, first[1], keys[1])};
}

// A pen like the last line's stays selected while the figure draws its
// lines, so that a tool finds its pen there instead of making and
// selecting its own; the DC's own pen comes back at the end.
class HeldLinePen {
public:
    explicit HeldLinePen(CDC* dc) : dc_(dc) {}
    HeldLinePen(const HeldLinePen&) = delete;
    HeldLinePen& operator=(const HeldLinePen&) = delete;
    // Runs before pen_ is destroyed, so the held pen is out of the DC by the time it is deleted.
    // GDI pens must not be deleted while selected.
    ~HeldLinePen() {
        if (oldPen_) dc_->SelectObject(oldPen_);
    }

    void Hold(const LOGPEN& look) {
        // look_ has no meaning until a pen exists, hence the test of pen_ first.
        if (pen_ != nullptr && CDrawLineTool::IsSamePen(look, look_)) return;
        auto next = std::make_unique<CPen>();
        if (!next->CreatePenIndirect(&look)) return;
        // The new pen is selected before the assignment to pen_ deletes the one before it. Only
        // the first swap returns the DC's own pen, so later results are not kept for the
        // destructor.
        const HGDIOBJ previous = dc_->SelectObject(next->m_hObject);
        if (!oldPen_) oldPen_ = previous;
        pen_ = std::move(next);
        look_ = look;
    }

private:
    CDC* dc_;
    HGDIOBJ oldPen_;
    std::unique_ptr<CPen> pen_;
    LOGPEN look_;
};

}  // namespace

CDrawLineTool* CKxMinuteFigure::CreateLineTool(int type, const RECT& rect) {
    return FindLineTool(type) != nullptr ? MakeLineTool(type, rect, this) : nullptr;
}

void CKxMinuteFigure::AddUserLine(CDrawLineTool* line) {
    if (line != nullptr) m_arrUserLines.push_back(line);
}

void CKxMinuteFigure::DeleteUserLines() {
    for (CDrawLineTool* line : m_arrUserLines) line->Delete();
    m_arrUserLines.clear();
    // The current line is owned through the list, so its pointer would dangle after the loop.
    m_pCurrentLine = nullptr;
}

int CKxMinuteFigure::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    if (view == nullptr) return 0;
    // With no pending tool the existing lines are tested. A press with the pending selection runs
    // the modal tracker, and a press with a line kind creates that line. Whatever else is pending,
    // kToolCreated included, clears the handle and answers 0.
    const int pending = view->GetCurrentTool();
    if (pending == 0) return HitTestLinesWithoutTool(CPoint(x, y), view, pressed, flags);
    if (pressed != 0 && pending == kPendingSelection) {
        TrackSelectRect(0, x, y, nullptr);
        return -1;
    }
    if (pressed != 0 && FindLineTool(pending) != nullptr) return CreatePendingLine(pending, CPoint(x, y), view);
    m_nCurrentHandle = 0;
    return 0;
}

int CKxMinuteFigure::HitTestLinesWithoutTool(CPoint point, CKxView* view, int pressed, UINT flags) {
    // A nonzero pressed comes with moves as well as clicks, and the view's message tells them
    // apart. During a move the current line keeps the mouse without a new hit test, so a drag does
    // not lose its line when the cursor slips off the handle.
    if (pressed != 0 && view->IsCurrentMessage(WM_MOUSEMOVE)) {
        if (m_pCurrentLine != nullptr) return kLineTakesMouse;
    } else if (pressed != 0) {
        if (m_pCurrentLine != nullptr) view->RepaintObject(this);
        // A click that hits no line clears the selection and goes on to the point index below.
        m_pCurrentLine = FindLineAt(point, view);
        if (m_pCurrentLine != nullptr) {
            view->RepaintObject(this);
            return kLineTakesMouse;
        }
    } else {
        if (m_pCurrentLine != nullptr) {
            m_nCurrentHandle = m_pCurrentLine->HitTestHandle(point.x, point.y, view, 0, flags);
            if (m_nCurrentHandle != 0) {
                view->RepaintObject(this);
                return kLineTakesMouse;
            }
        }
        m_nCurrentHandle = 0;
        return 0;
    }
    return PointToIndex(point.x, point.y, TRUE) + 1;
}

int CKxMinuteFigure::CreatePendingLine(int type, CPoint point, CKxView* view) {
    // HitTestHandle has already found the kind in the table. Another caller must check it too, as
    // the lookup is dereferenced without a test.
    const LineToolEntry& entry = *FindLineTool(type);
    CDrawLineTool* line = MakeLineTool(type, CRect(point, entry.size), this);
    if (line == nullptr) {
        m_nCurrentHandle = 0;
        return 0;
    }
    line->SetLineType(type);
    line->SetLineName(entry.name);
    m_nCurrentHandle = entry.handle;
    m_arrUserLines.push_back(line);
    if (m_pCurrentLine != nullptr) view->RepaintObject(this);
    m_pCurrentLine = line;
    view->SetCurrentTool(kToolCreated);
    return kLineTakesMouse;
}

CDrawLineTool* CKxMinuteFigure::FindLineAt(CPoint point, CKxView* view) {
    for (CDrawLineTool* line : m_arrUserLines) {
        // The handle found stays in m_nCurrentHandle for the cursor and the drag that follow.
        // Lines are tried in drawing order, so where two overlap the one drawn earlier gets the
        // click.
        m_nCurrentHandle = line->HitTestHandle(point.x, point.y, view, 1, 0);
        if (m_nCurrentHandle != 0) return line;
    }
    return nullptr;
}

int CKxMinuteFigure::SetCurrentLine(CDrawLineTool* line, CKxView* view, int command, BOOL force) {
    if (line == nullptr) return 0;
    if (m_pCurrentLine != nullptr && view != nullptr) view->RepaintObject(this);
    // Set before the command runs, because OnLineCommand works on the current line. Without a view
    // the line still becomes current, but the answer is 0.
    m_pCurrentLine = line;
    if (view != nullptr) view->RepaintObject(this);
    return OnLineCommand(view, command, force);
}

int CKxMinuteFigure::OnLineCommand(CKxView* view, int code, BOOL force) {
    // force lets the commands on the whole list run with no line selected. Properties, duplicate
    // and delete check the current line again themselves and then do nothing.
    if (view == nullptr || (!force && m_pCurrentLine == nullptr)) return 0;
    switch (code) {
    case kLineProperties:
        EditProperties(kLineTakesMouse, view);
        return 1;
    case kLineDuplicate: return DuplicateLine(m_pCurrentLine, view);
    case kLineDelete:
        // Goes through the key handler so that the stock's file is rewritten as well.
        OnCursorKey(VK_DELETE, 0, 0, view);
        return 1;
    case kLineRemoveAll:
        // The caller took the lines over and frees them.
        if (m_arrUserLines.empty()) return 0;
        m_arrUserLines.clear();
        view->RepaintObject(this);
        m_pCurrentLine = nullptr;
        return 1;
    case kLineList:
        if (m_arrUserLines.empty()) return 0;
        view->OnObjectCommand(kLineListCommand, this);
        return 1;
    case kLineNone: return 1;
    case kLineCount: return static_cast<int>(m_arrUserLines.size());
    default: return 0;
    }
}

int CKxMinuteFigure::DuplicateLine(CDrawLineTool* line, CKxView* view) {
    if (line == nullptr) return 0;
    CRect moved = line->GetPosRect();
    moved.OffsetRect(10, 10);
    CDrawLineTool* copy = CreateLineTool(line->GetLineType(), moved);
    if (copy == nullptr) return 0;
    copy->CopyLine(*line);
    m_arrUserLines.push_back(copy);
    m_pCurrentLine = copy;
    if (view != nullptr) view->RepaintObject(this);
    // Set last, so the copy ends at the shifted place whatever position CopyLine took over from
    // the source.
    copy->SetRect(moved, view);
    return 1;
}

int CKxMinuteFigure::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    if (m_pCurrentLine == nullptr || view == nullptr) return 0;
    if (key != VK_DELETE) return m_pCurrentLine->OnCursorKey(key, a, b, view);
    // SetCurrentLine accepts any line, so one that is not in the list, and so not owned here, is
    // left alone.
    if (std::find(m_arrUserLines.begin(), m_arrUserLines.end(), m_pCurrentLine) == m_arrUserLines.end()) return 0;
    DeleteCurrentLine(view);
    // TRUE makes this a save. Its result is not used: the line stays deleted even when the file
    // could not be written.
    if (const CStockInfo* stock = view->GetPageStockInfo()) LoadUserLines(stock, TRUE);
    return 1;
}

void CKxMinuteFigure::DeleteCurrentLine(CKxView* view) {
    // Out of the list before the repaint, so that it is not drawn again, and freed only
    // afterwards. The pointer is needed up to Delete and is cleared last.
    std::erase(m_arrUserLines, m_pCurrentLine);
    m_rcUpdate = m_rect;
    view->RepaintObject(this);
    m_pCurrentLine->Delete();
    m_pCurrentLine = nullptr;
}

HCURSOR CKxMinuteFigure::GetHandleCursor(int handle) const {
    if (handle != kLineTakesMouse || m_pCurrentLine == nullptr) return HCURSOR();
    return m_pCurrentLine->GetHandleCursor(m_nCurrentHandle);
}

void CKxMinuteFigure::MoveHandle(int handle, int x, int y, CKxView* view, UINT flags) {
    if (handle != kLineTakesMouse || m_pCurrentLine == nullptr) return;
    CRect clip;
    // The drag cannot leave the drawing area. The clip holds for the whole desktop and is not
    // lifted here, so the end of the drag has to release it.
    if (view != nullptr && GetDragClipRect(&clip)) ::ClipCursor(&clip);
    // handle only says that a line has the mouse. Which part of it moves was settled by the hit
    // test or at creation.
    m_pCurrentLine->MoveHandle(m_nCurrentHandle, x, y, view, flags);
}

void CKxMinuteFigure::EditProperties(int handle, CKxView* view) {
    if (handle != kLineTakesMouse || m_pCurrentLine == nullptr) return;
    m_rcUpdate = m_rect;
    const LOGPEN before = m_pCurrentLine->GetPen();
    m_pCurrentLine->EditProperties(m_nCurrentHandle, view);
    // A pen confirmed in the sheet is the user's edit: stored at once, it
    // survives the next stock or page that reads the drawings again.
    if (view == nullptr || CDrawLineTool::IsSamePen(before, m_pCurrentLine->GetPen())) return;
    if (const CStockInfo* stock = view->GetPageStockInfo()) LoadUserLines(stock, TRUE);
}

void CKxMinuteFigure::DeselectIfOutside(CPoint point) {
    if (m_pCurrentLine != nullptr && !m_pCurrentLine->GetRect().PtInRect(point)) m_pCurrentLine = nullptr;
}

BOOL CKxMinuteFigure::PtInCurrentLine(CPoint point) const {
    return m_pCurrentLine != nullptr && m_pCurrentLine->GetRect().PtInRect(point);
}

void CKxMinuteFigure::RedrawIn(CDrawLineTool* line, CKxView* view) {
    if (line != nullptr && view != nullptr) view->RepaintObject(this);
}

void CKxMinuteFigure::LineToPixels(RECT* rect, const LineAnchors& anchors) {
    // The corners keep the order of the two points, so left may exceed right. Normalising the
    // rectangle would swap the ends of the line.
    const CPoint first = DataToPixel(anchors.x1, anchors.y1);
    const CPoint second = DataToPixel(anchors.x2, anchors.y2);
    *rect = CRect(first.x, first.y, second.x, second.y);
}

void CKxMinuteFigure::PixelsToLine(LineAnchors* anchors, const RECT& rect, int* range) {
    if (range != nullptr) {
        range[0] = static_cast<int>(std::clamp(m_maxValue.value, -2147483648.0, 2147483647.0));
        range[1] = static_cast<int>(std::clamp(m_minValue.value, -2147483648.0, 2147483647.0));
    }
    // The indexes are not clamped, so an anchor may lie before the first point or past the last.
    const DataPoint first = PixelToData(rect.left, rect.top);
    const DataPoint second = PixelToData(rect.right, rect.bottom);
    *anchors = LineAnchors{0, 0, 0, 0, first.index, first.value, second.index, second.value};
}

int CKxMinuteFigure::GetBarDate(std::span<const KLineRecord> bars, int index) {
    if (index < 0 || index >= static_cast<int>(bars.size())) return -1;
    return bars[static_cast<std::size_t>(index)].time;
}

void CKxMinuteFigure::BindAnchorsToBars(LineAnchors& anchors, std::span<const std::int32_t> dates, bool ordered) {
    const std::array<double, 2> positions = BarPositions(dates, {anchors.date1, anchors.date2}, ordered);
    // A dated anchor follows its bar: if 30 older bars are loaded in front, the date once at 120
    // is found at 150 and x1 becomes 150. A date no bar has goes to the bar count, one past the
    // last bar. Anchors without a date, or at index 0 or below, stay as they are. The result is
    // written into the line itself.
    if (anchors.x1 > 0 && anchors.date1 != 0) anchors.x1 = positions[0];
    if (anchors.x2 > 0 && anchors.date2 != 0) anchors.x2 = positions[1];
}

void CKxMinuteFigure::DrawUserLines(CDC* dc, const RECT& clip) {
    int period = 0;
    const std::span<const KLineRecord> bars = GetLineBars(&period);
    // Side by side, the dates of a few thousand bars stay in the cache.
    std::vector<std::int32_t> dates(bars.size());
    std::ranges::transform(bars, dates.begin(), &KLineRecord::time);
    // Tested once per paint, as the answer holds for every line.
    const bool ordered = std::ranges::is_sorted(dates);
    HeldLinePen held(dc);
    for (CDrawLineTool* line : m_arrUserLines) {
        if (!dates.empty()) {
            LineAnchors& anchors = line->GetAnchors();
            // A line bound to another period is left out, while a period of 0 shows on all of
            // them. Without bars this test is skipped and the lines are drawn from their stored
            // anchors.
            if (anchors.period > 0 && anchors.period != period) continue;
            BindAnchorsToBars(anchors, dates, ordered);
        }
        held.Hold(line->GetPen());
        line->Draw(dc, clip);
    }
}
