/*
 * Numbers the cells of a square grid, works out a price, percentage and angle for each number, and
 * paints the result. Recalc first fills m_grid, which maps a column and row to a number, and then
 * m_cells, which holds the description of number n at index n - 1. Drawing, hit testing and tips
 * go from a grid position through its number to that description. Cell rectangles include the zoom
 * but not the pan offset, which is added when drawing and hit testing.
 */
#include "chart/special/CDrawGannSquare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "chart/core/CKxView.h"
#include "foundation/CPublicData.h"
#include "foundation/RunLog.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawGannSquare, CDrawGannBase)

namespace {

constexpr char kGannSquareSource[] = "DrawGannSquare";
// The angle grows by 0.36 degrees per number, so number 26 stands at 9 degrees and a full circle
// takes 1000 numbers.
constexpr float kGannSquareDegreeStep = 0.36f;
constexpr COLORREF kGannCrossColour = RGB(0, 200, 200);
constexpr COLORREF kGannDiagonalColour = RGB(0, 0, 200);
constexpr COLORREF kGannCentreColour = RGB(200, 0, 0);

CString FormatNumber(int number) {
    CString text;
    text.Format("%d", number);
    return text;
}

}  // namespace

CDrawGannSquare::CDrawGannSquare() {
    m_crCross = kGannCrossColour;
    m_crDiagonal = kGannDiagonalColour;
    m_crCentre = kGannCentreColour;
    SetFixedId(kObjectId, kDragBoth);
    SetTitle("[江恩正方]");
}

CDrawGannSquare::~CDrawGannSquare() = default;

int& CDrawGannSquare::ShowNumbers() {
    // One value serves every square in the program, and callers change it through the returned
    // reference.
    static int showNumbers = 0;
    return showNumbers;
}

int& CDrawGannSquare::PricesFit() {
    // Shared like the switch above; it starts at 1 and is measured again whenever SelectCellFont
    // runs.
    static int pricesFit = 1;
    return pricesFit;
}

int CDrawGannSquare::EditParams() {
    if (m_pView == nullptr) return 0;
    GannSquareParams params{m_fStartPrice, m_fStep, m_nColumns, m_nLayout, m_nAlgorithm, ShowNumbers()};
    if (m_pView->OpenGannDialog(kDialogCode, &params) == 0) return 0;
    bool changed = false;
    // Stores a value only when it differs and remembers that something did. Callers convert to the
    // field's type first, so the precision lost in narrowing does not count as a change.
    auto take = [&changed](auto& field, auto value) {
        if (field == value) return;
        field = value;
        changed = true;
    };
    take(m_fStartPrice, static_cast<float>(params.startPrice));
    take(m_fStep, static_cast<float>(params.step));
    // The grid holds at most 25 columns; the dialog offers 7 to 25.
    if (params.cellCount >= 1 && params.cellCount <= kMaxCells && params.cellCount != m_nColumns) {
        SetCellCount(params.cellCount);
        changed = true;
    }
    take(m_nLayout, static_cast<signed char>(params.layout));
    take(m_nAlgorithm, static_cast<signed char>(params.algorithm));
    take(ShowNumbers(), params.showNumbers);
    if (!changed) return 0;
    m_bComputed = 0;
    RepaintTool();
    return 1;
}

bool CDrawGannSquare::NextCell(int number, int* x, int* y) const {
    (void)number;
    const int n = m_nColumns;
    // The plain layout climbs each column from the bottom row to the top and then continues at the
    // bottom of the next column to the right, until the top right cell.
    if (m_nLayout != 0) {
        if (*y > 0) {
            --*y;
        } else if (*x < n - 1) {
            ++*x, *y = n - 1;
        } else {
            return false;
        }
        return true;
    }
    const int mx = n / 2;
    const int my = n / 2;
    if (*x == mx && *y == my) {
        ++*x;
        return true;
    }
    if (*x == n - 1 && *y == n - 1) return false;
    // The spiral runs right, up, left and down around the middle. The quadrant and the larger of
    // the two distances tell which side of the ring the cell is on. For 3 columns, 1 is in the
    // middle, 2 to its right, 3 at the top right, 5 at the top left and 9 at the bottom right.
    const int dx = std::abs(*x - mx);
    const int dy = std::abs(*y - my);
    if (*x >= mx && *y >= my) {
        // On the lower right diagonal the distances are equal and the step still goes right, which
        // leads into the next ring.
        dx <= dy ? ++*x : --*y;
    } else if (*x >= mx) {
        dx <= dy ? --*x : --*y;
    } else if (*y >= my) {
        dx <= dy ? ++*x : ++*y;
    } else {
        // The comparison is strict here, unlike in the other quadrants: at the upper left corner
        // the path must turn down, where an equal distance would otherwise carry it on to the
        // left.
        dx < dy ? --*x : ++*y;
    }
    return true;
}

void CDrawGannSquare::BuildNumbers() {
    const int n = m_nColumns;
    int x = m_nLayout != 0 ? 0 : n / 2;
    int y = m_nLayout != 0 ? n - 1 : n / 2;
    for (int number = 1;; ++number) {
        m_grid[x][y] = number;
        // An even count would lead the spiral out of the square.
        if (!NextCell(number, &x, &y) || x < 0 || y < 0 || x >= n || y >= n) break;
    }
}

std::optional<CPoint> CDrawGannSquare::FindNumber(int number) const {
    for (int x = 0; x < m_nColumns; ++x) {
        for (int y = 0; y < m_nRows; ++y) {
            // The point holds a column and a row, not pixels.
            if (m_grid[x][y] == number) return CPoint(x, y);
        }
    }
    return std::nullopt;
}

std::optional<CRect> CDrawGannSquare::GetCellRect(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows) return std::nullopt;
    const CRect area = GetScaledArea();
    // Whole pixels are used, so a remainder of the division stays unused at the right and bottom
    // edges.
    const int cw = (area.right - area.left) / m_nColumns;
    const int ch = (area.bottom - area.top) / m_nRows;
    const int left = area.left + x * cw + 2;
    const int top = area.top + y * ch + 2;
    // Neighbouring cells are 2 pixels apart: with a width of 40 and the area at 0, the first cell
    // spans 2 to 40 and the second starts at 42.
    return CRect(left, top, left + cw - 2, top + ch - 2);
}

float CDrawGannSquare::PriceOf(int number) const {
    const float moved = static_cast<float>(number - 1) * m_fStep;
    // With a start of 10 and a step of 0.1, number 26 gives 12.5 for algorithm 0 and 7.5
    // otherwise.
    return m_nAlgorithm == 0 ? m_fStartPrice + moved : m_fStartPrice - moved;
}

std::unique_ptr<GannSquareCell> CDrawGannSquare::GetDescStr(int number) const {
    // The null answer past the last number is also what ends the loop in Recalc.
    if (number < 1 || number > m_nColumns * m_nRows) return nullptr;
    std::unique_ptr<GannSquareCell> cell(new (std::nothrow) GannSquareCell());
    if (cell == nullptr) {
        WriteErrorLine(kLogModuleChart, kGannSquareSource, __LINE__, "malloc memory fail...");
        return nullptr;
    }
    const std::optional<CPoint> place = FindNumber(number);
    const std::optional<CRect> rect = place ? GetCellRect(place->x, place->y) : std::nullopt;
    if (!rect) {
        WriteErrorLine(kLogModuleChart, kGannSquareSource, __LINE__, "GetDescStr() get rect error");
        return nullptr;
    }
    // A start price of 0 is replaced by 1 to avoid dividing by zero. With a start of 10 a price of
    // 12.5 is 25 %; with a start of 0 a price of 2.5 is 150 %.
    const float base = m_fStartPrice != 0.0f ? m_fStartPrice : 1.0f;
    const float price = PriceOf(number);
    cell->number = number;
    std::snprintf(cell->text, sizeof cell->text, PriceFormat().GetString(), price);
    cell->percent = (price - base) * 100.0f / base;
    cell->degree = static_cast<float>(number - 1) * kGannSquareDegreeStep;
    cell->rect = *rect;
    return cell;
}

int CDrawGannSquare::Recalc() {
    if (CDrawGannBase::Recalc() != 0) return 1;
    // The grid must be filled first, because GetDescStr looks up each number's place in it.
    BuildNumbers();
    m_cells.clear();
    for (int number = 1;; ++number) {
        std::unique_ptr<GannSquareCell> cell = GetDescStr(number);
        // Stopping at the first null keeps the list free of gaps, so index number - 1 stays valid
        // for the numbers up to its size.
        if (cell == nullptr) break;
        m_cells.push_back(std::move(cell));
    }
    return 0;
}

const GannSquareCell* CDrawGannSquare::HitTestCell(CPoint point) const {
    CRect area = GetScaledArea();
    area.OffsetRect(m_ptPan);
    if (!area.PtInRect(point)) return nullptr;
    // Fractional sizes divide the whole scaled area among the cells, so a point in the gap between
    // two frames still belongs to a cell.
    const double cw = static_cast<double>(area.right - area.left) / m_nColumns;
    const double ch = static_cast<double>(area.bottom - area.top) / m_nRows;
    if (cw == 0.0 || ch == 0.0) return nullptr;
    const int column = std::clamp(static_cast<int>((point.x - area.left) / cw), 0, m_nColumns - 1);
    const int row = std::clamp(static_cast<int>((point.y - area.top) / ch), 0, m_nRows - 1);
    const int number = m_grid[column][row];
    if (number < 1 || number > static_cast<int>(m_cells.size())) return nullptr;
    return m_cells[number - 1].get();
}

int CDrawGannSquare::SelectAt(int flag, CPoint point) {
    (void)flag;
    const GannSquareCell* cell = HitTestCell(point);
    if (cell == nullptr) return 0;
    // The number is kept rather than the cell pointer, because Recalc destroys and recreates the
    // cells.
    m_nSelected = cell->number;
    RepaintTool();
    return 1;
}

CString CDrawGannSquare::Describe(const GannSquareCell& cell) {
    CString text;
    text.Format("编号：%d\r\n数据：%s\r\n度数：%.2f\r\n百分比：%.2f%%", cell.number, cell.text,
                static_cast<double>(cell.degree), static_cast<double>(cell.percent));
    return text;
}

int CDrawGannSquare::GetTipText(ChartTip* tip, int value, CPoint point) {
    (void)value;
    tip->title.Empty();
    // Both texts are cleared before the hit test, so a miss leaves no earlier tip behind.
    tip->text.Empty();
    const GannSquareCell* cell = HitTestCell(point);
    if (cell == nullptr) return 0;
    tip->title = "江恩工具";
    tip->text = Describe(*cell);
    return 1;
}

CString CDrawGannSquare::GetTitleText() const {
    CString format;
    format.Format("江恩正方   起始价格:%s   变换系数:%%.3f   格数:%%d   %%s   %%s   ",
                  static_cast<LPCTSTR>(PriceFormat()));
    CString title;
    title.Format(format, static_cast<double>(m_fStartPrice), static_cast<double>(m_fStep), m_nColumns,
                 m_nAlgorithm == 0 ? "阻力位" : "支撑位", m_nLayout == 0 ? "逆时针螺旋排列" : "普通排列");
    title += ShowsNumbers() ? "显示编号" : "显示价格";
    return title;
}

int CDrawGannSquare::GetContextMenuId(int x, int y) {
    (void)x, (void)y;
    return kContextMenu;
}

void CDrawGannSquare::Draw(CDC* dc, const RECT& clip) {
    SetLayout(clip);
    Recalc();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    FillBackground(dc);
    DrawGrid(dc);
    // DrawCell paints a cell whole even if it only partly overlaps the drawing area, so the title
    // bar is drawn afterwards to cover what reaches into its strip.
    DrawTitleBar(dc);
    dc->SetBkMode(oldMode);
}

CFont* CDrawGannSquare::SelectCellFont(CDC* dc) {
    LOGFONT font = CellFontDescription();
    const int count = m_nColumns * m_nRows;
    CString widest;
    if (ShowNumbers() != 0) {
        widest = FormatNumber(count);
    } else {
        // The highest price is taken as the widest text: the last number's when prices rise, the
        // start price when they fall.
        widest.Format(PriceFormat(), static_cast<double>(m_nAlgorithm == 0 ? PriceOf(count) : m_fStartPrice));
    }
    const int cellWidth = GetScaledArea().Width() / m_nColumns;
    CFont measuring;
    measuring.CreateFontIndirect(&font);
    CFont* previous = dc->SelectObject(&measuring);
    const int width = dc->GetTextExtent(widest).cx;
    // Reset first, since the test below is made only when prices are wanted; with numbers the
    // value stays 1.
    PricesFit() = 1;
    if (width > cellWidth) ShrinkCellFont(&font);
    m_pCellFont = std::make_unique<CFont>();
    m_pCellFont->CreateFontIndirect(&font);
    // This also takes the local measuring font out of the device context before it is destroyed.
    // The font handed back is the one selected before both.
    dc->SelectObject(m_pCellFont.get());
    // The text is measured again in the final font, shrunk or not. The 2 pixels are the gap
    // between cells, so a width of 40 leaves room for 38.
    if (ShowNumbers() == 0) PricesFit() = dc->GetTextExtent(widest).cx <= cellWidth - 2 ? 1 : 0;
    return previous;
}

COLORREF CDrawGannSquare::FillOf(int x, int y, int number) const {
    const int middle = m_nColumns / 2;
    // The order of the tests sets the priority: the centre keeps its colour even when selected,
    // while a selection hides the cross and diagonal colours. With 9 columns the middle is 4, so
    // (4, 7) lies on the cross and (2, 6) on a diagonal.
    if (x == middle && y == middle) return m_crCentre;
    if (number == m_nSelected) return m_crSelection;
    if (x == middle || y == middle) return m_crCross;
    if (std::abs(x - middle) == std::abs(y - middle)) return m_crDiagonal;
    return m_crBackground;
}

void CDrawGannSquare::DrawGrid(CDC* dc) {
    CFont* previous = SelectCellFont(dc);
    const COLORREF oldColour = dc->SetTextColor(m_crText);
    const int count = static_cast<int>(m_cells.size());
    for (int x = 0; x < m_nColumns; ++x) {
        for (int y = 0; y < m_nRows; ++y) {
            const int number = m_grid[x][y];
            // Skips positions whose number has no description, which also keeps the index within
            // m_cells.
            if (number < 1 || number > count || m_cells[number - 1] == nullptr) continue;
            DrawCell(dc, *m_cells[number - 1], FillOf(x, y, number));
        }
    }
    dc->SetTextColor(oldColour);
    // m_pCellFont is replaced on the next drawing, so it must not stay selected here.
    dc->SelectObject(previous);
}

void CDrawGannSquare::DrawCell(CDC* dc, const GannSquareCell& cell, COLORREF fill) {
    CRect rect = cell.rect;
    rect.OffsetRect(m_ptPan);
    // Cells that panning or zooming has moved completely out of the drawing area are skipped.
    if (!CRect().IntersectRect(&rect, &m_rcUpdate)) return;
    dc->FillSolidRect(&rect, fill);
    const CString text = ShowsNumbers() ? FormatNumber(cell.number) : CString(cell.text);
    CRect textRect = rect;
    dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    CPen frame(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&frame);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    dc->LineTo(rect.right, rect.top);
    // LineTo leaves out its end pixel, but the corner reached here was already drawn as the start
    // of the first line.
    dc->LineTo(rect.left, rect.top);
    dc->SelectObject(oldPen);
}
