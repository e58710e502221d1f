/*
 * Checks the grid's geometry: where cells lie, which cell a point hits, how far the view scrolls,
 * how rows are split into pages and how widths and heights follow texts and fonts. Most expected
 * numbers come from rows 20 and columns 49 pixels in size, laid out in a window of known size.
 * PagedGrid notes the pages to be drawn and counts the page change calls, while OwnFontGrid lets a
 * font change behind an unchanged pointer. Paged tests switch paging on before they set the row
 * count, and that count includes the header row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CScrollBar.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/grid/GridFixture.h"

namespace gridlayout_test {

// A paged grid that records the pages it is asked to fill.
class PagedGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;

    // A page is noted as "first-last" in table rows, a null one as "none"; the last entry is the
    // page drawn most recently.
    void RedrawPage(const PageEntry* page) override {
        pages.push_back(page ? std::to_string(page->first) + "-" + std::to_string(page->last) : "none");
    }
    void OnPageChanged() override { ++pageChanges; }

    std::vector<std::string> pages;
    int pageChanges = 0;
};

class GridLayoutTest : public gridtest::GridFixture {};

// A grid drawing in one font of its own, which can be made anew in place.
class OwnFontGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;

    // The address stays the same for the life of the grid, even after MakeFont, so a font change
    // can't be told from this pointer.
    CFont* GetFontOverride() const override { return const_cast<CFont*>(&font); }
    void MakeFont(int height) {
        // The old font must go first, because a CFont can take a new handle only when it holds
        // none.
        font.DeleteObject();
        font.CreateFont(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "SimSun");
    }

    CFont font;
};

// The header row's height measured title by title, a two-level title
// twice over.
int MeasuredTitleHeight(CKxGridCtrl& grid, CDC& dc) {
    int tallest = 0;
    bool titled = false;
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        GridItem* item = grid.GetHeaderItem(column);
        // A column without a header item adds nothing and does not count as titled.
        if (item == nullptr) continue;
        titled = true;
        CFont* old = dc.SelectObject(grid.GetCellFont(0, column));
        // DT_CALCRECT with DT_WORDBREAK keeps the width given and moves only the bottom edge, so
        // the box starts at the column's width with no height.
        CRect box(0, 0, grid.GetColumnWidth(column), 0);
        dc.DrawText(item->text, &box, DT_CALCRECT | DT_WORDBREAK);
        // The DC is shared with the caller, so its former font goes back before the next column.
        dc.SelectObject(old);
        const ColumnDef* def = item->GetColumnDef();
        const bool twoLevel = def != nullptr && (def->columnStyle & ColumnDef::kTwoLevelTitle) != 0;
        // With text 12 pixels high a plain title counts 12 and a two-level one 12 * 2 + 4 = 28.
        tallest = std::max(tallest, twoLevel ? box.Height() * 2 + 4 : box.Height());
    }
    // The margin of 4 is added once to the tallest title; with no title at all the height is 0 and
    // not 4.
    return titled ? tallest + 4 : 0;
}

CRect CellRect(const CKxGridCtrl& grid, int row, int column) {
    // Starts with a rectangle no cell has, so a failed lookup also fails the comparison in the
    // caller. EXPECT is used because ASSERT can't leave a function that returns a value.
    CRect rect(-1, -1, -1, -1);
    EXPECT_TRUE(grid.GetCellRect(row, column, rect)) << row << "," << column;
    return rect;
}

TEST_F(GridLayoutTest, CellsLieBehindTheFixedBandsAndHitTestingFindsThem) {
    CKxGridCtrl* grid = MakeGrid(10, 5, 1, 1, 300, 200);
    // Left is 3 * 49 and top 2 * 20; right and bottom end one pixel short of the next cell, at 195
    // and 59.
    EXPECT_EQ(CellRect(*grid, 2, 3), CRect(147, 40, 195, 59));
    EXPECT_EQ(CellRect(*grid, 0, 0), CRect(0, 0, 48, 19));
    CRect rect;
    // Rows run from 0 to 9, so row 10 has no rectangle.
    EXPECT_FALSE(grid->GetCellRect(10, 0, rect));

    EXPECT_EQ(grid->HitTest(CPoint(150, 45), FALSE), (GridCellId{2, 3}));
    // The point lies in the fixed header cell, which is found only when the last argument is TRUE.
    EXPECT_EQ(grid->HitTest(CPoint(10, 10), FALSE), (GridCellId{-1, -1}));
    EXPECT_EQ(grid->HitTest(CPoint(10, 10), TRUE), (GridCellId{0, 0}));
    // Row and column are found apart: left of the grid there is no column, yet y 45 still gives
    // row 2.
    EXPECT_EQ(grid->HitTest(CPoint(-1, 45), TRUE), (GridCellId{2, -1}));
    // Beyond the last column no column; beyond the last row the row count.
    EXPECT_EQ(grid->HitTest(CPoint(250, 45), FALSE), (GridCellId{2, -1}));
    // The ten rows end at y 200, so 205 gives row 10, one past the last.
    EXPECT_EQ(grid->HitTest(CPoint(60, 205), FALSE), (GridCellId{10, 1}));

    EXPECT_TRUE(grid->IsCellVisible(0, 4));
    EXPECT_TRUE(grid->IsCellVisible(9, 1));
    CRect covered;
    // The range leaves out the fixed row and column, while the covered rectangle includes them: 5
    // * 49 = 245 wide and 10 * 20 = 200 high.
    EXPECT_EQ(grid->GetVisibleCellRange(&covered), (GridCellRange{1, 1, 9, 4}));
    EXPECT_EQ(covered, CRect(0, 0, 245, 200));
}

TEST_F(GridLayoutTest, ScrollRangesFollowTheSizes) {
    CKxGridCtrl* grid = MakeGrid(10, 5, 1, 1, 300, 200);
    // All rows fit: nothing to scroll down; the width keeps its maximum.
    EXPECT_EQ(grid->GetVertScrollMax(), 0);
    // The width of the scrolling columns, 245 less the fixed 49, minus one because positions count
    // from 0: 195.
    EXPECT_EQ(grid->GetHorzScrollMax(), 245 - 49 - 1);

    grid->SetRowCount(30);
    // 29 rows scroll below the header, which gives 580 pixels and a maximum of 579.
    EXPECT_EQ(grid->GetVertScrollMax(), 29 * 20 - 1);
    CRect client;
    grid->GetClientRect(&client);
    const int top = grid->GetTopLeftNonFixedCell().row;
    EXPECT_EQ(top, 1);
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // One line is one row of 20 pixels, so row 2 moves up to y 20, right below the header, and row
    // 1 loses its rectangle.
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 20);
    EXPECT_EQ(grid->GetTopLeftNonFixedCell().row, 2);
    EXPECT_EQ(CellRect(*grid, 2, 1).top, 20);
    CRect none;
    EXPECT_FALSE(grid->GetCellRect(1, 1, none));
    EXPECT_FALSE(grid->IsCellVisible(1, 1));
    EXPECT_EQ(grid->HitTest(CPoint(60, 25), FALSE), (GridCellId{2, 1}));

    grid->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    const int bottom = grid->GetScrollPos32(SB_VERT);
    // The end is the height of the scrolling rows less the room below the header; a client height
    // of 180 would give 580 - 160 = 420.
    EXPECT_EQ(bottom, 29 * 20 - (client.bottom - 20));
    grid->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);
}

TEST_F(GridLayoutTest, TheKeyboardsScrollMovesTheFocusWithTheRows) {
    CKxGridCtrl* grid = MakeGrid(30, 2, 1, 0, 300, 200);
    // Its address in lParam sets the keyboard's scroll messages apart from those of the window's
    // own bar, which carry zero there.
    CScrollBar bar;
    grid->SetFocusCell(5, 1);
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(&bar));
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{6, 1}));
    grid->SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(&bar));
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{5, 1}));

    // At the bottom a line down changes neither the view nor the focus.
    grid->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    const int bottom = grid->GetScrollPos32(SB_VERT);
    // Set after the scroll to the bottom, so that the last row has the focus and neither it nor
    // the view has anywhere to go.
    grid->SetFocusCell(29, 1);
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(&bar));
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), bottom);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{29, 1}));
}

TEST_F(GridLayoutTest, TheWheelPostsKeysOrPagesByWholeNotches) {
    CKxGridCtrl* grid = MakeGrid(30, 2, 1, 0, 300, 200);
    // Takes the posted messages of one kind off the queue and returns their codes, so each call
    // sees only what came since the one before.
    auto posted = [&](UINT message) {
        std::vector<WPARAM> codes;
        MSG msg;
        while (PeekMessage(&msg, grid->m_hWnd, message, message, PM_REMOVE)) codes.push_back(msg.wParam);
        return codes;
    };
    // The wheel's delta is in the high word, 120 to a notch; 60 is half a notch and posts nothing.
    grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(posted(WM_KEYDOWN), std::vector<WPARAM>{});
    grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    EXPECT_EQ(posted(WM_KEYDOWN), (std::vector<WPARAM>{VK_UP, VK_UP}));
    grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // One whole notch back gives one Down. The half notch sent at first is not carried over, or it
    // would have cut this one short.
    EXPECT_EQ(posted(WM_KEYDOWN), (std::vector<WPARAM>{VK_DOWN}));
}

TEST_F(GridLayoutTest, PagesHoldTheRowsOfEveryBlock) {
    // Ten rows below the header: R = 10.
    auto* grid = MakeGrid<PagedGrid>(21, 3, 1, 1, 400, 220);
    grid->SetPaged(TRUE);
    grid->SetRowBlocks(2);
    EXPECT_EQ(grid->GetGridFlags() & CKxGridCtrl::kStyleBits, CKxGridCtrl::kNoLines | CKxGridCtrl::kFlatFixedCells);
    ASSERT_TRUE(grid->SetPagedRowCount(96, 45, 0));
    EXPECT_EQ(grid->GetRowsPerBlock(), 10);
    // 95 data rows at 2 * 10 rows a page make five pages, the last one only partly filled.
    EXPECT_EQ(grid->GetPageCount(), 5);
    EXPECT_EQ(grid->GetCurrentPage(), 2);
    EXPECT_EQ(grid->pages, (std::vector<std::string>{"41-60"}));
    // Table row 45 is on the page 41-60, whose index is 2, and is the fifth row there.
    EXPECT_EQ(grid->GetFocusCell(), (GridCellId{5, 1}));
    EXPECT_EQ(grid->GetFocusDataRow(), 45);
    // A page fills the view exactly, so paging leaves the scroll position at 0.
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);

    grid->GoToPage(95, TRUE);
    EXPECT_EQ(grid->pages.back(), "81-95");
    EXPECT_EQ(grid->GetCurrentPage(), 4);

    // Row 15 of the page lies in block 1 at local row 5; a click there on
    // local row 3 gives row 13 in column 1.
    CRect client;
    grid->GetClientRect(&client);
    const int block = client.right / 2;
    // Block 1 starts at half the client width and has the same layout as block 0, so the top is 5
    // * 20 = 100.
    EXPECT_EQ(CellRect(*grid, 15, 1), CRect(block + 49, 100, block + 97, 119));
    // For the row, y 65 is local row 3, and block 1 adds the ten rows of the block before it.
    EXPECT_EQ(grid->HitTest(CPoint(block + 120, 65), FALSE), (GridCellId{13, 1}));
    // The header band is repeated in block 1 and is left out of the hit test there too.
    EXPECT_EQ(grid->HitTest(CPoint(block + 120, 10), FALSE), (GridCellId{-1, -1}));
}

TEST_F(GridLayoutTest, PageKeysWrapAndTheScrollBarStopsAtTheEnds) {
    auto* grid = MakeGrid<PagedGrid>(11, 2, 1, 0, 300, 220);
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(31, -1, 0));
    EXPECT_EQ(grid->GetPageCount(), 3);
    grid->OnScrollKey(VK_END);
    EXPECT_EQ(grid->GetCurrentPage(), 2);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);

    grid->pages.clear();
    grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid->GetCurrentPage(), 2);
    // At the last page the scroll bar's page down does not even draw the page again.
    EXPECT_TRUE(grid->pages.empty());

    grid->OnScrollKey(VK_NEXT);
    // The keys, unlike the scroll bar, go round: from the last page to the first and back.
    EXPECT_EQ(grid->GetCurrentPage(), 0);
    grid->OnScrollKey(VK_PRIOR);
    EXPECT_EQ(grid->GetCurrentPage(), 2);
    grid->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(grid->GetCurrentPage(), 1);
    EXPECT_EQ(grid->pages.back(), "11-20");

    // A burst of page keys tells the table once, 50 ms after the last.
    const int changes = grid->pageChanges;
    grid->OnScrollKey(VK_HOME);
    grid->OnScrollKey(VK_NEXT);
    // One millisecond short of the delay, so even with the queue pumped the call must not have
    // come.
    plat::Clock::Advance(49);
    Pump();
    EXPECT_EQ(grid->pageChanges, changes);
    plat::Clock::Advance(1);
    Pump();
    EXPECT_EQ(grid->pageChanges, changes + 1);
}

// A row appended to a full last page moves that page on by the row when it
// is shown, so it stays full; behind another page it starts a page.
TEST_F(GridLayoutTest, RowsAppendedOneByOneKeepTheLastPageShownFull) {
    // Of the 60 pixels the header takes 20, which leaves room for two rows.
    auto* grid = MakeGrid<PagedGrid>(3, 2, 1, 0, 300, 60);
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(2, -1, 0));
    EXPECT_EQ(grid->GetRowsPerBlock(), 2);
    // The count of 2 stood for the header and one row, so this second data row still fits on the
    // page and no page is added.
    EXPECT_FALSE(grid->AppendPagedRows(1));
    EXPECT_EQ(grid->GetPageCount(), 1);
    EXPECT_TRUE(grid->AppendPagedRows(1));
    EXPECT_EQ(grid->GetPageCount(), 2);
    EXPECT_EQ(grid->GetCurrentPage(), 1);
    // The page ends on the new row 3 and still shows two rows, where a page begun afresh would
    // show row 3 alone.
    EXPECT_EQ(grid->pages.back(), "2-3");
    const PagedGrid::PageEntry* page = grid->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->first, 2);
    grid->OnScrollKey(VK_HOME);
    EXPECT_EQ(grid->GetCurrentPage(), 0);
    const std::string shown = grid->pages.back();
    EXPECT_FALSE(grid->AppendPagedRows(1)) << "the last page fills up first";
    EXPECT_TRUE(grid->AppendPagedRows(1));
    EXPECT_EQ(grid->GetPageCount(), 3);
    EXPECT_EQ(grid->GetCurrentPage(), 0);
    EXPECT_EQ(grid->pages.back(), shown) << "the page shown stays";

    // Without room for a row, and without a window, there are no pages.
    PagedGrid detached(3, 2, 1, 0);
    // Rows per page come from the window's height, so without a window the call fails and no page
    // range exists.
    EXPECT_FALSE(detached.SetPagedRowCount(10, -1, 0));
    EXPECT_EQ(detached.GetCurrentPageRange(), nullptr);
    grid->DeleteAllItems();
    EXPECT_EQ(grid->GetPageCount(), 0);
}

TEST_F(GridLayoutTest, AnAreaLowerThanARowStillHoldsARowPerBlock) {
    auto* grid = MakeGrid<PagedGrid>(3, 2, 1, 0, 300, 30);
    grid->SetPaged(TRUE);
    ASSERT_TRUE(grid->SetPagedRowCount(4, -1, 0));
    // 30 pixels less the header leave 10, half a row. That would round down to no rows, and pages
    // of none could never hold the table, so one is the least.
    EXPECT_EQ(grid->GetRowsPerBlock(), 1);
    // Three data rows at one row a page.
    EXPECT_EQ(grid->GetPageCount(), 3);
}

TEST_F(GridLayoutTest, StretchingSpreadsTheShortfallOverTheColumns) {
    CKxGridCtrl* grid = MakeGrid(2, 3, 1, 0, 300, 200);
    CRect client;
    grid->GetClientRect(&client);
    // Seven pixels more than the client width less 2, the width the columns have to come down to.
    const int total = client.Width() - 2 + 7;
    // The rest of the division goes to column 0, so the three widths add up to the total exactly.
    grid->SetColumnWidth(0, total / 3 + total % 3);
    grid->SetColumnWidth(1, total / 3);
    grid->SetColumnWidth(2, total / 3);
    const std::vector<int> before = {grid->GetColumnWidth(0), grid->GetColumnWidth(1), grid->GetColumnWidth(2)};
    grid->StretchColumns();
    // 7 shared by three columns is 2 each, and the 1 left over comes off the first column.
    EXPECT_EQ((std::vector<int>{before[0] - grid->GetColumnWidth(0), before[1] - grid->GetColumnWidth(1),
                                before[2] - grid->GetColumnWidth(2)}),
              (std::vector<int>{3, 2, 2}));

    CKxGridCtrl empty;
    // With no columns there is nothing to divide by; the call has to return and leave the grid
    // empty.
    empty.StretchColumns();
    EXPECT_EQ(empty.GetColumnCount(), 0);
}

// The width of "0" in the font, as the grid measures it.
int AverageWidth(CKxGridCtrl* grid, CFont* font) {
    CClientDC dc(grid);
    CFont* old = dc.SelectObject(font);
    const int width = dc.GetTextExtent("0").cx;
    // The font leaves the DC before the DC is released at the end of the function.
    dc.SelectObject(old);
    return width;
}

// The header's height follows its titles' texts, widths and font from one
// measure to the next, also when the font is made anew in the same object.
TEST_F(GridLayoutTest, TheHeaderHeightFollowsItsTitlesWidthsAndFont) {
    auto* grid = MakeGrid<OwnFontGrid>(3, 3, 1, 1, 400, 200);
    grid->MakeFont(12);
    // The header cells get the addresses of these items, so a text changed here reaches the grid
    // without another call to it.
    GridItem price(10049);
    GridItem volume(10051);
    price.text = "现价";
    volume.text = "成交量";
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&volume));
    grid->SetColumnWidth(1, 80);
    grid->SetColumnWidth(2, 80);
    CClientDC dc(grid);
    // Each step compares the grid's answer with a fresh measurement; the trace names the step in a
    // failure.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(grid->GetRowTextHeight(0, &dc), MeasuredTitleHeight(*grid, dc));
    };
    check("first");
    const int first = grid->GetRowTextHeight(0, &dc);
    volume.text = "成交量成交量成交量成交量成交量";
    check("a title too long for its width");
    EXPECT_GT(grid->GetRowTextHeight(0, &dc), first);
    volume.text = "成交量";
    grid->SetColumnWidth(1, 14);
    check("a column too narrow for its title");
    EXPECT_GT(grid->GetRowTextHeight(0, &dc), first);
    grid->SetColumnWidth(1, 80);
    check("the widths back");
    // The height must come back exactly, so nothing of the wider or narrower state may linger.
    EXPECT_EQ(grid->GetRowTextHeight(0, &dc), first);
    grid->MakeFont(24);
    check("a taller font in the same object");
    EXPECT_GT(grid->GetRowTextHeight(0, &dc), first);
    // Clearing both pointers takes the titles away, and the measured height drops to 0.
    grid->SetItemData(0, 1, 0);
    grid->SetItemData(0, 2, 0);
    check("no titles");
}

TEST_F(GridLayoutTest, WidthsFitTheTextsAndGoBackToTheDefinitionsInCharacters) {
    // Titles and widths are looked up in this table by the item's number, so it has to be filled
    // first.
    BuildColumnDefTable();
    CKxGridCtrl* grid = MakeGrid(3, 3, 1, 1, 400, 200);
    grid->SetItemText(1, 2, "1");
    grid->SetItemText(2, 2, "一二三四五六");
    ASSERT_TRUE(grid->FitColumnToText(2, TRUE));
    const int fitted = grid->GetColumnWidth(2);
    grid->SetItemText(2, 2, "一二");
    ASSERT_TRUE(grid->FitColumnToText(2, TRUE));
    // Fitting also makes a column narrower when its longest text has become shorter.
    EXPECT_LT(grid->GetColumnWidth(2), fitted);
    // Columns end at 2 and rows start at 0; out of range the calls return false.
    EXPECT_FALSE(grid->FitColumnToText(3, TRUE));
    EXPECT_FALSE(grid->FitRowToText(-1, TRUE));

    // Without titles the header keeps its height; a titled column stores
    // its width in characters and fits the header to the titles.
    grid->SetColumnWidth(2, 80);
    EXPECT_EQ(grid->GetRowHeight(0), 20);
    GridItem price(10049);
    price.text = "现价";
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    const int body = AverageWidth(grid, grid->GetFixedFont(2));
    // One pixel over three characters must round up: with a character of 6 pixels, 19 pixels
    // become 4 characters.
    grid->SetColumnWidth(1, 3 * body + 1);
    // The width is stored in the shared definition and not just in this grid.
    EXPECT_EQ(FindColumnDef(10049)->width, 4);
    EXPECT_GT(grid->GetRowHeight(0), 4);

    // From the definitions: characters of the column's font, 7 without one.
    GridItem wide(11069);
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&wide));
    grid->SetItemData(0, 1, 0);
    grid->SizeColumnsFromDefs();
    EXPECT_EQ(grid->GetColumnWidth(2), 11 * body);
    EXPECT_EQ(grid->GetColumnWidth(1), 7 * AverageWidth(grid, grid->GetFixedFont(1)));
}

TEST_F(GridLayoutTest, APriceTextIsHitOnlyWhereItIsDrawn) {
    BuildColumnDefTable();
    CKxGridCtrl* grid = MakeGrid(3, 3, 1, 1, 400, 200);
    GridItem price(10049);
    GridItem volume(10051);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&volume));
    grid->SetColumnWidth(1, 200);
    grid->SetItemText(1, 1, "12.50");
    // The text for an empty value stands in the price column but must not count as a price.
    grid->SetItemText(2, 1, GetEmptyValueText());
    grid->SetItemText(1, 2, "300");
    const CRect cell = CellRect(*grid, 1, 1);
    GridCellId hit;
    // The text is drawn at the right of the 200 pixel column, so a point 3 pixels from the right
    // edge is on it and one 3 pixels from the left edge is not.
    EXPECT_TRUE(grid->HitPriceText(CPoint(cell.right - 3, cell.top + 5), hit));
    EXPECT_EQ(hit, (GridCellId{1, 1}));
    EXPECT_FALSE(grid->HitPriceText(CPoint(cell.left + 3, cell.top + 5), hit));
    // 25 pixels below the top of row 1 is row 2, which holds the empty value.
    EXPECT_FALSE(grid->HitPriceText(CPoint(cell.right - 3, cell.top + 25), hit));
    const CRect other = CellRect(*grid, 1, 2);
    // Column 2 does hold a text at this place, but its item is not a price.
    EXPECT_FALSE(grid->HitPriceText(CPoint(other.right - 3, other.top + 5), hit));
}

}  // namespace gridlayout_test
