/*
 * Drives the modal settings sheet, and the dialogs opened beside it, from inside their own message
 * loops. A test queues steps with Then() and makes a call that blocks while the window is open;
 * the steps find that window as the active one, work its controls and close it. Checks after the
 * blocking call read what was stored in the shared options, the scheme file, the profile and the
 * ini files. Steps have to be queued before the blocking call, and one of them has to end the
 * loop. IdleScript::Done() then confirms that no step was left unrun.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "platform/afx/CPropertyPage.h"
#include "platform/afx/PropertySheetConstants.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/HotKeyConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/COrielApp.h"
#include "shell/ShellServices.h"
#include "shell/StartSchemesApi.h"
#include "shell/SystemSettingsApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/CBasicParamPage.h"
#include "tools/settings/CDlgAddExpPro.h"
#include "tools/settings/CDlgColorSetting.h"
#include "tools/settings/CDlgRealTimeInfoSetting.h"
#include "tools/settings/CSystemSetProSheet.h"
#include "tools/settings/CTechUnionDlg.h"
#include "tools/settings/SchemeTemplApi.h"
#include "tools/settings/SettingsListHost.h"
#include "platform/gdi/GdiConstants.h"
#include "widgets/CDlgSetLineStyle.h"
#include "widgets/CFODropColorPaletteControl.h"
#include "widgets/PropertyListHost.h"
#include "widgets/PropertyListItem.h"
#include "widgets/WidgetServices.h"

namespace toolstest {
namespace {

// The options of the parameter pages the tests edit, by id.
constexpr int kTipLines = 4048;      // edit 26175
constexpr int kTipDelay = 4049;      // edit 26176
constexpr int kMultiChart = 4032;    // combo 26187
constexpr int kBossKey = 4046;       // hot key 26228
constexpr int kHideNotice = 4045;    // check 26213
constexpr int kMinuteCount = 4028;   // hidden edit 26172
constexpr int kCloseNotice = 4043;   // check 26211

// Points the global services at the sheet under test and at a counting host, and lays down one
// small colour scheme. Both service pointers outlive a test, so what SetUp() installs here
// TearDown() takes out again.
class SettingsSheetTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        GetWidgetServices().propertyListHost = &host_;
        GetShellServices().runSystemSettings = &CSystemSetProSheet::RunSettings;
        // The colour scheme in force, which the parameter pages write to.
        WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;0\r\n");
        // The name 经典 has to agree in three places: the section of ColorTempl.cfg, this entry and
        // the profile entry below. SchemeLine() reads the same section.
        WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=经典\r\n");
        profile_->WriteProfileString("system", "ColorTempl.cfg", "经典");
    }
    void TearDown() override {
        // A default-built ShellServices supplies the pointer's initial value, so the next test
        // does not inherit this one.
        GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
        // host_ is a member of the fixture, so the global pointer to it must be cleared before the
        // fixture is destroyed.
        GetWidgetServices().propertyListHost = nullptr;
        SchemeTest::TearDown();
    }

    // The sheet the modal loop shows.
    static CSystemSetProSheet& OpenSheet() {
        // Usable only from a queued step, while the sheet is the active window. The permanent
        // handle map returns the object that owns the window, which lets the cast tell the sheet
        // from some other dialog.
        auto* sheet = dynamic_cast<CSystemSetProSheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    static CWnd& ShownPage(CSystemSetProSheet& sheet) { return *sheet.GetActivePage(); }
    // Looks on the active page only. A step that wants a control of another page calls
    // SetActivePage() first, or goes through FindPage().
    static CWnd& Control(CSystemSetProSheet& sheet, int id) { return *ShownPage(sheet).GetDlgItem(id); }
    static std::string Text(CWnd& control) {
        CString text;
        control.GetWindowText(text);
        return text.str();
    }
    static std::string SchemeLine(const char* key) {
        return IniGetString("经典", key, "<none>", SettingsFile("ColorTempl.cfg")).str();
    }
    // SendMessage returns after the sheet has handled the command, so the saving is done by the
    // time the step ends.
    static void PressOk(CSystemSetProSheet& sheet) { sheet.SendMessage(WM_COMMAND, IDOK); }

    CountingHost host_;
};

// The start value may be a page's id or its index: 10102 and the index 3 lead to the same place,
// while 2 and 4 are taken as indexes. With nine pages the indexes run from 0 to 8, so 9 matches
// nothing and the first page is shown.
TEST_F(SettingsSheetTest, TheSheetOpensOnThePageOfTheIndexOrTheKey) {
    struct Case {
        int start;
        int shown;
    };
    // Index 4 is the commentary page.
    const Case cases[] = {{130, 0},   {30853, 1}, {294, 2},   {10102, 3}, {2, 2},     {4, 4},
                          {10161, 4}, {10020, 5}, {30849, 6}, {10091, 7}, {30851, 8}, {9, 0}};
    for (const Case& c : cases) {
        // One step for each opening. It has to cancel the sheet itself, since RunSystemSettings()
        // below returns only after that.
        Then([&] {
            CSystemSetProSheet& sheet = OpenSheet();
            EXPECT_EQ(sheet.GetActiveIndex(), c.shown) << c.start;
            EXPECT_EQ(Text(sheet), "系统设置");
            sheet.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(RunSystemSettings(&ownerWnd_, c.start), IDCANCEL) << c.start;
    }
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// The order of the titles is the order of the page indexes, which other tests here rely on when
// they call SetActivePage(0), (2) or (3).
TEST_F(SettingsSheetTest, ThePagesAreFiledByTemplateWithoutApplyOrContextHelp) {
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        ASSERT_EQ(sheet.GetPageCount(), 9);
        std::vector<std::string> titles;
        for (int index = 0; index < sheet.GetPageCount(); ++index) titles.push_back(sheet.GetPage(index)->GetTitle().str());
        EXPECT_EQ(titles, (std::vector<std::string>{"色彩设置", "字体设置", "基本参数设置", "高级参数设置", "实时解盘设置",
                                                    "外部程序", "定义常用指标", "指标组合设置", "自定义键盘"}));
        // The colour and the font page share the class CDlgColorSetting, as id 130 finds one too.
        // The cast alone would not tell them apart, so the kind is checked.
        EXPECT_EQ(dynamic_cast<CDlgColorSetting*>(sheet.FindPage(30853))->GetPageKind(), 2);
        EXPECT_NE(dynamic_cast<CBasicParamPage*>(sheet.FindPage(10102)), nullptr);
        EXPECT_NE(dynamic_cast<CTechUnionDlg*>(sheet.FindPage(10091)), nullptr);
        EXPECT_NE(dynamic_cast<CDlgAddExpPro*>(sheet.FindPage(10020)), nullptr);
        // The button still exists, since GetDlgItem() has to find it; it is just hidden.
        EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        EXPECT_EQ(sheet.GetExStyle() & WS_EX_CONTEXTHELP, 0u);
        sheet.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(RunSystemSettings(&ownerWnd_, 0), IDCANCEL);
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

TEST_F(SettingsSheetTest, TheCommentaryPageListsEachKindsCategoriesAndStoresTheSuppressedOnes) {
    WriteSettingsFile("serversetting.ini",
                      "[实时解盘-263]\r\n7=盘中直播;x\r\n8=收评;y\r\n9=\r\n[实时解盘-266]\r\n3=早评\r\n");
    // Category 8 starts out suppressed, with blanks around the number to show that they do not
    // spoil the match.
    profile_->WriteProfileString("UserData", "实时解盘", " 8 ");
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        auto* page = dynamic_cast<CDlgRealTimeInfoSetting*>(sheet.GetActivePage());
        ASSERT_NE(page, nullptr);
        CZelListCtrlBase& list = page->Categories();
        // Kind 266 first; a kind's later categories above its earlier ones.
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            // The mask asks for the image alone, because the image is the on/off mark: 1 for a
            // category that is shown, 0 for a suppressed one. The texts are read separately.
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            list.GetItem(&item);
            rows.push_back(list.GetItemText(row, 0).str() + " " + std::to_string(item.iImage) + " " +
                           list.GetItemText(row, 1).str());
        }
        // Section 263 has three keys but gives two rows: 9 has an empty value and is left out. 收评
        // has image 0 because its number, 8, is in the profile.
        EXPECT_EQ(rows, (std::vector<std::string>{"早评 1 未知", "收评 0 未知", "盘中直播 1 未知"}));
        EXPECT_EQ(page->IsDlgButtonChecked(CDlgRealTimeInfoSetting::IDC_NEWS_EXPRESS), BST_CHECKED);
        // Switches off row 2, 盘中直播, which is category 7. With only LVIF_IMAGE in the mask,
        // SetItem() leaves the row's text alone.
        LVITEM off{};
        off.mask = LVIF_IMAGE;
        off.iItem = 2;
        off.iImage = 0;
        list.SetItem(&off);
        page->CheckDlgButton(CDlgRealTimeInfoSetting::IDC_NEWS_EXPRESS, BST_UNCHECKED);
        PressOk(sheet);
    });
    EXPECT_EQ(RunSystemSettings(&ownerWnd_, CDlgRealTimeInfoSetting::IDD), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    // The suppressed numbers are written in row order: 收评 (8) stands in row 1 and 盘中直播 (7) in row
    // 2, which gives "8;7".
    EXPECT_EQ(profile_->GetProfileString("UserData", "实时解盘", "<none>"), "8;7");
    // GetProfileInt() returns an unsigned number, so the cast is needed for -1 to compare as -1.
    // The default -5 differs from both expected values, so a missing key fails the check.
    EXPECT_EQ(static_cast<int>(profile_->GetProfileInt("UserData", "RealtimeInfoOpen", -5)), 1);
    EXPECT_EQ(static_cast<int>(profile_->GetProfileInt("UserData", "NewsExpressInfoOpen", -5)), -1);
    EXPECT_EQ(GetNewsExpressSwitch(), -1) << "in force at once";
    // The switch is global and was changed by OK, so it is put back for the tests that follow.
    SetNewsExpressSwitch(0);
}

// Edits two parameter pages in one opening and saves them with a single OK. The values are then
// looked for in the options in memory, in the scheme file, in the profile and in JolenStar.ini,
// because one option can go to more than one of them.
TEST_F(SettingsSheetTest, ThePagesShowTheValuesAndOkStoresThemInTheSchemeAndTheProfiles) {
    Option(kMinuteCount).value = "120";
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        EXPECT_EQ(Text(Control(sheet, 26175)), "10");
        EXPECT_EQ(Text(Control(sheet, 26187)), "2*2");
        // A hot key control packs the key in the low byte and the modifiers in the high byte. The
        // option's text uses a wider step between them, as the check of kBossKey below shows.
        EXPECT_EQ(Control(sheet, 26228).SendMessage(HKM_GETHOTKEY), MAKEWORD(VK_F11, HOTKEYF_CONTROL));
        EXPECT_EQ(ShownPage(sheet).IsDlgButtonChecked(26213), BST_CHECKED);
        // Ctrl+Alt+H, a table choice, a check box.
        Control(sheet, 26228).SendMessage(HKM_SETHOTKEY, MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT));
        // Index 1 is the second entry, "2,纵向表格线". No CBN_SELCHANGE is sent, so the page has to
        // take the choice from the control itself.
        Control(sheet, 26189).SendMessage(CB_SETCURSEL, 1);
        ShownPage(sheet).CheckDlgButton(26213, BST_UNCHECKED);
        // Page 2 is left with unsaved edits. OK is pressed on page 3, yet the checks below expect
        // the edits of both pages.
        sheet.SetActivePage(3);
        EXPECT_EQ(Text(Control(sheet, 26170)), "10");
        Control(sheet, 26170).SetWindowText("20");
        // 37 is no multiple of 5, and the integer division 37 / 5 gives the 7 expected below.
        Control(sheet, 26172).SetWindowText("37");
        Control(sheet, 26178).SetWindowText("5");
        ShownPage(sheet).CheckDlgButton(26211, BST_UNCHECKED);
        PressOk(sheet);
    });
    // Taken after the step was queued but before it runs, so an increase belongs to this opening.
    // The check asks for at least one broadcast and does not fix their number.
    const int broadcasts = host_.broadcasts;
    EXPECT_EQ(RunSystemSettings(&ownerWnd_, 294), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_GT(host_.broadcasts, broadcasts);

    EXPECT_EQ(Option(kBossKey).value, "393288") << "(control + alt) * 65536 + 'H'";
    EXPECT_EQ(Option(4034).value, "2,纵向表格线");
    EXPECT_EQ(Option(kHideNotice).value, "0");
    EXPECT_EQ(Option(kCloseNotice).value, "0");
    EXPECT_EQ(Option(kMinuteCount).value, "7") << "not a multiple of 5: stored divided by 5";
    EXPECT_EQ(SchemeLine("快速隐藏热键-4046"), "8;4046;2;393288");
    EXPECT_EQ(SchemeLine("多日线天数-4024"), "8;4024;2;20");
    EXPECT_EQ(SchemeLine("关闭系统时候显示提示-4043"), "8;4043;2;0");
    // This option is stored a second time, outside the scheme, in a profile section and key that
    // both bear its name.
    EXPECT_EQ(profile_->GetProfileInt("多日线天数", "多日线天数", 0), 20u);
    EXPECT_EQ(IniReadInt("通讯测试时间", "自动连接测试最长等待时间", 0, SettingsFile("JolenStar.ini")), 5);

    // The next opening shows the hot key again.
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        EXPECT_EQ(Control(sheet, 26228).SendMessage(HKM_GETHOTKEY), MAKEWORD('H', HOTKEYF_CONTROL | HOTKEYF_ALT));
        PressOk(sheet);
    });
    RunSystemSettings(&ownerWnd_, 294);
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// A number out of range is neither clamped nor refused: 70000 in the line count becomes the
// default 10, not 65535. The limits themselves are accepted, 65535 for the line count and 100 for
// the delay, and text that is no number counts as out of range.
TEST_F(SettingsSheetTest, NumbersOutOfRangeAreStoredAsTheirDefaults) {
    struct Case {
        int control;
        const char* typed;
        int option;
        const char* stored;
    };
    const Case cases[] = {
        {26175, "0", kTipLines, "10"},      {26175, "70000", kTipLines, "10"}, {26175, "65535", kTipLines, "65535"},
        {26176, "50", kTipDelay, "800"},    {26176, "100", kTipDelay, "100"},  {26165, "abc", 4019, "1"},
    };
    // The cases share the options, so each opening starts from the value the case before it
    // stored.
    for (const Case& c : cases) {
        Then([&] {
            CSystemSetProSheet& sheet = OpenSheet();
            Control(sheet, c.control).SetWindowText(c.typed);
            PressOk(sheet);
        });
        RunSystemSettings(&ownerWnd_, 294);
        EXPECT_EQ(Option(c.option).value, c.stored) << c.control << " " << c.typed;
    }
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// A value missing from the combo's list is not kept behind the user's back: the combo shows no
// selection, and OK replaces "9*9" with an empty text.
TEST_F(SettingsSheetTest, AComboValueWithoutEntryLeavesNoSelectionAndIsSavedEmpty) {
    Option(kMultiChart).value = "9*9";
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        EXPECT_EQ(Control(sheet, 26187).SendMessage(CB_GETCURSEL), CB_ERR);
        // The number in an entry's text counts from 1 and the combo index from 0, so entry "4" has
        // index 3.
        EXPECT_EQ(Control(sheet, 26188).SendMessage(CB_GETCURSEL), 3) << "\"4,无表格线\"";
        PressOk(sheet);
    });
    RunSystemSettings(&ownerWnd_, 294);
    EXPECT_EQ(Option(kMultiChart).value, "");
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// Both parameter pages are visited first, so their windows exist and show the changed values when
// the defaults are restored from the colour page.
TEST_F(SettingsSheetTest, RestoringTheDefaultsReloadsTheOpenParameterPages) {
    Option(kTipLines).value = "7";
    Option(4024).value = "30";
    Option(4033).value = "1,横向表格线";
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        sheet.SetActivePage(3);
        EXPECT_EQ(Text(Control(sheet, 26170)), "30");
        sheet.SetActivePage(2);
        EXPECT_EQ(Text(Control(sheet, 26175)), "7");
        EXPECT_EQ(Text(Control(sheet, 26188)), "1,横向表格线");
        sheet.SetActivePage(0);
        ShownPage(sheet).SendMessage(WM_COMMAND, MAKEWPARAM(CDlgColorSetting::kRestoreButton, BN_CLICKED), 0);
    });
    // The first step leaves the sheet open, so this one meets the same sheet after the restore.
    // The colour page is still active, hence FindPage() in place of Control().
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        EXPECT_EQ(Text(*sheet.FindPage(294)->GetDlgItem(26175)), "10");
        EXPECT_EQ(Text(*sheet.FindPage(10102)->GetDlgItem(26170)), "10");
        EXPECT_EQ(Text(*sheet.FindPage(294)->GetDlgItem(26188)), "4,无表格线") << "a drop-down list chooses again";
        sheet.SendMessage(WM_COMMAND, IDCANCEL);
    });
    RunSystemSettings(&ownerWnd_, 130);
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

TEST_F(SettingsSheetTest, RunAloneThePageFocusesItsOptionAndSavesWithOk) {
    // Cancel has to come first. Both rounds expect the delay to start from 800, and the round with
    // OK leaves 900 behind.
    for (const INT_PTR answer : {IDCANCEL, IDOK}) {
        Then([&] {
            CWnd* dialog = CWnd::FromHandlePermanent(GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(GetFocus(), dialog->GetDlgItem(26176)->GetSafeHwnd());
            dialog->GetDlgItem(26176)->SetWindowText("900");
            // The expected answer doubles as the id of the button that gives it, IDCANCEL or IDOK.
            CWnd& button = *dialog->GetDlgItem(static_cast<int>(answer));
            CRect client;
            button.GetClientRect(&client);
            Click(button, client.CenterPoint());
        });
        EXPECT_EQ(CBasicParamPage::EditOption(Option(kTipDelay), &ownerWnd_), answer);
        EXPECT_EQ(Option(kTipDelay).value, answer == IDOK ? "900" : "800");
    }
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// The path the user takes: a colour in the colour page's list, a value on
// a parameter page, OK; the next start applies both, and a value saved
// before on a page that stayed closed is still there.
TEST_F(SettingsSheetTest, EditsOnThePagesAreInForceAtTheNextStart) {
    // A null value deletes the key that SetUp() wrote, so the profile no longer names a scheme and
    // windowstyle.ini is left to do so.
    profile_->WriteProfileString("system", "ColorTempl.cfg", nullptr);
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;0\r\n多日线天数-4024=8;4024;2;20\r\n");
    GetShellServices().applyStartSchemes = &ApplySavedSchemes;
    RunStartSchemesStep();
    // Shows that the start step read the scheme file, before anything is edited.
    ASSERT_EQ(Option(4024).value, "20");
    Then([&] {
        CSystemSetProSheet& sheet = OpenSheet();
        PickColour(*dynamic_cast<CDlgColorSetting*>(sheet.FindPage(130)), kRise, 0x00AA00);
        // Page 3, which holds option 4024, is never shown. Its value must survive OK although its
        // page has no controls to read it from.
        sheet.SetActivePage(2);
        Control(sheet, 26175).SetWindowText("12");
        PressOk(sheet);
    });
    EXPECT_EQ(RunSystemSettings(&ownerWnd_, 130), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());

    // Stands in for a fresh start: colours and options go back to their defaults in memory, so the
    // 12 checked below can come only from the saved scheme.
    RestoreDefaultColours();
    ASSERT_EQ(Option(kTipLines).value, "10");
    RunStartSchemesStep();
    GetShellServices().applyStartSchemes = ShellServices().applyStartSchemes;
    EXPECT_EQ(Colour(kRise).colour, 0x00AA00u);
    EXPECT_EQ(Option(kTipLines).value, "12");
    EXPECT_EQ(Option(4024).value, "20");
}

// The program's host opens a value option of a property list on the basic
// parameter page, run alone and focused on the option's control.
TEST_F(SettingsSheetTest, TheProgramsHostEditsAListsValueOptionOnTheBasicPage) {
    // Replaces the counting host with the real one for this test. TearDown() clears the pointer.
    GetWidgetServices().propertyListHost = &SettingsListHost::Instance();
    MakeList();
    AddRow(PropertyListItem::kOption, kTipLines);
    CRect row;
    list_.GetItemRect(0, &row);
    Then([&] {
        CWnd* dialog = CWnd::FromHandlePermanent(GetActiveWindow());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(*dialog), "基本参数设置");
        EXPECT_EQ(GetFocus(), dialog->GetDlgItem(26175)->GetSafeHwnd());
        dialog->GetDlgItem(26175)->SetWindowText("15");
        dialog->SendMessage(WM_COMMAND, IDOK);
    });
    // The click opens the dialog and returns when it has closed, so the step above has already run
    // when the next line is reached.
    Click(list_, CPoint(row.left + 8, row.CenterPoint().y));
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(Option(kTipLines).value, "15");
    EXPECT_EQ(SchemeLine("TIP提示文本显示最大行数-4048"), "8;4048;2;15");
}

// The program's host edits a line colour's pen in "设置线条风格": the
// combos show the item's pen and OK writes the picks back. The dialog is
// owned by the list's window, which it disables while it runs.
TEST_F(SettingsSheetTest, TheProgramsHostEditsALineColoursPenInTheLineStyleDialog) {
    GetWidgetServices().propertyListHost = &SettingsListHost::Instance();
    // A reference to the shared colour item, so what the dialog writes back can be read through it
    // after the dialog is gone.
    ColorItem& line = Colour(kGridLine);
    line.penStyle = PS_DOT;
    line.penWidth = 2;
    MakeList();
    AddRow(PropertyListItem::kColor, kGridLine);
    list_.SetCurSel(0);
    Then([&] {
        auto* dialog = dynamic_cast<CDlgSetLineStyle*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(*dialog), "设置线条风格");
        EXPECT_EQ(::GetWindow(dialog->m_hWnd, GW_OWNER), owner_);
        EXPECT_FALSE(::IsWindowEnabled(owner_));
        // The index is not the PS_ constant: PS_DOT is 2 but stands at index 1. The width combo is
        // plainer, with width 2 at index 1.
        EXPECT_EQ(dialog->m_styleCombo.GetCurSel(), 1) << "dotted is the second style";
        EXPECT_EQ(dialog->m_widthCombo.GetCurSel(), 1);
        dialog->m_styleCombo.SetCurSel(3);
        // Clears the selection, so OK gets a new style but no width to go with it.
        dialog->m_widthCombo.SetCurSel(-1);
        dialog->SendMessage(WM_COMMAND, IDOK);
    });
    list_.SendMessage(WM_FO_LINESTYLE, 0, 0);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(line.penStyle, PS_DASHDOT);
    EXPECT_EQ(line.penWidth, 2) << "a width combo without a selection keeps the width";
    // The owner must be enabled and active again, or the user could not go on working in the
    // list's window.
    EXPECT_TRUE(::IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_);
}

}  // namespace
}  // namespace toolstest
