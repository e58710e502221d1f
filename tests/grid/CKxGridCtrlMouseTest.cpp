/*
 * Plays mouse presses, moves and drags on a grid and checks what they change: capture, mouse mode,
 * sizes, column order, selection and help tips. Most of the input goes through the fixture's
 * helpers or the backend, while SendClick sends the button messages straight to the grid, with key
 * flags of its own. MouseGrid turns the header and column callbacks into lines of text, so a test
 * can compare what was reported and in which order. Points are client coordinates, and they follow
 * from rows 20 and columns 49 pixels in size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "grid/CKxGridCtrl.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "tests/grid/GridFixture.h"

namespace gridmouse_test {

// A grid that records the header clicks, column moves and edits it gets.
class MouseGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    // The text holds the column and the order only, as in "header 2 -1"; the row is left out.
    void OnHeaderClick(GridCellId cell, int order) override {
        calls.push_back("header " + std::to_string(cell.column) + " " + std::to_string(order));
    }
    void OnColumnMoved() override { calls.push_back("moved"); }
    std::vector<std::string> calls;
};

class GridMouseTest : public gridtest::GridFixture {
protected:
    // 10 rows and 5 columns, one fixed of each, 20 by 49 pixels; its header
    // texts name the columns.
    MouseGrid* MakeMouseGrid() {
        auto* grid = MakeGrid<MouseGrid>(10, 5, 1, 1, 300, 200);
        // With single digits as titles the column order can be read as one string, "01234" at the
        // start.
        for (int column = 0; column < 5; ++column) grid->SetItemText(0, column, std::to_string(column).c_str());
        return grid;
    }
    static std::string HeaderTexts(const CKxGridCtrl& grid) {
        std::string texts;
        for (int column = 0; column < grid.GetColumnCount(); ++column) texts += grid.GetItemText(0, column).GetString();
        return texts;
    }
    // Highlight and selection are separate bits of a cell's state, both read here from column 2:
    // several rows can be selected while one is highlighted.
    static std::vector<int> HighlightedRows(const CKxGridCtrl& grid) {
        std::vector<int> rows;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetItemState(row, 2) & GridCell::kRowHighlighted) rows.push_back(row);
        }
        return rows;
    }
    static std::vector<int> SelectedRows(const CKxGridCtrl& grid) {
        std::vector<int> rows;
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetItemState(row, 2) & GridCell::kSelected) rows.push_back(row);
        }
        return rows;
    }
    // The backend takes screen positions; the point is a copy, so the caller's stays as it was.
    static POINT ToScreenPoint(CWnd* wnd, POINT point) {
        ::ClientToScreen(wnd->m_hWnd, &point);
        return point;
    }
    void SendClick(CKxGridCtrl* grid, POINT point, UINT keys) {
        // The flags travel in wParam. The button's own flag is set only for the press, since at
        // the release it is no longer down.
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
        grid->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
    }
};

TEST_F(GridMouseTest, APressOnTheFocusCellAtTheEdgeOfThePageStartsTheDragScroll) {
    MouseGrid* grid = MakeMouseGrid();
    // Rows 1-8 and columns 1-4 show; (4, 2) lies strictly inside.
    grid->SetFocusCell(4, 2);
    Press(grid->m_hWnd, {120, 90});
    // This press is inside cell (4, 2), away from the edges, so it is only remembered as a press
    // on the focus cell.
    EXPECT_NE(GetCapture(), grid->m_hWnd);
    EXPECT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseFocusPressed);
    Release(grid->m_hWnd, {120, 90});

    grid->SetFocusCell(1, 2);
    // y 30 is in row 1, the first row below the header, so this press has to capture the mouse
    // until the release.
    Press(grid->m_hWnd, {120, 30});
    EXPECT_EQ(GetCapture(), grid->m_hWnd);
    Release(grid->m_hWnd, {120, 30});
    EXPECT_NE(GetCapture(), grid->m_hWnd);
    EXPECT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseIdle);
}

TEST_F(GridMouseTest, DraggingAHeaderDividerResizesTheColumnOnItsLeft) {
    MouseGrid* grid = MakeMouseGrid();
    // Column 0 has no divider on its left.
    Move(grid->m_hWnd, {1, 10});
    EXPECT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseIdle);
    // Two pixels right of the border between columns 1 and 2 (x 98).
    Move(grid->m_hWnd, {100, 10});
    EXPECT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseOverColumnDivider);
    Drag(grid->m_hWnd, {100, 10}, {130, 10});
    // The new width runs from the column's left edge at 49 to the pointer at 130, which is 81.
    EXPECT_EQ(grid->GetColumnWidth(1), 81);
    // The column on the right keeps its width and is pushed along.
    EXPECT_EQ(grid->GetColumnWidth(2), 49);
    EXPECT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseIdle);
}

TEST_F(GridMouseTest, DraggingARowDividerSetsTheRowHeightsAndStoresThem) {
    MouseGrid* grid = MakeMouseGrid();
    grid->ModifyGridFlags(CKxGridCtrl::kResizeRows, FALSE);
    // Just below the border above row 2 (y 40): the divider of row 1.
    Move(grid->m_hWnd, {10, 41});
    ASSERT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseOverRowDivider);
    Drag(grid->m_hWnd, {10, 41}, {10, 50});
    // Row 1 starts at y 20, so a pointer at 50 makes it 30 high, and all the data rows take the
    // same height.
    for (int row = 1; row < 10; ++row) EXPECT_EQ(grid->GetRowHeight(row), 30) << row;
    EXPECT_EQ(profile_->GetProfileInt("system", "表格行高度", 0), 30u);

    // The header row has a key of its own; no height goes below 20.
    Move(grid->m_hWnd, {10, 18});
    ASSERT_EQ(grid->GetMouseMode(), CKxGridCtrl::kMouseOverRowDivider);
    // The header starts at y 0, so the pointer's 35 is its height; the data rows keep their 30.
    Drag(grid->m_hWnd, {10, 18}, {10, 35});
    EXPECT_EQ(grid->GetRowHeight(0), 35);
    EXPECT_EQ(grid->GetRowHeight(1), 30);
    EXPECT_EQ(profile_->GetProfileInt("system", "表格头高度", 0), 35u);
    // The header's border has moved to y 35, so the divider is now picked up there.
    Move(grid->m_hWnd, {10, 33});
    Drag(grid->m_hWnd, {10, 33}, {10, 6});
    // The pointer asks for a height of 6, which is raised to the limit before it is set and
    // stored.
    EXPECT_EQ(grid->GetRowHeight(0), 20);
    EXPECT_EQ(profile_->GetProfileInt("system", "表格头高度", 0), 20u);
}

TEST_F(GridMouseTest, AHeaderClickSortsAndAHeaderDragMovesTheColumn) {
    MouseGrid* grid = MakeMouseGrid();
    Click(grid->m_hWnd, {120, 10});
    EXPECT_EQ(grid->calls, std::vector<std::string>{"header 2 -1"});
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{1, 2})) << "a header click puts the focus on the first data row";

    // Column 2 (98-146) dragged until its image starts near column 4's
    // left border (196): it goes before column 4. (Presses away from the
    // last one, which would make double clicks.)
    grid->calls.clear();
    // The column is gripped 7 pixels from its left edge, so at x 205 its image starts at 198, two
    // pixels from the border at 196.
    Drag(grid->m_hWnd, {105, 10}, {205, 12});
    EXPECT_EQ(HeaderTexts(*grid), "01324");
    // The drag ends with a release over the header, yet no header click is reported.
    EXPECT_EQ(grid->calls, std::vector<std::string>{"moved"});

    // Escape ends the drag: nothing moves and nothing sorts.
    grid->calls.clear();
    // Sent step by step, because Escape has to come between the move and the release.
    backend_->MouseDown(ToScreenPoint(grid, {130, 10}));
    backend_->MouseMove(ToScreenPoint(grid, {230, 12}));
    backend_->PressKey(VK_ESCAPE);
    backend_->MouseUp(ToScreenPoint(grid, {230, 12}));
    Pump();
    EXPECT_EQ(HeaderTexts(*grid), "01324");
    EXPECT_TRUE(grid->calls.empty());
}

TEST_F(GridMouseTest, AColumnMoveKeepsTheSortOnItsColumnAndRefusesNoOps) {
    struct Case {
        int from;
        int to;
        int sortColumn;
        const char* texts;
        int sortAfter;
    };
    // A column goes in before the target: moving 1 to 4 gives 02314, which puts column 1 at index
    // 3 and column 2 at index 1, and the sort index follows. Before itself or before its right
    // neighbour it would not move, and the fixed column 0 stays.
    const Case cases[] = {
        {1, 4, 1, "02314", 3}, {4, 1, 4, "04123", 1}, {1, 4, 2, "02314", 1},
        {4, 1, 2, "04123", 3}, {2, 2, 2, "01234", 2}, {2, 3, 2, "01234", 2},
        {0, 3, 2, "01234", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A new grid for each case, so that the order starts from 01234 again.
        MouseGrid* grid = MakeMouseGrid();
        grid->SetSortColumn(c.sortColumn);
        // Whether a move is expected follows from the texts: an unchanged order must come with a
        // return value of 0.
        const bool moves = std::string(c.texts) != "01234";
        EXPECT_EQ(grid->MoveColumn(c.from, c.to), moves ? 1 : 0);
        EXPECT_EQ(HeaderTexts(*grid), c.texts);
        EXPECT_EQ(grid->GetSortColumn(), c.sortAfter);
    }
}

TEST_F(GridMouseTest, CtrlClicksKeepEarlierRowsSelectedAndAPlainClickLeavesOneRow) {
    MouseGrid* grid = MakeMouseGrid();
    SendClick(grid, {120, 50}, 0);
    // y 50 is in row 2 and y 90 in row 4. With Ctrl the second click adds its row to the
    // selection, but takes the highlight for itself.
    SendClick(grid, {120, 90}, MK_CONTROL);
    EXPECT_EQ(SelectedRows(*grid), (std::vector<int>{2, 4}));
    EXPECT_EQ(HighlightedRows(*grid), std::vector<int>{4});
    SendClick(grid, {120, 110}, 0);
    EXPECT_EQ(SelectedRows(*grid), std::vector<int>{5});
    EXPECT_EQ(HighlightedRows(*grid), std::vector<int>{5});
}

TEST_F(GridMouseTest, HelpModeAnswersALeftClickWithTheHelpTipAndARightClickWithout) {
    // Static, because the callback is a plain function pointer and its lambda can't capture a
    // local; it is emptied below in case the test runs more than once.
    static std::vector<std::string> tips;
    static const DataTipHost host{
        [](POINT, const CString& title, const CString&, int, HWND, bool hide) {
            if (!hide) tips.push_back(title.GetString());
        },
        nullptr};
    tips.clear();
    // The services are shared by the whole program, so the pointer is set back to null at the end
    // and no later test calls this host.
    GetFoundationServices().dataTipHost = &host;
    MouseGrid* grid = MakeMouseGrid();
    grid->SetTitle("行情表");
    for (const int button : {VK_LBUTTON, VK_RBUTTON}) {
        // Set anew for each button, since a click ends help mode by clearing the flag.
        GetPublicData()->SetChartFlags(chartflag::kContextHelp, 0);
        Click(grid->m_hWnd, {120, 50}, button);
        EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kContextHelp, 0u) << button;
        // A default GridCellId means that the press at row 2 has not moved the focus there.
        EXPECT_EQ(grid->GetFocusCell(), GridCellId()) << "help clicks do not act";
    }
    EXPECT_EQ(tips, std::vector<std::string>{"行情表"});
    GetFoundationServices().dataTipHost = nullptr;
}

}  // namespace gridmouse_test
