/*
 * Checks a combo box that lists line widths, pen styles or colours, in two ways. The list tests
 * create the control under a subclassed parent, fill it and read back its records and selection.
 * The drawing tests call DrawItem directly with a hand-made DRAWITEMSTRUCT and probe single pixels
 * of a 100 x 16 memory bitmap, so they depend on neither the list's contents nor a repaint. The
 * mode decides what a record's value means and is set before each drawing.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CLineColorCombo.h"

namespace widgetstest {
namespace {

// Neither black, white nor the selection frame's colour, so bars, wiped frames and drawn frames
// all stand out from it.
constexpr COLORREF kComboGround = RGB(200, 200, 200);
constexpr COLORREF kComboBlack = RGB(0, 0, 0);

class LineColorComboTest : public WidgetTest {
protected:
    static constexpr int kRowWidth = 100;
    static constexpr int kRowHeight = 16;

    void SetUp() override {
        WidgetTest::SetUp();
        parentWnd_.SubclassWindow(MakeChild(owner_, 1, {10, 10, 410, 310}));
    }
    // Runs in the reverse order of SetUp, with the combo going while its parent is still attached.
    // It also runs after tests that never created the combo.
    void TearDown() override {
        combo_.DestroyWindow();
        parentWnd_.UnsubclassWindow();
        WidgetTest::TearDown();
    }
    // A failed ASSERT leaves just this helper, not the calling test.
    void MakeCombo(int mode) {
        combo_.SetMode(mode);
        ASSERT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                  CRect(10, 10, 160, 200), &parentWnd_, 1151));
    }
    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> values;
        for (int i = 0; i < combo_.GetCount(); ++i) values.push_back(combo_.GetItemRecord(i)->value);
        return values;
    }

    // One item drawn into a bitmap of a row's size over a grey ground.
    struct DrawnRow {
        CDC dc;
        CBitmap bitmap;
        COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    };
    // Passes the item by address, as an owner-drawn combo passes its item data. DrawItem is
    // finished when this returns, so callers may hand in a temporary.
    void Draw(DrawnRow& row, int mode, const LineComboItem& item, UINT state = 0, UINT action = ODA_DRAWENTIRE,
              UINT itemId = 0) {
        CDC* screen = CDC::FromHandle(::GetDC(HWND()));
        row.dc.CreateCompatibleDC(screen);
        // Taken from the screen DC to get a colour bitmap; the new memory DC would give a
        // monochrome one.
        row.bitmap.CreateCompatibleBitmap(screen, kRowWidth, kRowHeight);
        ::ReleaseDC(HWND(), screen->m_hDC);
        row.dc.SelectObject(&row.bitmap);
        row.dc.FillSolidRect(0, 0, kRowWidth, kRowHeight, kComboGround);
        combo_.SetMode(mode);
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_COMBOBOX;
        draw.itemID = itemId;
        draw.itemAction = action;
        draw.itemState = state;
        draw.hDC = row.dc.m_hDC;
        draw.rcItem = {0, 0, kRowWidth, kRowHeight};
        draw.itemData = reinterpret_cast<ULONG_PTR>(&item);
        combo_.DrawItem(&draw);
    }

    CWnd parentWnd_;
    CLineColorCombo combo_;
};

TEST_F(LineColorComboTest, TheStandardListsHoldTheirValuesInOrder) {
    MakeCombo(CLineColorCombo::kWidths);
    combo_.AddWidthItems();
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    combo_.ResetContent();
    combo_.AddPenStyleItems();
    // The list order is not the numeric order of the styles: PS_DOT is 2 but stands at index 1,
    // and PS_DASH is 1 but stands at index 2. An index must therefore not be used as a style.
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT}));
    combo_.ResetContent();
    combo_.AddColourItems();
    ASSERT_EQ(combo_.GetCount(), 16);
    EXPECT_EQ(combo_.GetItemRecord(2)->value, 0xFFFF00);
    EXPECT_STREQ(combo_.GetItemRecord(2)->text, "藏青色");
    EXPECT_EQ(combo_.GetItemRecord(15)->value, 0xC0C0C0);
    EXPECT_STREQ(combo_.GetItemRecord(15)->text, "亮灰色");
}

TEST_F(LineColorComboTest, SelectingAValueOutsideTheListClearsTheSelection) {
    MakeCombo(CLineColorCombo::kColours);
    combo_.AddColourItems();
    int marker = 0;
    // The address of marker serves as the item's identity. The item lands at index 16, after the
    // sixteen colours at 0 to 15.
    combo_.AddItem(LineComboItem(-1, "自动", &marker));
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red.
    EXPECT_EQ(combo_.SelectByValue(LineComboItem(0x0000FF)), 5);
    std::int32_t value = 0;
    ASSERT_TRUE(combo_.GetSelectedValue(value));
    EXPECT_EQ(value, 0x0000FF);
    // Comes after a successful selection on purpose: an unknown value must clear index 5, not
    // leave it selected.
    EXPECT_EQ(combo_.SelectByValue(LineComboItem(0x123456)), -1);
    EXPECT_EQ(combo_.GetCurSel(), -1);
    EXPECT_FALSE(combo_.GetSelectedValue(value));
    EXPECT_EQ(combo_.SelectByObject(&marker), 16);
    // No item was given this address, so nothing matches.
    EXPECT_EQ(combo_.SelectByObject(&value), -1);
}

TEST_F(LineColorComboTest, ANameIsCutWholeCharactersAtItsField) {
    // Sixteen two-byte characters do not fit with the terminator.
    std::string name;
    // Sixteen characters take 32 bytes. The 30 bytes kept are fifteen whole characters; an odd
    // length would leave half a character at the end.
    for (int i = 0; i < 16; ++i) name += "深";
    const LineComboItem item(0, name);
    EXPECT_EQ(std::string(item.text).size(), 30u);
}

TEST_F(LineColorComboTest, WidthsAreBarsCentredAndAtLeastOnePixelThick) {
    MakeCombo(CLineColorCombo::kWidths);
    struct Case {
        std::int32_t width;
        int top;
        int bottom;  // exclusive
    };
    // In a 16 pixel row the bar starts at (16 - width) / 2, rounded down: width 3 gives 6, width 7
    // gives 4. Width 0 is drawn as 1 and starts at 7.
    for (const Case& c : {Case{3, 6, 9}, Case{0, 7, 8}, Case{7, 4, 11}}) {
        DrawnRow row;
        Draw(row, CLineColorCombo::kWidths, LineComboItem(c.width));
        // Probes the first and last row of the bar and the rows just outside it, so a wrong
        // thickness and a wrong position both fail.
        EXPECT_EQ(row.At(50, c.top), kComboBlack) << c.width;
        EXPECT_EQ(row.At(50, c.bottom - 1), kComboBlack) << c.width;
        EXPECT_EQ(row.At(50, c.top - 1), kComboGround) << c.width;
        EXPECT_EQ(row.At(50, c.bottom), kComboGround) << c.width;
        // Column 0 is left free, while the bar reaches at least column 98.
        EXPECT_EQ(row.At(0, c.top), kComboGround) << c.width;
        EXPECT_EQ(row.At(kRowWidth - 2, c.top), kComboBlack) << c.width;
    }
}

TEST_F(LineColorComboTest, ANamedColourIsASquareBoxBeforeItsName) {
    MakeCombo(CLineColorCombo::kColours);
    DrawnRow row;
    Draw(row, CLineColorCombo::kColours, LineComboItem(0x0000FF, "红色"));
    // The picture is the row's height less 2 wide, shrunk by one: 1..12.
    EXPECT_EQ(row.At(6, 8), RGB(255, 0, 0));
    EXPECT_EQ(row.At(1, 8), kComboBlack);
    EXPECT_EQ(row.At(12, 8), kComboBlack);
    EXPECT_EQ(row.At(0, 8), kComboGround);
    // Column 14 lies between the box, which ends at 12, and the name.
    EXPECT_EQ(row.At(14, 8), kComboGround);
    int inked = 0;
    // Counts pixels from column 16 on, clear of the box. A minimum is enough, as the exact shapes
    // depend on the font.
    for (int x = kRowHeight; x < kRowWidth; ++x) {
        for (int y = 0; y < kRowHeight; ++y) inked += row.At(x, y) != kComboGround;
    }
    EXPECT_GT(inked, 10);
}

TEST_F(LineColorComboTest, PenStylesAreOneLineAcrossTheMiddle) {
    MakeCombo(CLineColorCombo::kPenStyles);
    DrawnRow solid;
    Draw(solid, CLineColorCombo::kPenStyles, LineComboItem(PS_SOLID));
    // The line runs along row 8, half of 16. ASSERT stops at the first hole, so one broken line
    // does not report many columns.
    for (int x = 1; x < kRowWidth - 2; ++x) ASSERT_EQ(solid.At(x, 8), kComboBlack) << x;
    EXPECT_EQ(solid.At(0, 8), kComboGround);
    EXPECT_EQ(solid.At(50, 7), kComboGround);
    DrawnRow dotted;
    Draw(dotted, CLineColorCombo::kPenStyles, LineComboItem(PS_DOT));
    int gaps = 0;
    // A solid line would give no gaps over the same columns; asking for more than ten leaves the
    // length of the dots open.
    for (int x = 1; x < kRowWidth - 2; ++x) gaps += dotted.At(x, 8) == kComboGround;
    EXPECT_GT(gaps, 10);
}

TEST_F(LineColorComboTest, TheSelectionIsFramedAndTheFrameWipedWhenItLeaves) {
    MakeCombo(CLineColorCombo::kWidths);
    struct Case {
        UINT state;
        UINT action;
        COLORREF corner;
    };
    // The frame follows state and action together. Selected rows get it when drawn whole or when
    // the selection changes. An unselected row is wiped to white just on a selection change, and a
    // focus change leaves the corners alone.
    for (const Case& c : {Case{ODS_SELECTED, ODA_DRAWENTIRE, CLineColorCombo::kSelectionFrame},
                          Case{ODS_SELECTED, ODA_SELECT, CLineColorCombo::kSelectionFrame},
                          Case{0, ODA_SELECT, RGB(255, 255, 255)}, Case{0, ODA_DRAWENTIRE, kComboGround},
                          Case{ODS_SELECTED, ODA_FOCUS, kComboGround}}) {
        DrawnRow row;
        // A bar of width 1 lies on row 7 and starts at column 1, so it cannot colour the corners
        // probed below.
        Draw(row, CLineColorCombo::kWidths, LineComboItem(1), c.state, c.action);
        EXPECT_EQ(row.At(0, 0), c.corner) << c.state << " " << c.action;
        EXPECT_EQ(row.At(kRowWidth - 1, kRowHeight - 1), c.corner) << c.state << " " << c.action;
    }
    DrawnRow empty;
    // Item -1 is what Windows passes for an empty combo. A width 7 bar would cover rows 4 to 10 at
    // column 50, so the ground left at (50, 8) shows that the item was not drawn.
    Draw(empty, CLineColorCombo::kWidths, LineComboItem(7), ODS_SELECTED, ODA_DRAWENTIRE, static_cast<UINT>(-1));
    EXPECT_EQ(empty.At(0, 0), kComboGround);
    EXPECT_EQ(empty.At(50, 8), kComboGround);
}

}  // namespace
}  // namespace widgetstest
