/*
 * Button and tip tests that move, press and release a simulated pointer, then compare screen
 * pixels, notifications and tip texts with what each state should give. Most work on an options
 * dialog held by the fixture, others on a control made directly on the owner window. Input is
 * followed by a pump or a clock step where painting or a hover delay must finish before the check.
 * The last part writes small bitmap files, whole and damaged, and feeds them to the bitmap loader.
 */
#include <string>

#include "foundation/CGdiResources.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CPalette.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CKxDataTip.h"
#include "widgets/CZelButton.h"
#include "widgets/ControlTip.h"
#include "widgets/DataTipApi.h"
#include "widgets/DataTipFlags.h"

namespace widgetstest {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class ButtonTest : public WidgetTest {
protected:
    // The options dialog, shown and painted.
    CTestDialog& OpenOptions() {
        // Held in the fixture so the dialog outlives this call; a second call would destroy the
        // first dialog.
        options_.emplace(kOptionsDialog, Owner());
        options_->CreateModeless();
        Pump();
        return *options_;
    }
    // Valid only after OpenOptions, as it reads the dialog without checking that there is one.
    HWND Item(int id) const { return GetDlgItem(options_->m_hWnd, id); }
    // BM_GETSTATE returns check, focus and pushed bits together, so the pushed one is masked out.
    static bool Pushed(HWND button) { return (SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

    std::optional<CTestDialog> options_;
};

TEST_F(ButtonTest, AShadeButtonLightsUpUnderThePointerAndTakesTheTipColourWhenFocused) {
    OpenOptions();
    const HWND button = Item(kUserButton);
    struct Step {
        const char* name;
        std::function<void()> act;
        COLORREF face;
    };
    // The steps build on each other: each starts from the state the one before left. The button
    // still has the pointer away when focused, and loses its focus colour once disabled, so the
    // order matters.
    const Step steps[] = {
        {"plain", [] {}, GetSysColor(COLOR_BTNFACE)},
        {"hovered", [&] { Move(button, {5, 5}); }, GetSysColor(COLOR_WINDOW)},
        {"left", [&] { Move(owner_, {900, 600}); }, GetSysColor(COLOR_BTNFACE)},
        {"focused", [&] { SetFocus(button); }, GetSysColor(COLOR_INFOBK)},
        {"disabled", [&] { EnableWindow(button, FALSE); }, GetSysColor(COLOR_BTNFACE)},
    };
    for (const Step& step : steps) {
        step.act();
        Pump();
        // (3, 3) lies inside the face and (0, 0) on the border, which stays black whatever the
        // state.
        EXPECT_EQ(ScreenPixel(button, {3, 3}), step.face) << step.name;
        EXPECT_EQ(ScreenPixel(button, {0, 0}), kBlack) << step.name;
    }
}

TEST_F(ButtonTest, PressingAShadeButtonAndDraggingOffReleasesItsLookAndReleasingOffClicksNothing) {
    const HWND hwnd = MakeControl(WC_BUTTON, "按钮", BS_PUSHBUTTON, {20, 20, 100, 44}, owner_, 77);
    CZelShadeButton button;
    // Subclassing changes the type from push button to owner-drawn, so the object paints an
    // existing control.
    ASSERT_TRUE(button.SubclassButton(hwnd));
    EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    Press(hwnd, {10, 10});
    EXPECT_TRUE(Pushed(hwnd));
    // x = -30 is left of the button. The press is still held, so coming back presses it again, and
    // just where the button is let go decides whether it clicks.
    Move(hwnd, {-30, 10});
    EXPECT_FALSE(Pushed(hwnd));
    Move(hwnd, {10, 10});
    EXPECT_TRUE(Pushed(hwnd));
    Move(hwnd, {-30, 10});
    Release(hwnd, {-30, 10});
    EXPECT_TRUE(Notifications(owner_).empty());

    Click(hwnd, {10, 10});
    EXPECT_EQ(Notifications(owner_), (std::vector<testsupport::Notification>{{hwnd, 77, BN_CLICKED}}));
    // A press a program sends, with no keys at the corner, clicks at once.
    ClearLog();
    SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Notifications(owner_).size(), 1u);
    SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
    // BM_CLICK (a mnemonic's click) presses at the corner too, and clicks once.
    ClearLog();
    SendMessage(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(Notifications(owner_), (std::vector<testsupport::Notification>{{hwnd, 77, BN_CLICKED}}));
}

TEST_F(ButtonTest, AControlWithoutATipGetsItsCaptionInDialogTipCfgAndAnEditedEntryShowsAsItsTip) {
    OpenOptions();
    const HWND cancel = Item(IDCANCEL);
    Move(cancel, {5, 5});
    // Long enough for the hover delay to run out. With no entry yet, the caption is written to the
    // file under the dialog's help key, with the control's id, 2 for IDCANCEL, as the name.
    plat::Clock::Advance(800);
    char value[64] = {};
    GetPrivateProfileString("JolenStar.exe-61000", "2", "", value, sizeof value, SettingsFile("DialogTip.cfg"));
    EXPECT_STREQ(value, "取消");
    ASSERT_TRUE(GetDataTip());
    // The new entry merely repeats the caption, which does not count as a tip, so the window
    // exists but stays hidden.
    EXPECT_FALSE(GetDataTip()->IsWindowVisible());

    WritePrivateProfileString("JolenStar.exe-61000", "2", "放弃修改", SettingsFile("DialogTip.cfg"));
    // A move within the same button and another wait are enough: the edited entry is picked up
    // without reopening the dialog.
    Move(cancel, {8, 6});
    plat::Clock::Advance(800);
    EXPECT_TRUE(GetDataTip()->IsWindowVisible());
    CString text;
    GetDataTip()->GetDlgItem(CKxDataTip::kTextArea)->GetWindowText(text);
    EXPECT_EQ(text, "放弃修改");

    // A control whose parent gives no help key has no tip.
    const HWND plain = MakeControl(WC_BUTTON, "按钮", BS_PUSHBUTTON, {20, 20, 100, 44}, owner_, 78);
    EXPECT_FALSE(ShowDataTip(30, 30, "", "", kDataTipControlTip, CWnd::FromHandle(plain), FALSE));
}

// A tip and its title show captions without their mnemonic marks; an entry
// holding a caption, this one or one shown before, is no tip.
TEST_F(ButtonTest, ControlTipsShowCaptionsWithoutMnemonicMarksAndTakeNoCaptionAsATip) {
    OpenOptions();
    const HWND cancel = Item(IDCANCEL);
    const CString file = SettingsFile("DialogTip.cfg");
    struct Case {
        const char* caption;
        const char* entry;  // null: none yet
        const char* title;
        const char* text;
    };
    // Order matters: the second case's entry is the caption shown in the first, which is still
    // recognised as a caption. In the third, "&&" becomes one "&" in the tip. In the fourth,
    // "R&&D" is shown as "R&D", which equals the entry, so there is no text.
    const Case cases[] = {
        {"&B开始", nullptr, "B开始", ""},
        {"&S终止", "&B开始", "S终止", ""},
        {"&S终止", "停止R&&D下载", "S终止", "停止R&D下载"},
        {"R&&D", "R&D", "R&D", ""},
    };
    for (const Case& c : cases) {
        SetWindowText(cancel, c.caption);
        // A null entry deletes the key, which gives the first case its state with nothing written
        // yet.
        WritePrivateProfileString("JolenStar.exe-61000", "2", c.entry, file);
        CString title;
        CString text;
        // Succeeds even when there is no tip text; callers have to look at the text to know
        // whether there is something to show.
        ASSERT_TRUE(LookupControlTip(CWnd::FromHandle(cancel), title, text));
        EXPECT_EQ(title, c.title) << c.caption;
        EXPECT_EQ(text, c.text) << c.caption;
    }
    char value[64] = {};
    GetPrivateProfileString("JolenStar.exe-61000", "2", "", value, sizeof value, file);
    EXPECT_STREQ(value, "R&D") << "entries are kept as written";
}

TEST_F(ButtonTest, AThreeDimensionalButtonFollowsThePointerOnlyWithTheButtonHeldAndAFlatOneShowsItsBorderOnHover) {
    CTestDialog& dialog = OpenOptions();
    const COLORREF highlight = GetGdiResources().btnHighlight;
    const COLORREF face = GetGdiResources().btnFace;
    struct Case {
        int style;
        bool capturesOnHover;
        COLORREF cornerAway;
        COLORREF cornerOver;
    };
    // The 3D button has a highlighted corner with or without the pointer and does not take the
    // capture on hover. The flat one blends into the face until the pointer is over it.
    for (const Case& c : {Case{CZelButton::kBorder3d, false, highlight, highlight},
                          Case{CZelButton::kBorderFlat, true, face, highlight}}) {
        CZelButton button;
        button.m_nBorderStyle = c.style;
        ASSERT_TRUE(button.Create("图片", WS_CHILD | WS_VISIBLE, CRect(10, 120, 90, 144), &dialog, 5001));
        Pump();
        EXPECT_EQ(ScreenPixel(button.m_hWnd, {0, 0}), c.cornerAway) << c.style;
        Move(button.m_hWnd, {20, 10});
        // Checked straight after the move because the capture is taken in the mouse message
        // itself; the border colour needs the pump below to be painted.
        EXPECT_EQ(GetCapture() == button.m_hWnd, c.capturesOnHover) << c.style;
        Pump();
        EXPECT_EQ(ScreenPixel(button.m_hWnd, {0, 0}), c.cornerOver) << c.style;
        // The next button is made in the same place, so a pointer left here would spoil its check
        // of the corner without hover.
        Move(owner_, {900, 600});
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, AZelButtonTakesItsBitmapsSizeAndHidesWithoutItsBitmap) {
    CTestDialog& dialog = OpenOptions();
    CZelButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 120, 40, 144), &dialog, 5002));
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    button.LoadBitmaps(28594);
    SIZE size{};
    button.SizeToContent(&size, TRUE);
    // The picture's 14 plus 10 more in each direction gives 24 by 24, in place of the 30 by 24 the
    // button was created with.
    EXPECT_EQ(size.cx, 14 + 10);
    EXPECT_EQ(size.cy, 14 + 10);
    EXPECT_TRUE(button.IsWindowVisible());
    // No bitmap loads for this number, and the button hides itself instead of standing there
    // empty.
    button.LoadBitmaps(4711);
    EXPECT_FALSE(button.IsWindowVisible());
}

// A 4 x 4 picture as a bitmap file of the depth.
std::string BitmapFileBytes(int bitCount) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    // The section is made with 32 bits whatever the argument; SaveBmp converts to the wanted depth
    // when it writes.
    info.bmiHeader.biBitCount = 32;
    const HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, nullptr, HANDLE(), 0);
    // A failed save gives an empty string, which the cases expecting a load would then show as a
    // failure.
    const std::string bytes = plat::SaveBmp(bitmap, bitCount).value_or("");
    DeleteObject(bitmap);
    return bytes;
}

TEST_F(ButtonTest, LoadBmpFileRefusesDamagedFilesAndGivesAPaletteOnlyUpTo256Colours) {
    const std::string deep = BitmapFileBytes(24);
    const std::string indexed = BitmapFileBytes(8);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        int paletteEntries;
    };
    // Ten bytes are fewer than the 14 of a bitmap file header. The 24-bit picture has 4 rows of 12
    // bytes, 48 in all, so cutting 8 leaves 40 and the last row incomplete.
    const Case cases[] = {
        {"24 bits", deep, true, 0},
        {"256 colours", indexed, true, 256},
        {"shorter than its header", deep.substr(0, 10), false, 0},
        {"not BM", "XM" + deep.substr(2), false, 0},
        {"bits cut short", deep.substr(0, deep.size() - 8), false, 0},
    };
    for (const Case& c : cases) {
        {
            // The inner block closes the file before LoadBmpFile opens it, and modeCreate empties
            // what the case before wrote.
            CFile file("C:\\JolenStar\\picture.bmp", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
            file.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        }
        CBitmap bitmap;
        CPalette palette;
        EXPECT_EQ(LoadBmpFile(&bitmap, "C:\\JolenStar\\picture.bmp", &palette) != FALSE, c.loads) << c.name;
        // A refused file must also leave the bitmap without a handle, not just return FALSE.
        EXPECT_EQ(bitmap.m_hObject.value != 0, c.loads) << c.name;
        // Without a palette handle the count is taken as 0, which is right for 24 bits, where
        // pixels hold their colours directly.
        EXPECT_EQ(palette.m_hObject ? palette.GetEntryCount() : 0, c.paletteEntries) << c.name;
    }
    CBitmap missing;
    // The palette argument may be null when the caller does not want one.
    EXPECT_FALSE(LoadBmpFile(&missing, "C:\\JolenStar\\missing.bmp", nullptr));
}

}  // namespace
}  // namespace widgetstest
