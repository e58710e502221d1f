#pragma once
// The Gann square ("[江恩正方]"): an N x N grid of numbered cells (N odd,
// 7 to 25), numbered as a counter-clockwise spiral from the centre or
// column by column from the bottom-left corner. Number n stands for the
// start price moved by n - 1 steps, up (resistance levels) or down
// (support levels); each cell carries that price, a degree and a
// percentage against the start price, shown in its tip. The centre, the
// middle row and column, the diagonals and the chosen cell are coloured.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "chart/special/CDrawGannBase.h"
#include "chart/special/GannParams.h"

struct GannSquareCell {
    int number = 0;
    // The price printed "%.3f".
    char text[24] = {};
    float degree = 0.0f;
    float percent = 0.0f;
    // Without the pan offset.
    CRect rect;
};

class CDrawGannSquare : public CDrawGannBase {
    DECLARE_DYNCREATE(CDrawGannSquare)
public:
    static constexpr DWORD kObjectId = 30074;
    static constexpr int kMaxCells = 25;
    static constexpr int kContextMenu = 26091;
    static constexpr int kDialogCode = kGannSquareDialogCode;

    CDrawGannSquare();
    ~CDrawGannSquare() override;

    // Runs the parameters dialog through the view; 1 when something
    // changed.
    int EditParams() override;
    int SelectAt(int flag, CPoint point) override;
    // "江恩工具" and the description of the cell under the point.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    CString GetTitleText() const override;
    int GetContextMenuId(int x, int y) override;
    // Numbers and cells rebuilt when the test asks for it.
    int Recalc() override;
    void Draw(CDC* dc, const RECT& clip) override;

    // The cell of the number (1..N x N), or none; the failures that are
    // not the number's own are written to the run log.
    std::unique_ptr<GannSquareCell> GetDescStr(int number) const;
    // Fills the grid from number 1 on.
    void BuildNumbers();
    // The cell after the one of number at (x, y); false at the end.
    bool NextCell(int number, int* x, int* y) const;
    // The cell's rectangle at the zoom, without the pan offset.
    std::optional<CRect> GetCellRect(int x, int y) const;
    // The cell record at the point (pan included), or null.
    const GannSquareCell* HitTestCell(CPoint point) const;
    // "编号：...\r\n数据：...\r\n度数：...\r\n百分比：...%".
    static CString Describe(const GannSquareCell& cell);

    int GetCellCount() const { return m_nColumns; }
    void SetCellCount(int count) { m_nColumns = m_nRows = count; }
    int GetAlgorithm() const { return m_nAlgorithm; }
    int GetLayout() const { return m_nLayout; }
    void SetAlgorithm(int algorithm) { m_nAlgorithm = static_cast<signed char>(algorithm); }
    void SetLayoutKind(int layout) { m_nLayout = static_cast<signed char>(layout); }
    void SetStep(float step) { m_fStep = step; }
    int GetSelectedNumber() const { return m_nSelected; }
    int NumberAt(int column, int row) const { return m_grid[column][row]; }
    const std::vector<std::unique_ptr<GannSquareCell>>& GetCells() const { return m_cells; }
    // The settings every square of the program shares.
    static int& ShowNumbers();
    static int& PricesFit();

private:
    // The price of a number.
    float PriceOf(int number) const;
    // Where the number stands in the grid, column-major; none outside.
    std::optional<CPoint> FindNumber(int number) const;
    void DrawGrid(CDC* dc);
    // Makes and selects the cell font for the widest text; answers the
    // font that was selected before.
    CFont* SelectCellFont(CDC* dc);
    COLORREF FillOf(int x, int y, int number) const;
    void DrawCell(CDC* dc, const GannSquareCell& cell, COLORREF fill);
    bool ShowsNumbers() const { return ShowNumbers() != 0 || PricesFit() != 1; }

    int m_nColumns = 9;
    int m_nRows = 9;
    signed char m_nAlgorithm = 0;
    signed char m_nLayout = 0;
    std::array<std::array<int, kMaxCells>, kMaxCells> m_grid{};
    std::vector<std::unique_ptr<GannSquareCell>> m_cells;
    int m_nSelected = -1;
};
