/*
 * Checks CXPMenu on real menus, and the colour transform its drawing is compared with. The direct
 * tests let OnInitMenuPopup make a menu owner-drawn, then pass hand-filled structs to MeasureItem
 * and DrawItem and compare sizes and bitmap pixels with exact values; a menu has to go through
 * that init before it is measured or drawn. The last test opens a real popup instead, so the
 * messages reach CXPMenu through the handlers of XPFrame. The fixture shares one frame and one
 * five-item popup, built anew for each test.
 */
#include <string>
#include <vector>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CXPMenu.h"
#include "widgets/ColorTransformApi.h"

namespace widgetstest {
namespace {

// The ids have to stay consecutive, since the message map catches them as one range from kOpen to
// kPrint.
constexpr UINT kOpen = 700;
constexpr UINT kSave = 701;
constexpr UINT kRead = 702;
constexpr UINT kPrint = 703;

// A frame that gives its popups the flat look as a page frame does.
class XPFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
        CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
        // HasXPLook returns what SetXPLook set on this frame; without the look the popup stays as
        // it is. The last argument is TRUE for a menu bar, whose items get 4 pixels beside the
        // text instead of 42.
        CXPMenu::OnInitMenuPopup(this, pPopupMenu, CXPMenu::HasXPLook(this), FALSE);
    }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasure) { CXPMenu::MeasureItem(lpMeasure); }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw) {
        if (!CXPMenu::DrawItem(lpDraw, this)) CFrameWnd::OnDrawItem(nIDCtl, lpDraw);
    }
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
        // Windows finds no mnemonic in an owner-drawn item, as it has no text to search, and asks
        // the owner through this message. Other menus keep the base handling.
        if (CXPMenu::IsOwnerDrawMenu(pMenu)) return CXPMenu::OnMenuChar(pMenu, nChar, nFlags);
        return CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
    }
    // TrackPopupMenu does not return while the menu is open, so this idle message is where a
    // test's queued steps get to run.
    void OnEnterIdle(UINT, CWnd*) { testsupport::IdleScript::RunNextStep(); }
    void OnCommandAny(UINT nID) { commands.push_back(nID); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(XPFrame, CFrameWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_WM_ENTERIDLE()
    ON_COMMAND_RANGE(kOpen, kPrint, &XPFrame::OnCommandAny)
END_MESSAGE_MAP()

class XPMenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        frame_ = MakeFrame<XPFrame>(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 650, 450});
        ASSERT_TRUE(frame_);
        CXPMenu::SetXPLook(frame_, TRUE);
        popup_.CreatePopupMenu();
        // The tests address items by position: Open 0, Save 1, the separator 2, Read 3, Print 4.
        // The doubled ampersand stands for a plain "&" and gives no mnemonic.
        popup_.AppendMenu(MF_STRING, kOpen, "&Open\tCtrl+O");
        popup_.AppendMenu(MF_STRING, kSave, "Save");
        popup_.AppendMenu(MF_SEPARATOR);
        popup_.AppendMenu(MF_STRING | MF_CHECKED, kRead, "Re&ad");
        popup_.AppendMenu(MF_STRING, kPrint, "&&Print");
        ::SetMenuDefaultItem(popup_.m_hMenu, kSave, FALSE);
    }
    void TearDown() override {
        // The tool bar is set by a static call and would outlast this test, while its window, a
        // child of the frame, goes with DestroyWindow on the next line.
        CXPMenu::SetImageToolBar(HWND());
        frame_->DestroyWindow();
        popup_.DestroyMenu();
        WidgetTest::TearDown();
    }

    // Plays the system's part when it asks for an item's size: the item data is read back from the
    // menu by position and passed on in the struct.
    MEASUREITEMSTRUCT Measure(UINT position) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_MENU;
        measure.itemID = popup_.GetMenuItemID(static_cast<int>(position));
        MENUITEMINFO info;
        info.fMask = MIIM_DATA;
        popup_.GetMenuItemInfo(position, &info, TRUE);
        measure.itemData = info.dwItemData;
        CXPMenu::MeasureItem(&measure);
        return measure;
    }

    // Draws the item into a bitmap the item's size; its pixels.
    struct Drawn {
        CDC dc;
        CBitmap bitmap;
        COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    };
    void Draw(Drawn& drawn, UINT id, UINT state, int width = 160, int height = 20) {
        CDC* screen = CDC::FromHandle(::GetDC(HWND()));
        drawn.dc.CreateCompatibleDC(screen);
        // Made from the screen's DC, since a fresh memory DC holds a monochrome bitmap and a
        // bitmap compatible with it would lose the colours.
        drawn.bitmap.CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(HWND(), screen->m_hDC);
        drawn.dc.SelectObject(&drawn.bitmap);
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = id;
        draw.itemState = state;
        draw.hwndItem = HWND(popup_.m_hMenu.value);
        draw.hDC = drawn.dc.m_hDC;
        draw.rcItem = {0, 0, width, height};
        ASSERT_TRUE(CXPMenu::DrawItem(&draw, frame_));
    }

    // A tool bar with one solid red picture, for the Open command.
    HWND MakeImageToolBar() {
        const HWND bar = MakeControl(TOOLBARCLASSNAME, "", WS_CHILD, {0, 0, 200, 30}, frame_->m_hWnd, 1);
        images_ = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
        CBitmap red;
        CDC* screen = CDC::FromHandle(::GetDC(HWND()));
        red.CreateCompatibleBitmap(screen, 16, 16);
        {
            CDC memory;
            memory.CreateCompatibleDC(screen);
            CBitmap* old = memory.SelectObject(&red);
            memory.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
            // The bitmap must be out of the DC before ImageList_Add reads it, so the old one is
            // selected back first.
            memory.SelectObject(old);
        }
        ::ReleaseDC(HWND(), screen->m_hDC);
        ImageList_Add(images_, HBITMAP(red.m_hObject), HBITMAP());
        // Has to come before TB_ADDBUTTONS, as the control learns from it which size of TBBUTTON
        // it is given.
        SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        SendMessage(bar, TB_SETIMAGELIST, 0, static_cast<LPARAM>(images_.value));
        TBBUTTON button;
        button.iBitmap = 0;
        button.idCommand = kOpen;
        button.fsState = TBSTATE_ENABLED;
        SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
        return bar;
    }

    XPFrame* frame_;
    CMenu popup_;
    HIMAGELIST images_;
};

TEST(ColorTransformTest, LightnessAndSaturationMoveByPercentagesOfTheDistanceLeft) {
    struct Case {
        COLORREF color;
        int lightness;
        int saturation;
        COLORREF expected;
    };
    // A positive lightness moves towards white, a negative one towards black: 128 has 127 left to
    // 255, and half of that brings 191. Taking all saturation from red leaves a grey of the same
    // lightness, midway between 0 and 255.
    const Case cases[] = {
        {RGB(128, 128, 128), 50, 0, RGB(191, 191, 191)},
        {RGB(255, 255, 255), -100, 0, RGB(0, 0, 0)},
        {RGB(10, 20, 30), 100, 0, RGB(255, 255, 255)},
        {RGB(255, 0, 0), -50, 0, RGB(126, 0, 0)},  // red's hue of 360 degrees stays red
        {RGB(255, 0, 0), 0, -100, RGB(127, 127, 127)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HLSTransform(c.color, c.lightness, c.saturation), c.expected)
            << std::hex << c.color << " " << std::dec << c.lightness << " " << c.saturation;
    }
}

TEST_F(XPMenuTest, APopupBecomesOwnerDrawnOnceWithItsTextsKeptAndEveryItemTwentyPixelsHigh) {
    CXPMenu::OnInitMenuPopup(frame_, &popup_, FALSE, FALSE);
    EXPECT_FALSE(CXPMenu::IsOwnerDrawMenu(&popup_)) << "nothing without the look";
    CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
    EXPECT_TRUE(CXPMenu::IsOwnerDrawMenu(&popup_));
    EXPECT_EQ(CXPMenu::GetItemText(&popup_, 0), "&Open\tCtrl+O");
    EXPECT_EQ(CXPMenu::GetItemText(&popup_, 3), "Re&ad");
    const MEASUREITEMSTRUCT open = Measure(0);
    EXPECT_EQ(open.itemHeight, 20u) << "the default GUI font is under 15 pixels high";
    // 宋体's ASCII is 6 pixels wide, bold or not: the widest text is
    // "&&Print" with one "&" removed, and the shortcut "Ctrl+O".
    EXPECT_EQ(open.itemWidth, 6u * 6 + 6 * 6 + 42);
    // "Save" alone would need 4 * 6 pixels and no shortcut, yet it reports the same 36 + 36 + 42 =
    // 114, since the widest text and shortcut of the menu count for each item.
    EXPECT_EQ(Measure(1).itemWidth, open.itemWidth) << "one width for the whole menu";
    const MEASUREITEMSTRUCT separator = Measure(2);
    EXPECT_GT(separator.itemHeight, 2u);
    EXPECT_LT(separator.itemHeight, 20u);
    // A second init measures again without converting twice.
    CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
    EXPECT_EQ(CXPMenu::GetItemText(&popup_, 0), "&Open\tCtrl+O");
    EXPECT_EQ(Measure(0).itemWidth, open.itemWidth);
}

// A submenu's item count lies in the high byte of its item's state, where
// 8 to 15 items set MF_SEPARATOR's bit: the item is still a full line
// ("插入内容" showed as a half-high strip).
TEST_F(XPMenuTest, APopupItemIsAFullLineWhateverTheCountOfItsSubmenu) {
    // The count is shifted by 8 bits: 8 gives 0x800, which is MF_SEPARATOR's bit, 15 gives 0xF00
    // and still has it, 16 gives 0x1000 and is clear of it again.
    for (const int count : {1, 8, 15, 16}) {
        SCOPED_TRACE(count);
        CMenu sub;
        sub.CreatePopupMenu();
        for (int i = 0; i < count; ++i) sub.AppendMenu(MF_STRING, static_cast<UINT_PTR>(500 + i), "Item");
        // Detach gives the submenu to popup_, which destroys it in DeleteMenu below; otherwise
        // sub's destructor would destroy a menu still in use.
        popup_.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(sub.Detach().value), "Insert");
        const UINT last = popup_.GetMenuItemCount() - 1;
        CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
        EXPECT_EQ(Measure(last).itemHeight, Measure(0).itemHeight);
        popup_.DeleteMenu(last, MF_BYPOSITION);
    }
}

TEST_F(XPMenuTest, WithoutShortcutsTheItemsAreFortyTwoPixelsWiderThanTheWidestTextAndBarItemsFourWider) {
    CMenu plain;
    plain.CreatePopupMenu();
    plain.AppendMenu(MF_STRING, kOpen, "Open");
    plain.AppendMenu(MF_STRING, kSave, "Saved");
    CXPMenu::OnInitMenuPopup(frame_, &plain, TRUE, FALSE);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    plain.GetMenuItemInfo(0, &info, TRUE);
    measure.itemData = info.dwItemData;
    CXPMenu::MeasureItem(&measure);
    // Item 0 is "Open", but the width is that of "Saved": 30 + 42 = 72. With no shortcut in the
    // menu, no room is kept for one.
    EXPECT_EQ(measure.itemWidth, 5u * 6 + 42);

    CMenu bar;
    bar.CreateMenu();
    bar.AppendMenu(MF_STRING, kOpen, "&File");
    CXPMenu::OnInitMenuPopup(frame_, &bar, TRUE, TRUE);
    bar.GetMenuItemInfo(0, &info, TRUE);
    measure.itemData = info.dwItemData;
    CXPMenu::MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 4u * 6 + 4);
    EXPECT_EQ(measure.itemHeight, 0u);
}

TEST_F(XPMenuTest, AMnemonicExecutesItsItemButADoubledAmpersandIsNone) {
    CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
    struct Case {
        UINT ch;
        UINT flags;
        LRESULT expected;
    };
    // The low word of the result is the item's position, in which the separator counts, so "Re&ad"
    // is 3. A result of 0 leaves the key unhandled: for "&&Print", for a letter no item has, and
    // for the system menu even though "a" would match.
    const Case cases[] = {
        {'a', MF_POPUP, MAKELRESULT(3, MNC_EXECUTE)},
        {'A', 0, MAKELRESULT(3, MNC_EXECUTE)},
        {'o', MF_POPUP, MAKELRESULT(0, MNC_EXECUTE)},
        {'p', MF_POPUP, 0},
        {'x', MF_POPUP, 0},
        {'a', MF_POPUP | MF_SYSMENU, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXPMenu::OnMenuChar(&popup_, c.ch, c.flags), c.expected) << static_cast<char>(c.ch);
    }
}

TEST_F(XPMenuTest, ItemsDrawTheImageColumnTheBodyAndTheSelectionBox) {
    CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    Drawn plain;
    Draw(plain, kSave, 0);
    EXPECT_EQ(plain.At(5, 1), HLSTransform(face, 20, 0));
    EXPECT_EQ(plain.At(150, 1), HLSTransform(face, 75, 0));
    Drawn selected;
    Draw(selected, kSave, ODS_SELECTED);
    EXPECT_EQ(selected.At(0, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.At(150, 2), HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 70, -57));
    // Checked without a picture: a box and the check mark inside it.
    Drawn checked;
    // The state passed is 0: the check mark comes from the menu item itself, found through the
    // menu handle and the id.
    Draw(checked, kRead, 0);
    EXPECT_EQ(checked.At(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    bool mark = false;
    for (int x = 5; x < 20; ++x) {
        for (int y = 3; y < 19; ++y) mark = mark || checked.At(x, y) == RGB(0, 0, 0);
    }
    EXPECT_TRUE(mark);
}

TEST_F(XPMenuTest, TheToolBarsPictureOfTheCommandShowsAndLiftsAboveItsShadowWhenSelected) {
    CXPMenu::SetImageToolBar(MakeImageToolBar());
    CXPMenu::OnInitMenuPopup(frame_, &popup_, TRUE, FALSE);
    Drawn plain;
    Draw(plain, kOpen, 0);
    // The picture is 16 pixels wide: plain, it covers (3, 3) and has ended by x 20. Selected, it
    // reaches (2, 2) and leaves (19, 19) to the shadow.
    EXPECT_EQ(plain.At(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(plain.At(20, 10), HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0));
    Drawn selected;
    Draw(selected, kOpen, ODS_SELECTED);
    EXPECT_EQ(selected.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(selected.At(19, 19), HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 50, -66)) << "the shadow";
    ::EnableMenuItem(popup_.m_hMenu, kOpen, MF_GRAYED | MF_DISABLED);
    Drawn disabled;
    Draw(disabled, kOpen, 0);
    EXPECT_EQ(disabled.At(3, 3), HLSTransform(GetSysColor(COLOR_BTNFACE), -27, 0)) << "only the silhouette";
}

TEST_F(XPMenuTest, AnOpenMenuBarItemCastsASoftShadowToItsRight) {
    CMenu bar;
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, popup_.Detach().value, "&File");
    popup_.Attach(bar.GetSubMenu(0)->m_hMenu);
    CXPMenu::OnInitMenuPopup(frame_, &bar, TRUE, TRUE);
    CDC* screen = CDC::FromHandle(::GetDC(HWND()));
    CDC dc;
    dc.CreateCompatibleDC(screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen, 60, 20);
    ::ReleaseDC(HWND(), screen->m_hDC);
    dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = popup_.m_hMenu.value;
    draw.itemState = ODS_SELECTED;
    draw.hwndItem = HWND(bar.m_hMenu.value);
    draw.hDC = dc.m_hDC;
    draw.rcItem = {0, 0, 60, 20};
    ASSERT_TRUE(CXPMenu::DrawItem(&draw, frame_));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(dc.GetPixel(59, 2), face) << "above the shadow";
    // Seven percent darker in whole numbers: a channel of 240 gives 240 * 93 / 100 = 223.
    EXPECT_EQ(dc.GetPixel(59, 6), RGB(GetRValue(face) * 93 / 100, GetGValue(face) * 93 / 100,
                                      GetBValue(face) * 93 / 100));
    // The popup belongs to the bar, and destroying the bar destroys it too; without Detach,
    // TearDown would destroy the same menu again.
    popup_.Detach();
    bar.DestroyMenu();
}

TEST_F(XPMenuTest, ATrackedPopupIsMeasuredByTheLookAndItsMnemonicsChooseItems) {
    int width = 0;
    // Queued before the menu opens, because TrackPopupMenu returns only after it has closed;
    // OnEnterIdle runs the step in between.
    Then([&] {
        RECT item;
        ASSERT_TRUE(GetMenuItemRect(frame_->m_hWnd, popup_.m_hMenu, 0, &item));
        width = item.right - item.left;
        backend_->TypeText("a");
    });
    ::SetForegroundWindow(frame_->m_hWnd);
    popup_.TrackPopupMenu(TPM_LEFTALIGN, 100, 100, frame_);
    // The chosen command is posted, so commands stays empty until the messages have been pumped.
    Pump();
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_GE(width, 6 * 6 + 6 * 6 + 42);
    EXPECT_EQ(frame_->commands, std::vector<UINT>{kRead});
}

}  // namespace
}  // namespace widgetstest
