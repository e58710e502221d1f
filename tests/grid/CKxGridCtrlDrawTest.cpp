/*
 * Tests how the grid control draws, mostly by drawing single cells into a recording device context
 * and reading back the texts, fonts, colours and fills it noted. Later tests go through whole
 * blocks, row highlighting and the window's own paint. A body cell is drawn by the column item
 * whose address the header row keeps as item data, so these items live on the test's stack for as
 * long as the grid draws with them. Colours, column styles and the self-select codes are shared
 * data outside the grid; the fixture puts back the colours and empties the code set after a test.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "comm/SelfBlockCodeSet.h"
#include "foundation/CPublicData.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridFlash.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/grid/GridFixture.h"

namespace griddraw_test {

using plat::DrawOp;
using plat::DrawRecord;

// Colour items given colours of their own for one test.
class GridDrawTest : public gridtest::GridFixture {
protected:
    // The colour items and the code set outlive the test, so they are restored before the base
    // fixture clears up.
    void TearDown() override {
        for (const auto& [id, colour] : saved_) GetPublicData()->GetColorItem(id)->colour = colour;
        SelfBlockCodeSet().clear();
        GridFixture::TearDown();
    }
    void SetColour(int id, COLORREF colour) {
        ColorItem* item = GetPublicData()->GetColorItem(id);
        // Keeps the colour found at the first change of an item; try_emplace ignores later ones,
        // so setting a colour twice still restores the original.
        saved_.try_emplace(id, item->colour);
        item->colour = colour;
    }
    static COLORREF Colour(int id) { return GetPublicData()->GetColorItem(id)->GetColor(); }
    static std::vector<DrawRecord> Texts(const plat::RecordingDC& dc) { return dc.RecordsOf(DrawOp::Text); }
    static std::vector<std::string> TextsOf(const plat::RecordingDC& dc) {
        std::vector<std::string> texts;
        for (const DrawRecord& record : Texts(dc)) texts.push_back(record.text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::map<int, COLORREF> saved_;
};

// A grid with both grid lines.
class LinedGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    unsigned LoadCellStyle() override { return kBothLines; }
};

// Colour item 9 is for plus, 10 for minus and 11 for zero. With style 0x100 the first character
// goes when it is a sign or a blank: "+0.25" becomes "0.25" and " 0.00" becomes "0.00", while the
// colour still follows the original text.
TEST_F(GridDrawTest, BodyValuesTakeTheColourOfTheirSignAndLoseTheSignByTheColumnStyle) {
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem price(10049);
    // The item data of the header cell in row 0 decides the field for the whole column.
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    struct Case {
        const char* text;
        int colourItem;
        const char* stripped;
    };
    const Case cases[] = {{"+0.25", 9, "0.25"}, {"-1.02", 10, "1.02"}, {"0.00", 11, "0.00"}, {" 0.00", 11, "0.00"}};
    for (const int style : {0, 0x100}) {
        // The style belongs to the shared column definition, which the drawing looks up by the
        // item's field, so no call to the grid is needed.
        FindColumnDef(10049)->columnStyle = style;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(style));
            grid->SetItemText(1, 1, c.text);
            plat::RecordingDC dc(100, 30);
            ASSERT_EQ(grid->DrawCell(&dc, 1, 1, CRect(0, 0, 48, 19), TRUE, CKxGridCtrl::kCellPlain), 1);
            const auto texts = Texts(dc);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, style ? c.stripped : c.text);
            EXPECT_EQ(texts[0].color, Colour(c.colourItem));
        }
    }
}

TEST_F(GridDrawTest, AnEmptyCellFillsItsBackgroundAndShowsASpace) {
    SetColour(4, 0x123456);
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem price(10049);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    plat::RecordingDC dc(100, 30);
    ASSERT_EQ(grid->DrawCell(&dc, 1, 1, CRect(0, 0, 48, 19), TRUE, CKxGridCtrl::kCellPlain), 1);
    // An empty text is still drawn, as one blank, and the background fill takes colour item 4.
    EXPECT_EQ(TextsOf(dc), std::vector<std::string>{" "});
    EXPECT_EQ(dc.GetPixel(10, 10), 0x123456u);

    // Without its column item a body cell is not drawn at all.
    grid->SetItemData(0, 1, 0);
    EXPECT_EQ(grid->DrawCell(&dc, 1, 1, CRect(0, 0, 48, 19), TRUE, CKxGridCtrl::kCellPlain), 0);
}

// A closed pair of tags makes the second piece small. Without the closing tag the text is still
// split and the tag left out, but the piece keeps the normal font.
TEST_F(GridDrawTest, SubscriptsAreDrawnTwoThirdsHighAThirdBelowTheTop) {
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem change(10057);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&change));
    struct Case {
        const char* title;
        std::vector<std::string> pieces;
        bool small;
    };
    const Case cases[] = {{"涨幅<sub>%</sub>", {"涨幅", "%"}, true}, {"ab<sub>cd", {"ab", "cd"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The grid holds the item's address, so the new title shows without setting the item data
        // again.
        change.text = c.title;
        plat::RecordingDC dc(100, 40);
        ASSERT_EQ(grid->DrawFixedCell(&dc, 0, 1, CRect(0, 0, 59, 26), TRUE, CKxGridCtrl::kCellPlain), 1);
        const auto texts = Texts(dc);
        ASSERT_EQ(TextsOf(dc), c.pieces);
        const LONG normal = texts[0].font.lfHeight;
        EXPECT_EQ(texts[1].font.lfHeight, c.small ? normal * 2 / 3 : normal);
        if (c.small) {
            // Nine is a third of 27, the height of the rectangle with rows 0 and 26 both counted.
            EXPECT_EQ(texts[1].rect.top, 9);
        }
        EXPECT_GT(texts[1].rect.left, texts[0].rect.left);
    }
}

// A code found in the self-select set takes colour item 125 and another one 126. The two test
// colours differ so that a mix-up shows.
TEST_F(GridDrawTest, FixedColumnCodesOfTheSelfSelectBlockTakeTheHeaderColour) {
    SetColour(125, 0x010101);
    SetColour(126, 0x020202);
    CKxGridCtrl* grid = MakeGrid(3, 2, 1, 1);
    grid->SetItemText(1, 0, "600000");
    grid->SetItemText(2, 0, "600001");
    SelfBlockCodeSet().insert("600000");
    for (const auto& [row, colour] : {std::pair{1, 0x010101u}, std::pair{2, 0x020202u}}) {
        plat::RecordingDC dc(100, 30);
        ASSERT_EQ(grid->DrawFixedCell(&dc, row, 0, CRect(0, 0, 48, 19), TRUE, CKxGridCtrl::kCellPlain), 1);
        ASSERT_EQ(Texts(dc).size(), 1u);
        EXPECT_EQ(Texts(dc)[0].color, colour) << row;
    }
}

// Goes through DrawGrid in three steps: without column items just the fixed column appears, with
// them the body does too, and with two blocks the column crossing a block edge loses its text.
TEST_F(GridDrawTest, ABlockDrawsOnlyBodyCellsWithColumnItemsAndCutsTheLastColumnAtItsEdge) {
    CKxGridCtrl* grid = MakeGrid(3, 3, 1, 1, 300, 200);
    grid->SetItemText(1, 0, "code");
    grid->SetItemText(1, 1, "one");
    grid->SetItemText(1, 2, "two");
    {
        plat::RecordingDC dc(300, 200);
        grid->DrawGrid(&dc, 0, 0);
        const auto texts = TextsOf(dc);
        EXPECT_TRUE(Has(texts, "code"));
        EXPECT_FALSE(Has(texts, "one"));
    }
    GridItem first(10049);
    GridItem second(10050);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&first));
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&second));
    {
        plat::RecordingDC dc(300, 200);
        grid->DrawGrid(&dc, 0, 0);
        const auto texts = TextsOf(dc);
        EXPECT_TRUE(Has(texts, "one"));
        EXPECT_TRUE(Has(texts, "two"));
    }
    // Two blocks of 150 pixels: the third column (98 to 177) crosses the
    // first block's edge and keeps only its background.
    grid->SetRowBlocks(2);
    // Two columns of 49 put the third at 98, and 98 + 80 - 1 = 177 is past 149, the last pixel of
    // the first block.
    grid->SetColumnWidth(2, 80);
    plat::RecordingDC dc(300, 200);
    grid->DrawGrid(&dc, 0, 0);
    const auto texts = TextsOf(dc);
    EXPECT_TRUE(Has(texts, "one"));
    EXPECT_FALSE(Has(texts, "two"));
}

TEST_F(GridDrawTest, PrintingDrawsWhiteValuesBlackWithoutBackgrounds) {
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem price(10049);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    grid->SetItemText(1, 1, "0.00");
    // The value must be white on the screen, or the black text below would not show that printing
    // changed it.
    ASSERT_EQ(Colour(11), 0xFFFFFFu);
    plat::RecordingDC dc(100, 30);
    dc.m_bPrinting = TRUE;
    ASSERT_EQ(grid->DrawCell(&dc, 1, 1, CRect(0, 0, 48, 19), TRUE, CKxGridCtrl::kCellPlain), 1);
    ASSERT_EQ(Texts(dc).size(), 1u);
    EXPECT_EQ(Texts(dc)[0].color, 0u);
    EXPECT_TRUE(dc.RecordsOf(DrawOp::SolidRect).empty());
}

// The header is filled with colour item 96 and the arrow is drawn as a filled region, which the 80
// wide cell has room for and the 30 wide one has not.
TEST_F(GridDrawTest, TheSortHeaderIsFilledAndShowsItsArrowOnlyWithRoomForIt) {
    SetColour(96, 0x00C000);
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem price(10049);
    price.text = "现价";
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&price));
    grid->SetSortColumn(1);
    grid->SetSortOrder(1);
    for (const auto& [width, arrow] : {std::pair{80, true}, std::pair{30, false}}) {
        SCOPED_TRACE(width);
        plat::RecordingDC dc(100, 30);
        ASSERT_EQ(grid->DrawFixedCell(&dc, 0, 1, CRect(0, 0, width - 1, 19), TRUE, CKxGridCtrl::kCellPlain), 1);
        EXPECT_EQ(dc.GetPixel(2, 2), 0x00C000u);
        EXPECT_EQ(dc.RecordsOf(DrawOp::FillRegion).size(), arrow ? 1u : 0u);
        ASSERT_EQ(Texts(dc).size(), 1u);
        // The text takes the inverse of the fill: 0xFFFFFF - 0x00C000 = 0xFF3FFF.
        EXPECT_EQ(Texts(dc)[0].color, 0xFF3FFFu);
    }
}

// The value 5 gets a bar on the scale 0 to 10. The scale 5 to 5 has no extent to measure against,
// and on 0 to 4 the value lies beyond the end. The cell content counts as drawn in all three
// cases.
TEST_F(GridDrawTest, AValueBarIsDrawnOnlyForAValueWithinAScaleOfSomeSize) {
    CKxGridCtrl* grid = MakeGrid(2, 2, 1, 1);
    GridItem volume(10051);
    FindColumnDef(10051)->columnStyle = 0x2000000;
    GridItem item;
    item.text = "+5.00";
    for (const auto& [maximum, minimum, bar] : {std::tuple{10.0F, 0.0F, true}, std::tuple{5.0F, 5.0F, false},
                                                std::tuple{4.0F, 0.0F, false}}) {
        SCOPED_TRACE(std::to_string(maximum) + " " + std::to_string(minimum));
        plat::RecordingDC dc(120, 30);
        EXPECT_EQ(grid->DrawCellContent(&dc, 1, 1, CRect(0, 0, 99, 19), FALSE, CKxGridCtrl::kCellPlain, &volume,
                                        nullptr, nullptr, nullptr, item, maximum, minimum),
                  1);
        EXPECT_EQ(!dc.RecordsOf(DrawOp::Line).empty(), bar);
    }
}

// With a null device context DrawRows changes the cell states and the selection without painting.
// Whole rows are selected, so the range runs from column 0 to 2.
TEST_F(GridDrawTest, HighlightedRowsJoinTheSelectionAndCtrlKeepsThemThere) {
    CKxGridCtrl* grid = MakeGrid(4, 3, 1, 1);
    grid->DrawRows(nullptr, 0, 1, TRUE, 0);
    EXPECT_EQ(grid->GetItemState(0, 1), 0) << "header rows are never highlighted";
    EXPECT_EQ(grid->GetItemState(1, 2), GridCell::kSelected | GridCell::kRowHighlighted);
    EXPECT_EQ(grid->GetSelectedCellRange(), (GridCellRange{1, 0, 1, 2}));

    grid->DrawRows(nullptr, 2, 2, TRUE, 0);
    // With Ctrl held, row 1 loses its highlight but stays selected, so the range still covers rows
    // 1 and 2.
    grid->DrawRows(nullptr, 1, 1, FALSE, MK_CONTROL);
    EXPECT_EQ(grid->GetItemState(1, 2), GridCell::kSelected);
    EXPECT_EQ(grid->GetSelectedCellRange(), (GridCellRange{1, 0, 2, 2}));

    grid->DrawRows(nullptr, 1, 2, FALSE, 0);
    EXPECT_EQ(grid->GetItemState(2, 1), 0);
    // The empty range: the minimum stands at the row and column counts, 4 and 3, and the maximum
    // at -1, so no cell lies inside.
    EXPECT_EQ(grid->GetSelectedCellRange(), (GridCellRange{4, 3, -1, -1}));
}

TEST_F(GridDrawTest, ThePaintFillsHighlightedRowsAndKeepsTheGridLines) {
    SetColour(4, 0x101010);
    SetColour(89, 0x00AA00);
    SetColour(78, 0x0000C0);
    SetColour(79, 0xC00000);
    auto* grid = MakeGrid<LinedGrid>(4, 3, 1, 1, 300, 200);
    GridItem first(10049);
    GridItem second(10050);
    grid->SetItemData(0, 1, reinterpret_cast<LPARAM>(&first));
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&second));
    // Just sets the state; the fill appears in the window paint recorded next.
    grid->DrawRows(nullptr, 2, 2, TRUE, 0);
    const auto dc = PaintRecorded(grid->m_hWnd);
    // Rows are 20 high from 0, columns 49 wide: row 2 spans y 40-59, its
    // lines at y 59 and x 97; row 1 (20-39) is not highlighted.
    EXPECT_EQ(dc->GetPixel(60, 45), 0x00AA00u);
    EXPECT_EQ(dc->GetPixel(60, 25), 0x101010u);
    // The horizontal line, colour item 78, is kept on top of the highlight, as is the vertical
    // one, item 79, in the next check.
    EXPECT_EQ(dc->GetPixel(60, 59), 0x0000C0u);
    EXPECT_EQ(dc->GetPixel(97, 45), 0xC00000u);
    // This point is beyond the cells, which end at 147 across and 80 down, and shows the plain
    // background.
    EXPECT_EQ(dc->GetPixel(200, 150), 0x101010u);
}

}  // namespace griddraw_test
