/*
 * Tests a customisable toolbar and its highlight-painted variant through live windows,
 * notifications, the registry and a profile file. LoadToolBarEx fills the bar from a registered
 * resource and keeps a table of button entries, which the text options, the customise dialog and
 * the reset work from. The text and icon options are static and so shared between bars; a new bar
 * takes the text option from the profile, and it is written back when a bar goes or the process
 * ends. That fixes the order in the fixture: the profile is installed before a bar is made and
 * removed after the bar is gone.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ApplicationProfile.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/ToolBarResources.h"
#include "platform/base/CRect.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/core/ProcessApi.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CToolBarCustomizeDialog.h"
#include "widgets/CToolBarEx.h"
#include "widgets/CToolBarExXP.h"
#include "widgets/ColorTransformApi.h"
#include "widgets/WidgetServices.h"

namespace widgetstest {
namespace {

constexpr UINT kExBar = 125;
constexpr UINT kExOpen = 64201;
constexpr UINT kExSave = 64202;
// Left out of the string table below on purpose, to show what a button without a string does.
constexpr UINT kExNoString = 64203;
constexpr UINT kExPrint = 64204;
// Has a string but no place in the toolbar resource; it serves as the extra button that the
// customise dialog can offer.
constexpr UINT kExExtra = 64205;
constexpr char kExRegistryKey[] = "Software\\Brackwell Corp\\Client Software\\vtq股票分析软件\\Toolbar Settings";

// A zero is a separator, so these five entries need four images.
const UINT kExBarItems[] = {kExOpen, kExSave, 0, kExNoString, kExPrint};
const plat::ToolBarResources::ToolBar kExBarResource{kExBar, 16, 15, kExBarItems, std::size(kExBarItems)};
const plat::ToolBarResources::Registrar kExBarRegistrar(&kExBarResource, 1);
const plat::StringTable::Entry kExBarStrings[] = {
    {kExOpen, "打开页面\n打开"},
    {kExSave, "保存"},
    {kExPrint, "打印页面\n打印"},
    {kExExtra, "导出\n导出"},
};
const plat::StringTable::Registrar kExBarStringsRegistrar(kExBarStrings);

// The settings layer's dialog object, as far as the bar sees it.
class CTestCustomizeDialog : public CToolBarCustomizeDialog {
public:
    using CToolBarCustomizeDialog::CToolBarCustomizeDialog;
    // Does not own the dialog object, so it is good only while the bar keeps that object.
    static inline CTestCustomizeDialog* last = nullptr;
    static inline bool attached = false;
    std::vector<std::pair<int, int>> selected;
    void SelectTextOption(int nOption) override { selected.emplace_back(0, nOption); }
    void SelectIconOption(int nOption) override { selected.emplace_back(1, nOption); }
};

std::unique_ptr<CToolBarCustomizeDialog> MakeTestDialog(CToolBarEx*, int text, int icon) {
    // The bar passes in the options in force and takes ownership of the result; the test keeps a
    // plain pointer to look at it.
    auto dialog = std::make_unique<CTestCustomizeDialog>(text, icon);
    CTestCustomizeDialog::last = dialog.get();
    return dialog;
}

class ToolBarExTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        profile_ = std::make_unique<plat::AppProfile>(SettingsFile("JolenStar.ini"));
        SetApplicationProfile(profile_.get());
        // The bar's parent passes its notifications back to it.
        parentWnd_.SubclassWindow(MakeChild(owner_, 1, {0, 0, 600, 300}));
    }
    void TearDown() override {
        // The bar goes first because its end writes the text option into the profile, which the
        // lines below take away.
        bar_.reset();
        GetWidgetServices().makeToolBarCustomizer = nullptr;
        SetApplicationProfile(nullptr);
        WidgetTest::TearDown();
    }
    // Uses EXPECT and not ASSERT, because a fatal assertion returns without a value and this
    // function has to return a reference.
    CToolBarEx& MakeBar(CWnd* parent, DWORD align = CBRS_TOP) {
        bar_ = std::make_unique<CToolBarEx>();
        EXPECT_TRUE(bar_->CreateEx(parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | align));
        EXPECT_TRUE(bar_->LoadToolBarEx(kExBar));
        Pump();
        return *bar_;
    }
    TBBUTTON Button(int index) const {
        TBBUTTON button;
        bar_->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
        return button;
    }
    // Separators show up as command 0.
    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (int i = 0; i < bar_->GetCount(); ++i) commands.push_back(Button(i).idCommand);
        return commands;
    }
    // The index the control gives the next string it takes.
    int NextStringIndex() const {
        // TB_ADDSTRING takes a list that ends with two nulls; the literal's own terminator is the
        // second. The probe stays in the pool, so calling this moves the next index up by one.
        const char probe[] = "x\0";
        return static_cast<int>(bar_->SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(probe)));
    }
    LRESULT NotifyBar(NMHDR& header, UINT code) {
        header.hwndFrom = bar_->m_hWnd;
        header.idFrom = static_cast<UINT_PTR>(bar_->GetDlgCtrlID());
        header.code = code;
        return parentWnd_.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
    std::string SavedValue() const {
        HKEY key;
        // A missing key or value comes back as an empty string, and so does a value larger than
        // the buffer.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, kExRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
        BYTE data[260];
        DWORD size = sizeof data;
        DWORD type = 0;
        // The value name ends in the bar's resource id, 125.
        const LONG read = RegQueryValueEx(key, "ToolBars-125", nullptr, &type, data, &size);
        RegCloseKey(key);
        // Built with its length, since the saved bytes contain zeros.
        return read == ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data), size) : std::string();
    }

    std::unique_ptr<plat::AppProfile> profile_;
    CWnd parentWnd_;
    std::unique_ptr<CToolBarEx> bar_;
};

TEST_F(ToolBarExTest, TheTextOptionComesFromTheProfileAndAStoredMinusOneMeansNoText) {
    struct Case {
        const char* stored;
        int option;
    };
    // No stored value and -1 both lead to option 2, no text; 0 is text below and 1 is text on the
    // right.
    for (const Case c : {Case{nullptr, 2}, Case{"-1", 2}, Case{"0", 0}, Case{"1", 1}}) {
        profile_->WriteProfileString("工具条", "工具条-DispText", c.stored);
        // A new bar is made after each write, since constructing it is what reads the profile.
        CToolBarEx bar;
        EXPECT_EQ(CToolBarEx::GetTextOption(), c.option) << (c.stored ? c.stored : "none");
        EXPECT_EQ(CToolBarEx::GetIconOption(), 0);
    }
    // A bar going writes the option in force.
    {
        CToolBarEx bar;
        MakeBar(&parentWnd_).SetTextOptions(CToolBarEx::kTextBelow, FALSE);
        bar_.reset();
    }
    // The default of 9 is none of the options, so 0 can only come from a written value.
    EXPECT_EQ(profile_->GetProfileInt("工具条", "工具条-DispText", 9), 0u);
}

TEST_F(ToolBarExTest, TheTextOptionIsSavedWhenTheProcessEndsWithBarsLeft) {
    // Records the exit in place of carrying it out, so the test survives the end of its own
    // process.
    testsupport::FakeProcessControl process;
    MakeBar(&parentWnd_).SetTextOptions(CToolBarEx::kTextOnRight, FALSE);
    // The fixture still holds the bar here, so the saving below cannot come from its destructor.
    plat::EndOwnProcess(0);
    EXPECT_EQ(profile_->GetProfileInt("工具条", "工具条-DispText", 9), 1u);
    EXPECT_EQ(process.exits, std::vector<UINT>{0});
}

TEST_F(ToolBarExTest, ButtonsShowTheTextAfterTheLastLineBreakAddedOnceToTheStringPool) {
    // Starting without text means the buttons have not put strings into the pool yet.
    profile_->WriteProfileInt("工具条", "工具条-DispText", CToolBarEx::kNoText);
    CToolBarEx& bar = MakeBar(&parentWnd_);
    const auto& table = bar.GetButtonTable();
    ASSERT_EQ(table.size(), 5u);
    // The string is "打开页面\n打开": the tip comes first, the button text after the break. A string
    // without a break serves whole, and a missing one gives an empty text.
    EXPECT_EQ(table[0].text, "打开");
    EXPECT_EQ(table[1].text, "保存");
    EXPECT_EQ(table[3].text, "");
    EXPECT_EQ(bar.SendMessage(TB_GETTEXTROWS), 0);
    // An index of -1 means that the button has no string.
    EXPECT_EQ(Button(0).iString, -1);
    EXPECT_TRUE(bar.GetStyle() & CCS_ADJUSTABLE);

    bar.SetTextOptions(CToolBarEx::kTextBelow, TRUE);
    EXPECT_EQ(bar.SendMessage(TB_GETTEXTROWS), 1);
    const INT_PTR open = Button(0).iString;
    EXPECT_GE(open, 0);
    EXPECT_TRUE(Button(0).fsStyle & BTNS_AUTOSIZE);
    // BTNS_SHOWTEXT belongs to the mode with text on the right, where text is chosen button by
    // button.
    EXPECT_FALSE(Button(0).fsStyle & BTNS_SHOWTEXT);
    // Taken before the text is switched off and on again, to see whether that adds strings a
    // second time.
    const int next = NextStringIndex();
    bar.SetTextOptions(CToolBarEx::kNoText, FALSE);
    bar.SetTextOptions(CToolBarEx::kTextBelow, FALSE);
    EXPECT_EQ(Button(0).iString, open);
    // The one step up is the first probe itself; the buttons reused the strings they had added
    // before.
    EXPECT_EQ(NextStringIndex(), next + 1);

    bar.SetTextOptions(CToolBarEx::kTextOnRight, TRUE);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_LIST);
    // With mixed buttons in a list-style bar, text appears just on buttons marked BTNS_SHOWTEXT,
    // so the two go together.
    EXPECT_TRUE(bar.SendMessage(TB_GETEXTENDEDSTYLE) & TBSTYLE_EX_MIXEDBUTTONS);
    EXPECT_TRUE(Button(1).fsStyle & BTNS_SHOWTEXT);
    EXPECT_EQ(Commands(), (std::vector<int>{int(kExOpen), int(kExSave), 0, int(kExNoString), int(kExPrint)}));
}

TEST_F(ToolBarExTest, AMissingResourceFailsButTheTableStillFollowsTheButtonsTheBarHolds) {
    profile_->WriteProfileInt("工具条", "工具条-DispText", CToolBarEx::kTextBelow);
    bar_ = std::make_unique<CToolBarEx>();
    ASSERT_TRUE(bar_->CreateEx(&parentWnd_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // Put in directly, without a resource, so the table can only be built from what the bar holds.
    const UINT held[] = {kExOpen, kExPrint};
    ASSERT_TRUE(bar_->SetButtons(held, static_cast<int>(std::size(held))));
    // No toolbar resource is registered under this id. The call reports failure, yet still sets up
    // table, texts and style.
    EXPECT_FALSE(bar_->LoadToolBarEx(kExBar + 1));
    const auto& table = bar_->GetButtonTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].text, "打印");
    EXPECT_GE(Button(1).iString, 0);
    EXPECT_TRUE(bar_->GetStyle() & CCS_ADJUSTABLE);
}

TEST_F(ToolBarExTest, LargeIconsReloadTheImagesAtTwentyFourPixels) {
    CToolBarEx& bar = MakeBar(&parentWnd_);
    bar.SetIconOptions(CToolBarEx::kLargeIcons, TRUE);
    EXPECT_EQ(CToolBarEx::GetIconOption(), CToolBarEx::kLargeIcons);
    // The message returns the handle as a plain number, which is wrapped again here.
    const auto images = HIMAGELIST(static_cast<DWORD>(bar.SendMessage(TB_GETIMAGELIST)));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 24);
    // Five items less the separator.
    EXPECT_EQ(ImageList_GetImageCount(images), 4);
    CRect item;
    bar.GetItemRect(0, &item);
    EXPECT_GE(item.Height(), 24);
}

TEST_F(ToolBarExTest, CustomisingSavesTheLayoutWithTheOptionsFirstAndCopiesItIntoTheProfile) {
    profile_->WriteProfileInt("工具条", "工具条-DispText", CToolBarEx::kTextBelow);
    CToolBarEx& bar = MakeBar(&parentWnd_);
    GetWidgetServices().makeToolBarCustomizer = MakeTestDialog;
    // The dialog runs until the user closes it; meanwhile the settings
    // layer's object sits on it.
    Then([&] {
        ASSERT_TRUE(CTestCustomizeDialog::last);
        // Noted in a static flag while the dialog is up, because the object need not exist any
        // more when TB_CUSTOMIZE returns.
        CTestCustomizeDialog::attached = CTestCustomizeDialog::last->m_hWnd != HWND();
        // Removes the save button, as a user would in the dialog, so the saved layout differs from
        // the resource.
        bar.SendMessage(TB_DELETEBUTTON, 1);
    });
    bar.SendMessage(TB_CUSTOMIZE);
    EXPECT_TRUE(CTestCustomizeDialog::attached);

    const std::string saved = SavedValue();
    ASSERT_GE(saved.size(), 8u);
    // Two four-byte options lead the value: text below and small icons, both 0. The length is
    // given because the literal would otherwise end at its first null.
    EXPECT_EQ(saved.substr(0, 8), std::string("\0\0\0\0\0\0\0\0", 8));
    // After the 8 option bytes come 4 bytes for each of the 4 remaining buttons, 24 in all.
    EXPECT_EQ(saved.size(), 8u + 4u * 4u);
    std::vector<BYTE> copy;
    ASSERT_TRUE(profile_->GetProfileBinary("Toolbar Setting", "ToolBars-125", copy));
    EXPECT_EQ(std::string(copy.begin(), copy.end()), saved);
    EXPECT_EQ(profile_->GetProfileInt("Toolbar Setting", "TextOptions", 9), 0u);
    EXPECT_EQ(profile_->GetProfileInt("Toolbar Setting", "IconOptions", 9), 0u);

    // Restoring reads the options back and the buttons after them.
    bar.SetTextOptions(CToolBarEx::kNoText, FALSE);
    // Bar and option are both changed first, so that restoring has something to undo.
    bar.SendMessage(TB_DELETEBUTTON, 0);
    TBSAVEPARAMS params{HKEY_CURRENT_USER, kExRegistryKey, "ToolBars-125"};
    // FALSE in wParam restores; TRUE would save.
    bar.SendMessage(TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(CToolBarEx::GetTextOption(), CToolBarEx::kTextBelow);
    // The button deleted just now is back, while the save button, removed before saving, stays
    // away.
    EXPECT_EQ(Commands(), (std::vector<int>{int(kExOpen), 0, int(kExNoString), int(kExPrint)}));
}

TEST_F(ToolBarExTest, ASavedValueTooShortForTheOptionsIsNotRestored) {
    CToolBarEx& bar = MakeBar(&parentWnd_);
    HKEY key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kExRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Four bytes, half of what the two options need. They hold a valid command, so reading them as
    // a layout could leave one button in place of five.
    const DWORD shortValue = kExOpen;
    RegSetValueEx(key, "ToolBars-125", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&shortValue), sizeof shortValue);
    RegCloseKey(key);
    TBSAVEPARAMS params{HKEY_CURRENT_USER, kExRegistryKey, "ToolBars-125"};
    bar.SendMessage(TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(Commands().size(), 5u);
}

TEST_F(ToolBarExTest, ResetBringsBackTheResourceButtonsInOrderWithNoTextAndSmallIcons) {
    profile_->WriteProfileInt("工具条", "工具条-DispText", CToolBarEx::kTextBelow);
    CToolBarEx& bar = MakeBar(&parentWnd_);
    CToolBarEx::ButtonEntry extra;
    extra.button.idCommand = int(kExExtra);
    extra.button.iBitmap = 4;
    extra.button.fsState = TBSTATE_ENABLED;
    extra.text = "导出";
    // Puts the entry into the table without placing it on the bar.
    extra.bInitiallyVisible = FALSE;
    const std::vector<CToolBarEx::ButtonEntry> extras{extra};
    bar.RebuildButtons(&extras);
    // The five resource entries with the extra one behind them, at index 5.
    ASSERT_EQ(bar.GetButtonTable().size(), 6u);

    // What the customise dialog offers: the table, extras too.
    NMTOOLBAR info;
    char text[16] = {};
    info.pszText = text;
    info.cchText = sizeof text;
    info.iItem = 5;
    EXPECT_EQ(NotifyBar(info.hdr, TBN_GETBUTTONINFO), TRUE);
    EXPECT_EQ(info.tbButton.idCommand, int(kExExtra));
    EXPECT_STREQ(text, "导出");
    info.iItem = 6;
    // Index 6 is past the table, and FALSE ends the dialog's list.
    EXPECT_EQ(NotifyBar(info.hdr, TBN_GETBUTTONINFO), FALSE);
    info.tbButton.idCommand = int(kExSave);
    // A hidden button must not be offered for removal; the same button in a visible state may be.
    info.tbButton.fsState = TBSTATE_HIDDEN;
    EXPECT_EQ(NotifyBar(info.hdr, TBN_QUERYDELETE), FALSE);
    info.tbButton.fsState = 0;
    EXPECT_EQ(NotifyBar(info.hdr, TBN_QUERYDELETE), TRUE);
    NMTBCUSTOMIZEDLG init;
    EXPECT_EQ(NotifyBar(init.hdr, TBN_INITCUSTOMIZE), TBNRF_HIDEHELP);

    // Takes away a resource button and adds the extra one, so the reset has to undo both.
    bar.SendMessage(TB_DELETEBUTTON, 0);
    bar.SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&extra.button));
    NMHDR reset;
    EXPECT_EQ(NotifyBar(reset, TBN_RESET), TRUE);
    // The extra button is gone again, because its entry is not initially visible.
    EXPECT_EQ(Commands(), (std::vector<int>{int(kExOpen), int(kExSave), 0, int(kExNoString), int(kExPrint)}));
    EXPECT_EQ(CToolBarEx::GetTextOption(), CToolBarEx::kNoText);
    EXPECT_EQ(Button(0).iString, -1);
}

TEST_F(ToolBarExTest, AVerticalBarPutsEachButtonOnItsRowAndListsWhatDoesNotFitFromItsBottomZone) {
    // The frame is too low for the whole column, so some buttons fall into the bottom zone.
    auto* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 110});
    ASSERT_TRUE(frame);
    CToolBarEx& bar = MakeBar(frame, CBRS_LEFT);
    frame->RecalcLayout();
    Pump();
    // Each button ends a row; the separator ends the row of the button
    // before it, as the line between them.
    std::vector<bool> wraps;
    for (int i = 0; i < bar.GetCount(); ++i) wraps.push_back((Button(i).fsState & TBSTATE_WRAP) != 0);
    // The last button needs no wrap, as no row follows it.
    EXPECT_EQ(wraps, (std::vector<bool>{true, false, true, true, false}));
    CRect horizontal(0, 0, 100, 400);
    bar.CalcInsideRect(horizontal, TRUE);
    CRect inside(0, 0, 100, 400);
    bar.CalcInsideRect(inside, FALSE);
    // Both calls start from the same rectangle, so the difference is the room kept at the bottom
    // of a vertical bar alone.
    EXPECT_EQ(horizontal.bottom - inside.bottom, 60);

    HMENU shown;
    std::vector<std::string> items;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // The menu is read inside the hook, while it is open, and its texts are copied out.
        CMenu* menu = CMenu::FromHandle(request.menu);
        for (int i = 0; i < static_cast<int>(menu->GetMenuItemCount()); ++i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            // A separator has no text and is recorded as a dash.
            items.emplace_back(text.IsEmpty() ? "-" : text.GetString());
        }
        shown = request.menu;
        // Zero means that nothing was chosen, so no command follows.
        return 0;
    });
    // The zone lies in the room the bar keeps below its buttons.
    CRect window;
    bar.GetWindowRect(&window);
    // Click takes client coordinates, so the window's edges are converted first.
    bar.ScreenToClient(&window);
    CRect print;
    bar.GetItemRect(4, &print);
    Click(bar, {window.CenterPoint().x, window.bottom - 10});
    ASSERT_TRUE(shown);
    // The buttons whose place ends in the zone, in the bar's order; the
    // one without a command string is left out.
    ASSERT_GT(print.bottom, window.bottom - 50);
    // The menu shows the first line of a command string, where the button itself would show the
    // part after the break.
    EXPECT_EQ(items, (std::vector<std::string>{"保存", "-", "打印页面"}));
    frame->DestroyWindow();
}

TEST_F(ToolBarExTest, AFlatBarHasFaceBordersADottedGripAndWhileVerticalChevronsThatOutliveOtherBars) {
    auto* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    ASSERT_TRUE(frame);
    CToolBarEx& bar = MakeBar(frame, CBRS_LEFT | CBRS_GRIPPER | CBRS_BORDER_ANY);
    frame->RecalcLayout();
    Pump();
    CRect window;
    bar.GetWindowRect(&window);
    bar.ScreenToClient(&window);
    // Offsets count from the window's corner and not the client area's, since border, grip and
    // chevrons lie around the buttons.
    const auto at = [&](int x, int y) { return ScreenPixel(bar, {window.left + x, window.top + y}); };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(at(0, 0), face);
    // Inside the one-pixel border: dashes four deep, every other column.
    EXPECT_EQ(at(1 + 4, 1 + 3), shadow);
    EXPECT_EQ(at(1 + 4, 1 + 6), shadow);
    EXPECT_EQ(at(1 + 5, 1 + 3), face);
    // Offset 6 is a dashed column again, and row 7 is the first below the dash that fills rows 3
    // to 6.
    EXPECT_EQ(at(1 + 6, 1 + 7), face);

    // Chevrons stand over the bottom zone, left and right.
    const auto chevronPixels = [&] {
        std::vector<COLORREF> pixels;
        // A block of 9 by 9 pixels at the left edge, starting where the 50-pixel zone begins.
        for (int y = window.Height() - 50; y < window.Height() - 41; ++y) {
            for (int x = 0; x < 9; ++x) pixels.push_back(at(x, y));
        }
        return pixels;
    };
    const std::vector<COLORREF> chevrons = chevronPixels();
    // At least one pixel differs from the face colour, so something was drawn there.
    EXPECT_NE(std::count(chevrons.begin(), chevrons.end(), face), std::ssize(chevrons));
    {
        // Made and destroyed while the first bar lives; its end must not take away what the first
        // bar draws its chevrons with.
        CToolBarEx other;
    }
    // SWP_FRAMECHANGED has the frame worked out and drawn again without moving or resizing the
    // bar; otherwise the old pixels would prove nothing.
    bar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
    EXPECT_EQ(chevronPixels(), chevrons);
    frame->DestroyWindow();
}

TEST_F(ToolBarExTest, TheBarKeepsRightClicksToItself) {
    CToolBarEx& bar = MakeBar(&parentWnd_);
    ClearLog();
    bar.SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(bar.m_hWnd.value), MAKELPARAM(50, 50));
    // By default an unhandled WM_CONTEXTMENU climbs from parent to parent and would reach the
    // owner window.
    EXPECT_TRUE(Messages(owner_, {WM_CONTEXTMENU}).empty());
}

// Keeps its bar in the inherited bar_, so the helpers and the order of teardown of the base
// fixture apply to it too.
class XPToolBarTest : public ToolBarExTest {
protected:
    CToolBarExXP& MakeXPBar() {
        auto bar = std::make_unique<CToolBarExXP>();
        EXPECT_TRUE(bar->CreateEx(&parentWnd_, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        EXPECT_TRUE(bar->LoadToolBar(kExBar));
        // The fixed width leaves bare ground to the right of the last button, where a test samples
        // it.
        bar->MoveWindow(0, 0, 400, 30);
        CToolBarExXP& result = *bar;
        bar_ = std::move(bar);
        Pump();
        return result;
    }
    CRect Item(int index) const {
        CRect rect;
        bar_->GetItemRect(index, &rect);
        return rect;
    }
    static COLORREF Highlight(int lightness, int saturation) {
        return HLSTransform(GetSysColor(COLOR_HIGHLIGHT), lightness, saturation);
    }
};

TEST_F(XPToolBarTest, TheBarPaintsItsGroundAndHotOrCheckedButtonsInHighlightShades) {
    CToolBarExXP& bar = MakeXPBar();
    EXPECT_EQ(bar.m_cxLeftBorder, 0);
    EXPECT_EQ(bar.SendMessage(TB_GETEXTENDEDSTYLE), LRESULT{TBSTYLE_EX_DRAWDDARROWS});
    // Sampled 20 pixels past the last button, where the ground is the face colour made lighter.
    EXPECT_EQ(ScreenPixel(bar, {Item(4).right + 20, 5}), HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0));
    bar.SendMessage(TB_SETHOTITEM, 0);
    // This message names the button by command, while TB_SETHOTITEM above takes an index.
    bar.SendMessage(TB_CHECKBUTTON, kExSave, MAKELONG(TRUE, 0));
    bar.Invalidate();
    Pump();
    EXPECT_EQ(ScreenPixel(bar, {Item(0).left, Item(0).top}), GetSysColor(COLOR_HIGHLIGHT));
    // The corner pixel is the border in the full highlight colour; one pixel further in lies the
    // fill, which differs between hot and checked.
    EXPECT_EQ(ScreenPixel(bar, {Item(0).left + 1, Item(0).top + 1}), Highlight(70, -57));
    EXPECT_EQ(ScreenPixel(bar, {Item(1).left + 1, Item(1).top + 1}), Highlight(80, -66));
}

TEST_F(XPToolBarTest, PressingADropDownsArrowLightsItsBodyAsHotNotPressed) {
    CToolBarExXP& bar = MakeXPBar();
    TBBUTTONINFO info;
    // Limits the change to the style, so the other fields of the structure are ignored.
    info.dwMask = TBIF_STYLE;
    info.fsStyle = BTNS_DROPDOWN;
    bar.SendMessage(TB_SETBUTTONINFO, kExOpen, reinterpret_cast<LPARAM>(&info));
    Pump();
    const CRect item = Item(0);
    // Five pixels from the right edge lies on the arrow part of a drop-down button.
    const POINT arrow{item.right - 5, item.CenterPoint().y};
    // The pointer moves there first, which makes the button hot before it is pressed.
    Move(bar, arrow);
    Press(bar, arrow);
    bar.Invalidate();
    Pump();
    // Sampled while the mouse button is still down, as releasing it would end the state being
    // tested.
    EXPECT_EQ(ScreenPixel(bar, {item.left + 1, item.top + 1}), Highlight(70, -57));
    Release(bar, arrow);
    Press(bar, {item.left + 3, item.top + 3});
    bar.Invalidate();
    Pump();
    // A press on the body gives the third, darker shade, which shows that the arrow press above
    // was treated differently.
    EXPECT_EQ(ScreenPixel(bar, {item.left + 1, item.top + 1}), Highlight(50, -50));
    Release(bar, {item.left + 3, item.top + 3});
}

TEST_F(XPToolBarTest, ControlsOnSeparatorsHideWhileTheBarIsDockedVertically) {
    CToolBarExXP& bar = MakeXPBar();
    CWnd control;
    control.CreateEx(0, testsupport::kTestClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 18), &bar, 64210);
    // Giving the separator the control's id and width ties the two together.
    bar.SetButtonInfo(2, 64210, TBBS_SEPARATOR, 40);
    bar.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_FALSE(control.IsWindowVisible());
    bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    EXPECT_TRUE(control.IsWindowVisible());
    CRect placed;
    control.GetWindowRect(&placed);
    bar.ScreenToClient(&placed);
    // Once the bar is horizontal again, the control has to stand exactly where its separator
    // begins.
    EXPECT_EQ(placed.left, Item(2).left);
}

}  // namespace
}  // namespace widgetstest
