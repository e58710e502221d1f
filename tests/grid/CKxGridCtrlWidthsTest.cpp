/*
 * Checks the grid's column widths, drawn text widths and row heights against sizes measured at run
 * time with GetTextExtent, so the expected numbers follow whatever fonts are installed. Column
 * tests reach a column either by field, through the overridden lookup, or by number. Tests that
 * change a column style or the big font mode put it back before they end.
 */
#include <gtest/gtest.h>

#include "comm/FieldIds.h"
#include "grid/CKxGridCtrl.h"
#include "grid/ColumnDef.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CFont.h"
#include "tests/grid/GridFixture.h"

namespace gridwidths_test {

// A grid whose column 2 shows the price field.
class FieldGrid : public CKxGridCtrl {
public:
    using CKxGridCtrl::CKxGridCtrl;
    // The index and the item are answered separately: the open field gives column 1 with a null
    // item, and an unknown field gives -1 with null.
    GridItem* FindColumnItem(WORD fieldId, int& index) const override {
        index = fieldId == kFieldPrice ? 2 : fieldId == kFieldOpen ? 1 : -1;
        return fieldId == kFieldPrice ? item : nullptr;
    }
    GridItem* item = nullptr;
};

class GridWidthsTest : public gridtest::GridFixture {
protected:
    int ZeroWidth(CKxGridCtrl& grid, int kind) {
        CClientDC dc(&grid);
        CFont* previous = dc.SelectObject(grid.GetFixedFont(kind));
        const int width = dc.GetTextExtent("0").cx;
        dc.SelectObject(previous);
        return width;
    }
};

TEST_F(GridWidthsTest, ColumnsTakeTheirDefinitionsCharactersInTheirFont) {
    FieldGrid* grid = MakeGrid<FieldGrid>(3, 3, 1, 1);
    GridItem item(kFieldPrice);
    grid->item = &item;
    // The cell keeps the item's bare address, so the local item has to outlive the grid's use of
    // it.
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&item));
    const int body = item.GetDefWidth() * ZeroWidth(*grid, 2);

    grid->SetColumnWidthByField(kFieldPrice);
    EXPECT_EQ(grid->GetColumnWidth(2), body);
    // The same item sized by column number comes out one pixel wider than by field.
    grid->SetColumnWidthFromDef(2);
    EXPECT_EQ(grid->GetColumnWidth(2), body + 1);
    // A column without an item: seven characters of the fixed-column font.
    grid->SetColumnWidthByField(kFieldOpen);
    EXPECT_EQ(grid->GetColumnWidth(1), 7 * ZeroWidth(*grid, 1));
    // Column 0 gets a known width first, so a write to a wrong column for the missing field would
    // show.
    grid->SetColumnWidth(0, 33);
    grid->SetColumnWidthByField(kFieldChange);  // no column
    EXPECT_EQ(grid->GetColumnWidth(0), 33);
}

// Body cells show a value's sign by colour or by a mark where the column's
// style asks, and drop the character; the mark takes room beside the text.
TEST_F(GridWidthsTest, AValuesDrawnWidthFollowsTheColumnsSignStyle) {
    FieldGrid* grid = MakeGrid<FieldGrid>(3, 3, 1, 1);
    GridItem item(kFieldPrice);
    grid->SetItemData(0, 2, reinterpret_cast<LPARAM>(&item));
    ColumnDef* def = item.GetColumnDef();
    ASSERT_NE(def, nullptr);
    const int saved = def->columnStyle;
    CClientDC dc(grid);
    const int whole = dc.GetTextExtent("+12.33").cx;
    const int bare = dc.GetTextExtent("12.33").cx;
    // kPlusMinus keeps the character even beside kUnderline; arrows need the width of "12.33" plus
    // 10 pixels.
    const struct {
        int style;
        int width;
    } cases[] = {{0, whole},
                 {ColumnDef::kPlusMinus, whole},
                 {ColumnDef::kUnderline | ColumnDef::kPlusMinus, whole},
                 {ColumnDef::kUnderline, bare},
                 {ColumnDef::kAutoSign, bare},
                 {ColumnDef::kArrows, bare + 10}};
    for (const auto& c : cases) {
        def->columnStyle = c.style;
        EXPECT_EQ(grid->GetDrawnTextWidth(2, "+12.33", &dc), c.width) << c.style;
    }
    def->columnStyle = saved;
}

TEST_F(GridWidthsTest, TheBigFontSwitchSizesEveryRowAndIsStored) {
    CKxGridCtrl* grid = MakeGrid(4, 2, 1, 0);
    const unsigned before = grid->GetGridFlags() & CKxGridCtrl::kBigFont;
    grid->ToggleBigFont();
    EXPECT_NE(grid->GetGridFlags() & CKxGridCtrl::kBigFont, before);
    EXPECT_EQ(CKxGridCtrl::IsBigFontMode(0), grid->GetGridFlags() & CKxGridCtrl::kBigFont);
    CClientDC dc(grid);
    CFont* previous = dc.SelectObject(grid->GetFixedFont(2));
    // Measured after the switch, because the row height must match the font now in use.
    const int height = dc.GetTextExtent("A").cy + 4;
    dc.SelectObject(previous);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(grid->GetRowHeight(row), height) << row;
    // The mode is also read without a grid, so a second toggle restores it for later tests.
    grid->ToggleBigFont();
    EXPECT_EQ(grid->GetGridFlags() & CKxGridCtrl::kBigFont, before);
}

}  // namespace gridwidths_test
