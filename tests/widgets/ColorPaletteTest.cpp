/*
 * Opens the colour popup over the test owner, works it with clicks and keys, and checks both its
 * pixels and what the owner is told. The owner's handlers note each palette message with the
 * colour in its wParam, and opening a popup empties that list, so a test sees only answers to its
 * own input. One palette object serves several popups in a test, which is why the tests destroy
 * its window before they open the next. Placement is tested apart, with a new palette for each
 * case.
 */
#include <optional>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CFODropColorPaletteWnd.h"

namespace widgetstest {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kOffGrid = RGB(1, 2, 3);

class ColorPaletteTest : public WidgetTest {
protected:
    // A popup of 300 x 200 dropped below an anchor near the screen's top
    // left, owned by the test owner.
    void OpenPopup(COLORREF colour, DWORD style = WS_POPUP | WS_VISIBLE | 1) {
        ASSERT_TRUE(palette_.CreatePopup(style, CRect(20, 20, 80, 40), Owner(), colour, 300, 200));
        Pump();
        // Cleared after the pump, so messages still under way from the opening don't count as
        // answers.
        posted_.clear();
    }
    CFODropColorPaletteControl& Control() { return *palette_.GetControl(); }
    // The control's coordinates are used as the popup's own in clicks and pixel checks, so the two
    // must share their origin.
    POINT CellCentre(int index) { return Control().GetCell(index).GetRect().CenterPoint(); }
    void SetUp() override {
        WidgetTest::SetUp();
        for (UINT message : {WM_FO_SELECTCOLOR, WM_FO_COLORCANCEL, WM_FO_MORECOLORS, WM_FO_LINESTYLE}) {
            Handle(owner_, message, [this](HWND, UINT got, WPARAM wParam, LPARAM) {
                posted_.emplace_back(got, static_cast<COLORREF>(wParam));
                // A value, even 0, marks the message as answered by this handler.
                return std::optional<LRESULT>(0);
            });
        }
    }
    // What the owner got from the palette since the popup opened, in order.
    std::vector<std::pair<UINT, COLORREF>> Posted() const { return posted_; }

    // Declared before the palette, so it is still alive if the owner hears something while the
    // palette is destroyed.
    std::vector<std::pair<UINT, COLORREF>> posted_;
    CFODropColorPaletteWnd palette_;
};

TEST_F(ColorPaletteTest, ACurrentColourOutsideTheGridShowsTheSwatchAndNoSelectionFrame) {
    OpenPopup(kOffGrid);
    const CRect row = Control().GetButtonRowRect();
    // A colour the grid lacks is shown at the right end of the button row, and the button gives up
    // 23 pixels for it.
    EXPECT_EQ(ScreenPixel(palette_, {row.right - 10, row.CenterPoint().y}), kOffGrid);
    EXPECT_EQ(Control().GetColorButtonRect().right, row.right - 23);
    for (int cell = 0; cell < CFODropColorPaletteControl::kCellCount; ++cell) {
        const CRect rect = Control().GetCell(cell).GetRect();
        // One pixel in from its corner a cell is white only when it is selected. That holds for
        // the white cell too, so this pixel tells the frame from the fill.
        ASSERT_NE(ScreenPixel(palette_, {rect.left + 1, rect.top + 1}), RGB(255, 255, 255)) << cell;
    }

    palette_.DestroyWindow();
    OpenPopup(kRed);
    // Cell 17 is pure red. Selected, it has a white line just inside its edge and a black one just
    // outside, with its own colour in the middle.
    const CRect red = Control().GetCell(17).GetRect();
    EXPECT_EQ(ScreenPixel(palette_, {red.left + 1, red.top + 1}), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(palette_, {red.left - 1, red.top + 2}), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(palette_, {red.CenterPoint().x, red.CenterPoint().y}), kRed);
    // With the colour in the grid there is no swatch, so the button fills the row. The row is the
    // first popup's, as both have the same size.
    EXPECT_EQ(Control().GetColorButtonRect().right, row.right);
}

TEST_F(ColorPaletteTest, ArrowKeysMoveTheCurrentColourAroundTheGridWithoutPostingAnything) {
    struct Case {
        COLORREF from;
        int key;
        COLORREF to;
    };
    // Left and right run through the grid as one long line, and up and down wrap within a column.
    // Only the last cell wraps forwards; left on the first cell does nothing. A colour off the
    // grid counts as cell 0, so right leads to cell 1.
    const Case cases[] = {
        {RGB(255, 255, 255), VK_LEFT, RGB(255, 255, 255)},  // first cell stays
        {RGB(64, 0, 64), VK_RIGHT, RGB(255, 255, 255)},     // last cell to first
        {RGB(224, 224, 224), VK_LEFT, RGB(255, 192, 255)},  // row start to previous row's end
        {RGB(255, 192, 255), VK_RIGHT, RGB(224, 224, 224)}, // row end to next row's start
        {RGB(255, 0, 0), VK_UP, RGB(255, 128, 128)},
        {RGB(255, 192, 192), VK_UP, RGB(64, 0, 0)},          // first row to last
        {RGB(64, 0, 0), VK_DOWN, RGB(255, 192, 192)},        // last row to first
        {kOffGrid, VK_RIGHT, RGB(255, 192, 192)},            // from cell 0 when off the grid
    };
    for (const Case& c : cases) {
        OpenPopup(c.from);
        PressKey(c.key);
        EXPECT_EQ(palette_.GetCurrentColor(), c.to) << std::hex << c.from << " key " << c.key;
        // Moving is not choosing: the owner hears nothing until the popup ends.
        EXPECT_TRUE(Posted().empty());
        palette_.DestroyWindow();
    }
}

TEST_F(ColorPaletteTest, AChoiceGoesToTheOwnerOnceThoughHidingTakesThePopupsActivation) {
    OpenPopup(kOffGrid);
    // The popup must be active for this test to mean anything. Losing activation is itself an
    // answer, so hiding after a click could send a second one.
    ASSERT_EQ(GetActiveWindow(), palette_.GetSafeHwnd());
    Click(palette_, CellCentre(17));
    Pump();
    EXPECT_FALSE(palette_.IsWindowVisible());
    EXPECT_EQ(Posted(), (std::vector<std::pair<UINT, COLORREF>>{{WM_FO_SELECTCOLOR, kRed}}));
}

TEST_F(ColorPaletteTest, TheButtonRowAsksForMoreColoursOrALineStyle) {
    // Either button is the palette's one answer: hiding adds no colour.
    OpenPopup(kRed);
    CRect row = Control().GetButtonRowRect();
    Click(palette_, {row.left + 10, row.CenterPoint().y});
    Pump();
    EXPECT_EQ(Posted(), (std::vector<std::pair<UINT, COLORREF>>{{WM_FO_LINESTYLE, kRed}}));
    palette_.DestroyWindow();

    OpenPopup(kRed);
    Click(palette_, {row.right - 10, row.CenterPoint().y});
    Pump();
    EXPECT_EQ(Posted(), (std::vector<std::pair<UINT, COLORREF>>{{WM_FO_MORECOLORS, kRed}}));
    palette_.DestroyWindow();

    OpenPopup(kRed);
    // Without the line style button the same spot on the left belongs to the other button.
    palette_.ShowLineStyle(FALSE, TRUE);
    Click(palette_, {row.left + 10, row.CenterPoint().y});
    Pump();
    // Stops here on an empty list, since front() needs an element.
    ASSERT_FALSE(Posted().empty());
    EXPECT_EQ(Posted().front(), std::make_pair(WM_FO_MORECOLORS, kRed));
}

TEST_F(ColorPaletteTest, KeysAndAClickElsewhereEndThePopupWithOneAnswer) {
    struct Case {
        int key;  // 0: a click on the owner
        UINT answer;
    };
    // Each way out gives its own message, but all of them carry the colour last moved to, even the
    // cancel. The owner has to go by the message, not by the colour.
    for (const Case& c : {Case{VK_ESCAPE, WM_FO_COLORCANCEL}, Case{VK_RETURN, WM_FO_SELECTCOLOR},
                          Case{VK_TAB, WM_FO_MORECOLORS}, Case{0, WM_FO_SELECTCOLOR}}) {
        OpenPopup(kRed);
        // A colour moved to but not chosen: a cancel must not apply it.
        PressKey(VK_DOWN);
        const COLORREF moved = palette_.GetCurrentColor();
        if (c.key) {
            PressKey(c.key);
        } else {
            Click(owner_, {500, 500});
        }
        Pump();
        EXPECT_FALSE(palette_.IsWindowVisible()) << c.key;
        EXPECT_EQ(Posted(), (std::vector<std::pair<UINT, COLORREF>>{{c.answer, moved}})) << c.key;
        palette_.DestroyWindow();
    }
}

TEST_F(ColorPaletteTest, APopupNearTheWorkAreasEdgesOpensAboveAndLeftOfItsAnchor) {
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        DWORD style;
        CRect anchor;
        bool right;  // the popup's right edge meets the anchor's (else its left)
        bool above;
    };
    // No style here has WS_VISIBLE: the place is settled at creation, before the popup is shown.
    const Case cases[] = {
        {WS_POPUP | 1, CRect(100, 100, 160, 120), false, false},
        {WS_POPUP | 1, CRect(work.right - 60, work.bottom - 20, work.right, work.bottom), true, true},
        {WS_POPUP, CRect(100, 100, 160, 120), false, false},
        {WS_POPUP, CRect(work.right - 60, 100, work.right, 120), true, false},
    };
    for (const Case& c : cases) {
        CFODropColorPaletteWnd palette;
        ASSERT_TRUE(palette.CreatePopup(c.style, c.anchor, Owner(), kRed, 300, 200));
        CRect window;
        palette.GetWindowRect(&window);
        if (c.right) {
            // At the right edge the popup flips over: with the low bit its right edge meets the
            // anchor's right, without it the anchor's left, which is work.right - 60 in the last
            // case.
            EXPECT_EQ(window.right, (c.style & 1) ? c.anchor.right : c.anchor.left);
        } else {
            EXPECT_EQ(window.left, (c.style & 1) ? c.anchor.left : c.anchor.right);
        }
        EXPECT_EQ(c.above ? window.bottom : window.top, c.above ? c.anchor.top : c.anchor.bottom);
    }
}

}  // namespace
}  // namespace widgetstest
