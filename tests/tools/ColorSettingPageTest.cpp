/*
 * Runs the colour page and the font page of the settings sheet against real scheme files, checking
 * what is live in the shared settings, what is listed and what is written. A test writes its ini
 * files first and then opens a modeless sheet, since the pages read the schemes and the style's
 * choice as they open. Edits change the shared settings at once, but reach a scheme's section only
 * on a later step such as choosing another scheme, saving or OK. Modal prompts are answered by a
 * hook that must be in place before the button is pressed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "platform/afx/CPropertySheet.h"
#include "platform/afx/FontDialogApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/ShellServices.h"
#include "shell/StartSchemesApi.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/CDlgColorSetting.h"
#include "tools/settings/SchemeTemplApi.h"
#include "widgets/CDlgPublicInput.h"
#include "widgets/CFODropColorPaletteWnd.h"
#include "widgets/PropertyListHost.h"
#include "widgets/WidgetServices.h"

namespace toolstest {
namespace {

class ColorSettingPageTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        // The counting host receives the pages' broadcasts, so a test can compare the count before
        // and after an action.
        GetWidgetServices().propertyListHost = &host_;
    }
    void TearDown() override {
        // The sheet's window goes first, while the two pages it points to and the registered host
        // still exist.
        if (sheet_ && sheet_->GetSafeHwnd()) sheet_->DestroyWindow();
        sheet_.reset();
        GetWidgetServices().propertyListHost = nullptr;
        // Puts back the member's default from a fresh ShellServices, because the start-up test
        // installs its own function there.
        GetShellServices().applyStartSchemes = ShellServices().applyStartSchemes;
        SchemeTest::TearDown();
    }
    // A modeless sheet with the colour page and the font page, showing
    // the page of the index.
    void OpenSheet(int shown = 0) {
        // The sheet holds plain pointers to the page members. They are declared before sheet_, so
        // they also outlive it when the fixture is destroyed.
        sheet_ = std::make_unique<CPropertySheet>("系统设置", &ownerWnd_);
        sheet_->AddPage(&colours_);
        sheet_->AddPage(&fonts_);
        sheet_->SetActivePage(shown);
        ASSERT_TRUE(sheet_->Create(&ownerWnd_));
        Pump();
    }
    static CComboBox& Schemes(CDlgColorSetting& page) {
        return *static_cast<CComboBox*>(page.GetDlgItem(CDlgColorSetting::kSchemeList));
    }
    static std::vector<std::string> SchemeEntries(CDlgColorSetting& page) {
        std::vector<std::string> entries;
        CComboBox& schemes = Schemes(page);
        for (int i = 0; i < schemes.GetCount(); ++i) {
            CString text;
            schemes.GetLBText(i, text);
            entries.push_back(text.str());
        }
        return entries;
    }
    static void ChooseScheme(CDlgColorSetting& page, int index) {
        // Setting the selection from code sends no CBN_SELCHANGE, so the notification a user's
        // choice would cause is sent by hand. Without it the page would not learn of the new
        // scheme.
        Schemes(page).SetCurSel(index);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgColorSetting::kSchemeList, CBN_SELCHANGE),
                         static_cast<LPARAM>(Schemes(page).GetSafeHwnd().value));
    }
    static void Press(CDlgColorSetting& page, int button) {
        // The command goes straight to the page, so the button need not be visible or enabled for
        // its handler to run.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }
    // Answers the scheme name dialog with the names in turn, and message
    // boxes with the answer; keeps the message texts.
    void AnswerNames(std::vector<CString> names, INT_PTR boxAnswer) {
        names_ = std::move(names);
        // A new call replaces the hook and the names, while questions_ and prompts_ keep growing.
        // Tests that call it twice clear them where they compare the whole list.
        hook_.emplace([this, boxAnswer](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                questions_.push_back(request.text.str() + "|" + request.caption.str());
                return boxAnswer;
            }
            auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
            // Once the names are used up a further prompt is cancelled, so a page that keeps
            // asking cannot loop forever.
            if (input == nullptr || names_.empty()) return IDCANCEL;
            prompts_.push_back(input->m_strCaption.str() + "|" + input->m_strPrompt.str());
            input->m_strText = names_.front();
            names_.erase(names_.begin());
            return IDOK;
        });
    }

    CountingHost host_;
    CDlgColorSetting colours_{CDlgColorSetting::kColourPage, nullptr};
    CDlgColorSetting fonts_{CDlgColorSetting::kFontPage, nullptr};
    std::unique_ptr<CPropertySheet> sheet_;
    std::vector<std::string> questions_;
    std::vector<std::string> prompts_;
    std::vector<CString> names_;
};

TEST_F(ColorSettingPageTest, ThePagesListTheSchemesAndTheSettingsOfTheirKind) {
    // The last number of an entry is the colour as a decimal COLORREF, so the two schemes differ
    // only in the background: 255 against 1. The key ends in the item's id, which the second
    // number repeats.
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;255\r\n[Dark]\r\n背景-4=1;4;-1;0;1\r\n");
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=dark\r\n");
    OpenSheet();
    EXPECT_EQ(colours_.GetPageKind(), 9);
    EXPECT_EQ(fonts_.GetPageKind(), 2);
    EXPECT_EQ(SchemeEntries(colours_), (std::vector<std::string>{"经典", "Dark"}));
    EXPECT_EQ(Schemes(colours_).GetCurSel(), 1) << "the style's template, case aside";
    EXPECT_EQ(colours_.GetSchemeName(), "dark");
    EXPECT_EQ(Colour(kBackground).colour, 1u) << "applied as the page opens";
    EXPECT_FALSE(colours_.GetDlgItem(CDlgColorSetting::kRestoreButton)->IsWindowVisible());

    CPublicData& settings = *GetPublicData();
    CPropertyListBox& list = colours_.GetPropertyList();
    int flagOptions = 0;
    // The list shows the colours first and then the options of the chart flag kind, so this count
    // gives both the expected length and, taken from the end, the row of the first option.
    for (const auto& option : settings.GetOptionList()) flagOptions += option->kind == OptionItem::kChartFlag;
    ASSERT_EQ(list.GetCount(), settings.GetColorList().GetSize() + flagOptions);
    EXPECT_EQ(list.GetCurSel(), 0);
    const PropertyListItem& background = *list.GetItemRecord(RowOf(colours_, kBackground));
    EXPECT_EQ(background.kind, PropertyListItem::kColor);
    EXPECT_EQ(background.extra, 1u);
    EXPECT_EQ(background.text, " 背景 ");
    const PropertyListItem& option = *list.GetItemRecord(list.GetCount() - flagOptions);
    EXPECT_EQ(option.kind, PropertyListItem::kOption);
    EXPECT_EQ(option.flags, OptionItem::kChartFlag);
    EXPECT_EQ(option.text, " 分时图, 横坐标 ");
    EXPECT_EQ(option.extra, 0x8u);

    sheet_->SetActivePage(1);
    EXPECT_TRUE(SchemeEntries(fonts_).empty());
    EXPECT_EQ(fonts_.GetSchemeName(), "");
    const PropertyListItem& font = *fonts_.GetPropertyList().GetItemRecord(0);
    EXPECT_EQ(font.kind, PropertyListItem::kFont);
    EXPECT_EQ(font.extra, 1u) << "the background colour";
    // Nine is the length of the compared text with two bytes for each Chinese character: 1 + 3 * 2
    // + 1 + 1. The rest of the label depends on the font and is left out.
    EXPECT_EQ(font.text.Left(9), " 指数条 (");
}

TEST_F(ColorSettingPageTest, ChoosingASchemeSavesTheEditsUnderTheOneShownBefore) {
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;255\r\n[Dark]\r\n背景-4=1;4;-1;0;1\r\n");
    OpenSheet();
    EXPECT_EQ(colours_.GetSchemeName(), "经典") << "the first without a style template";
    PickColour(colours_, kRise, 0x00AA00);
    EXPECT_EQ(Colour(kRise).colour, 0x00AA00u) << "live";
    // Taken after the edit, so that only broadcasts caused by the choice itself can raise the
    // count.
    const int before = host_.broadcasts;
    ChooseScheme(colours_, 1);
    // The edit was 0x00AA00, which is 170 * 256 = 43520 in the file's decimal form. It lands under
    // 经典, the scheme left, not under Dark, the one chosen.
    EXPECT_EQ(IniGetString("经典", "上涨-9", "", SettingsFile("ColorTempl.cfg")), "1;9;-1;0;43520");
    EXPECT_EQ(Colour(kBackground).colour, 1u);
    EXPECT_EQ(colours_.GetSchemeName(), "Dark");
    // The choice is recorded in the style file at once, without waiting for OK.
    EXPECT_EQ(IniGetString("页面风格", "配色模板", "", SettingsFile("windowstyle.ini")), "Dark");
    EXPECT_GT(host_.broadcasts, before);
    EXPECT_EQ(colours_.GetPropertyList().GetItemRecord(RowOf(colours_, kBackground))->extra, 1u) << "refilled";
}

TEST_F(ColorSettingPageTest, SaveAsRefusesAnExistingNameInAnyCaseUntilANewOneIsGiven) {
    WriteSettingsFile("ColorTempl.cfg", "[Dark]\r\n背景-4=1;4;-1;0;1\r\n");
    OpenSheet();
    // DARK collides with Dark, IDYES asks for another name, and Light is then accepted. That makes
    // two prompts but only one question.
    AnswerNames({"DARK", "Light"}, IDYES);
    Press(colours_, CDlgColorSetting::kSaveAsButton);
    EXPECT_EQ(prompts_, (std::vector<std::string>{"方案另存为|色彩方案名称：", "方案另存为|色彩方案名称："}));
    EXPECT_EQ(questions_, (std::vector<std::string>{"命名为：\"DARK\"的摸板已经存在，重新输入新的名字吗？|提示"}));
    EXPECT_EQ(SchemeEntries(colours_), (std::vector<std::string>{"Dark", "Light"}));
    EXPECT_EQ(Schemes(colours_).GetCurSel(), 1);
    // The new scheme is written from the settings now in force, so it starts with Dark's
    // background of 1.
    EXPECT_EQ(IniGetString("Light", "背景-4", "", SettingsFile("ColorTempl.cfg")), "1;4;-1;0;1");
    EXPECT_EQ(colours_.GetSchemeName(), "Light");
    // Edits after it belong to the new scheme, not to the one shown before.
    PickColour(colours_, kBackground, 0x202020);
    // Leaving Light is what writes the edit: 0x202020 is 32 * 65536 + 32 * 256 + 32 = 2105376.
    // Dark must keep its 1.
    ChooseScheme(colours_, 0);
    EXPECT_EQ(IniGetString("Light", "背景-4", "", SettingsFile("ColorTempl.cfg")), "1;4;-1;0;2105376");
    EXPECT_EQ(IniGetString("Dark", "背景-4", "", SettingsFile("ColorTempl.cfg")), "1;4;-1;0;1");
    ChooseScheme(colours_, 1);

    // No ends it.
    questions_.clear();
    // The name differs from Light only in case, so it is refused, and IDNO ends the exchange with
    // both schemes as they were.
    AnswerNames({"light"}, IDNO);
    Press(colours_, CDlgColorSetting::kSaveAsButton);
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(SchemeEntries(colours_).size(), 2u);

    // On the font page, with no scheme yet, Save asks for a name.
    sheet_->SetActivePage(1);
    // The earlier prompts of the colour page would otherwise be part of the comparison below.
    prompts_.clear();
    AnswerNames({"大字"}, IDYES);
    Press(fonts_, CDlgColorSetting::kSaveButton);
    EXPECT_EQ(prompts_, (std::vector<std::string>{"方案另存为|字体方案名称："}));
    std::vector<CString> fontSchemes;
    EXPECT_EQ(GetTemplSchemeNames(fontSchemes, kTemplFont), 1);
    // The font page records its scheme under a key of its own, beside the colour scheme's key in
    // the same section.
    EXPECT_EQ(IniGetString("页面风格", "字体模板", "", SettingsFile("windowstyle.ini")), "大字");
}

TEST_F(ColorSettingPageTest, SaveAsTakesANameAsTheFileKeepsItAndRefusesOneWithABracket) {
    OpenSheet();
    // An ini section name stands between brackets, so a bracket inside it could not be read back.
    // The first two names are refused, each with one box, and the prompt returns after it. The
    // third is accepted and loses its outer blanks, because an ini file does not keep them.
    AnswerNames({"A]B", "[新", " 新 "}, IDOK);
    Press(colours_, CDlgColorSetting::kSaveAsButton);
    EXPECT_EQ(questions_, (std::vector<std::string>(2, "方案名称不能含有“[”或“]”，请重新输入。|提示")));
    std::vector<CString> schemes;
    ASSERT_EQ(GetTemplSchemeNames(schemes, kTemplColour), 1);
    EXPECT_EQ(schemes[0], "新");
    EXPECT_EQ(colours_.GetSchemeName(), "新");
    EXPECT_EQ(SchemeEntries(colours_), (std::vector<std::string>{"新"}));

    // A name of blanks only saves nothing.
    AnswerNames({"   "}, IDOK);
    Press(colours_, CDlgColorSetting::kSaveAsButton);
    std::vector<CString> after;
    EXPECT_EQ(GetTemplSchemeNames(after, kTemplColour), 1);
    EXPECT_EQ(SchemeEntries(colours_).size(), 1u);
}

TEST_F(ColorSettingPageTest, DeletingASchemeSelectsTheFirstWithoutApplyingOrWritingItBack) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;10\r\n[B]\r\n背景-4=1;4;-1;0;20\r\n[C]\r\n背景-4=1;4;-1;0;30\r\n");
    // The style names B, so the delete acts on the middle entry and both neighbours can be checked
    // afterwards.
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=B\r\n");
    OpenSheet();
    AnswerNames({}, IDNO);
    Press(colours_, CDlgColorSetting::kDeleteButton);
    // Nothing follows the bar because this question is shown with an empty caption.
    EXPECT_EQ(questions_, (std::vector<std::string>{"您确定删除命名为：\"B\"的摸板吗？|"}));
    EXPECT_EQ(SchemeEntries(colours_).size(), 3u) << "No keeps it";

    AnswerNames({}, IDYES);
    Press(colours_, CDlgColorSetting::kDeleteButton);
    EXPECT_EQ(SchemeEntries(colours_), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Schemes(colours_).GetCurSel(), 0);
    // 20 is the deleted scheme's colour, still in force. The selection has moved to A while the
    // settings have not, a state the next scheme change must not save under A.
    EXPECT_EQ(Colour(kBackground).colour, 20u) << "A is not applied";
    std::vector<CString> names;
    GetTemplSchemeNames(names, kTemplColour);
    EXPECT_EQ(names, (std::vector<CString>{"A", "C"}));

    // Choosing C writes neither B back nor the list over A.
    ChooseScheme(colours_, 1);
    names.clear();
    GetTemplSchemeNames(names, kTemplColour);
    EXPECT_EQ(names, (std::vector<CString>{"A", "C"}));
    EXPECT_EQ(IniGetString("A", "背景-4", "", SettingsFile("ColorTempl.cfg")), "1;4;-1;0;10");
    EXPECT_EQ(Colour(kBackground).colour, 30u);
}

// After a delete the first entry is shown but the list still holds the
// deleted scheme's settings: OK must not write them over that entry.
TEST_F(ColorSettingPageTest, OkAfterADeleteLeavesTheSchemeShownUntouched) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;10\r\n[B]\r\n背景-4=1;4;-1;0;20\r\n");
    // No style file exists, so the first scheme, A, is shown and its 10 is in force when it is
    // deleted.
    OpenSheet();
    AnswerNames({}, IDYES);
    Press(colours_, CDlgColorSetting::kDeleteButton);
    sheet_->SendMessage(WM_COMMAND, IDOK);
    // The whole file is compared, so a write of A's 10 over B's 20, or a section A coming back,
    // would show.
    EXPECT_EQ(ReadSettingsFile("ColorTempl.cfg"), "[B]\r\n背景-4=1;4;-1;0;20\r\n");
}

TEST_F(ColorSettingPageTest, CancelUndoesLiveEditsByApplyingTheSchemeAgain) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;10\r\n");
    OpenSheet();
    PickColour(colours_, kBackground, 0x777777);
    Flags() ^= 0x1;
    // Read after the flip: this scheme has only a colour entry, so applying it again cannot undo a
    // flag, and the flipped value is the one expected.
    const std::uint32_t flags = Flags();
    sheet_->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(Colour(kBackground).colour, 10u);
    EXPECT_EQ(Flags(), flags) << "the scheme holds no option";
    EXPECT_EQ(ReadSettingsFile("ColorTempl.cfg"), "[A]\r\n背景-4=1;4;-1;0;10\r\n") << "nothing saved";
    // The test wrote no style file, so this entry comes from the page, which records the scheme
    // even when the edits are dropped.
    EXPECT_EQ(IniGetString("页面风格", "配色模板", "", SettingsFile("windowstyle.ini")), "A");
}

TEST_F(ColorSettingPageTest, WithoutASchemeCancelRestoresTheDefaults) {
    // Read before the sheet opens and edits it. There is no template file here, so Cancel has no
    // scheme to apply and must fall back on the defaults, which include the flags.
    const COLORREF defaultRise = Colour(kRise).colour;
    OpenSheet();
    PickColour(colours_, kRise, 0x123456);
    Flags() ^= 0x1;
    sheet_->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(Colour(kRise).colour, defaultRise);
    EXPECT_EQ(Flags(), DefaultChartFlags()[0]);
}

TEST_F(ColorSettingPageTest, RestoreDefaultsPutsTheDefaultsOfThePagesKindBack) {
    const COLORREF defaultRise = Colour(kRise).colour;
    const CString defaultDays = Option(kDayCount).value;
    LOGFONT before{};
    // The look is copied by value, so it stays usable after the item's font object is replaced
    // below.
    GetPublicData()->GetFontItem(kFixedTextFont)->GetFont()->GetLogFont(&before);
    OpenSheet(1);
    LOGFONT big = before;
    // A negative height asks for a character height, here 40. The number also appears in the row's
    // label, which the search for \"-40\" below relies on.
    big.lfHeight = -40;
    auto font = std::make_unique<CFont>();
    ASSERT_TRUE(font->CreateFontIndirect(&big));
    // The item takes ownership of the new font and frees its former one. The change bypasses the
    // page, so the list does not know of it until it is refilled.
    GetPublicData()->GetFontItem(kFixedTextFont)->font = std::move(font);
    Colour(kRise).colour = 0x123456;
    Option(kDayCount).value = "99";
    Flags() ^= 0x1;
    const int broadcasts = host_.broadcasts;
    Press(fonts_, CDlgColorSetting::kRestoreButton);
    LOGFONT after{};
    GetPublicData()->GetFontItem(kFixedTextFont)->GetFont()->GetLogFont(&after);
    EXPECT_EQ(after.lfHeight, before.lfHeight);
    EXPECT_EQ(Colour(kRise).colour, 0x123456u) << "the font page leaves colours";
    // The chart flags are put back from the font page too, although the colours are left for the
    // colour page.
    EXPECT_EQ(Flags(), DefaultChartFlags()[0]);
    EXPECT_GT(host_.broadcasts, broadcasts);
    const CString label = fonts_.GetPropertyList().GetItemRecord(RowOf(fonts_, kFixedTextFont))->text;
    EXPECT_EQ(label.Find("-40"), -1) << "the list is refilled: " << label.str();

    sheet_->SetActivePage(0);
    // The edits made above are still pending for this page: the colour 0x123456 and the day count
    // of 99 go back only now.
    Press(colours_, CDlgColorSetting::kRestoreButton);
    EXPECT_EQ(Colour(kRise).colour, defaultRise);
    EXPECT_EQ(Option(kDayCount).value, defaultDays);
}

// Esc on the palette leaves the colour as it was, though a colour was
// moved to with the arrows and the hiding popup loses its activation.
TEST_F(ColorSettingPageTest, CancellingThePaletteKeepsTheColour) {
    OpenSheet();
    CPropertyListBox& list = colours_.GetPropertyList();
    const int rise = RowOf(colours_, kRise);
    const COLORREF before = Colour(kRise).colour;
    // With no row selected beforehand, the click on the row has to do both things, select it and
    // open the palette.
    list.SetCurSel(-1);
    CRect row;
    list.GetItemRect(rise, &row);
    Click(list, CPoint(row.left + 8, row.CenterPoint().y));
    CFODropColorPaletteWnd* palette = list.GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(GetActiveWindow(), palette->GetSafeHwnd());
    PressKey(VK_DOWN);
    // Makes sure the arrow moved to another colour. Otherwise the unchanged colour at the end
    // would prove nothing about Esc.
    ASSERT_NE(palette->GetCurrentColor(), before);
    PressKey(VK_ESCAPE);
    // Lets the messages that follow the hiding run before the checks, so a late change of the
    // colour would be seen.
    Pump();
    EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_EQ(Colour(kRise).colour, before);
    EXPECT_EQ(list.GetItemRecord(rise)->extra, before);
}

// Edits made through the property list and the palette are saved in the
// scheme as the sheet is closed with OK and are in force after the next
// start of the application.
TEST_F(ColorSettingPageTest, EditsSavedWithOkAreInForceAtTheNextStart) {
    // Both kinds have a scheme on file, so OK can save without asking for a name.
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n背景-4=1;4;-1;0;0\r\n");
    WriteSettingsFile("FontTempl.cfg", "[大字]\r\n");
    OpenSheet();
    // A colour from the palette.
    CPropertyListBox& list = colours_.GetPropertyList();
    const int rise = RowOf(colours_, kRise);
    // Selecting the row scrolls it into view, so the rectangle read next is one that can be
    // clicked. The selection is then cleared, so the click starts from an unselected row.
    list.SetCurSel(rise);
    CRect row;
    list.GetItemRect(rise, &row);
    list.SetCurSel(-1);
    Click(list, CPoint(row.left + 8, row.CenterPoint().y));
    CFODropColorPaletteWnd* palette = list.GetPalette();
    ASSERT_NE(palette, nullptr);
    Click(*palette, palette->GetControl()->GetCell(17).GetRect().CenterPoint());
    Pump();
    ASSERT_EQ(Colour(kRise).colour, RGB(255, 0, 0));
    // An option's check box.
    const int highlight = RowOf(colours_, kHighlight);
    // The option rows come after the colours and may be out of view, so the row is scrolled to the
    // top before its rectangle is read.
    list.SetTopIndex(highlight);
    list.GetItemRect(highlight, &row);
    const std::uint32_t highlightBit = Flags() & 0x1;
    Click(list, CPoint(row.left + 8, row.CenterPoint().y));
    ASSERT_NE(Flags() & 0x1, highlightBit);
    // A font from the font dialog.
    sheet_->SetActivePage(1);
    CPropertyListBox& fontList = fonts_.GetPropertyList();
    const int font = RowOf(fonts_, kFixedTextFont);
    fontList.GetItemRect(font, &row);
    // The hook edits the LOGFONT that the caller's record points to, which is how a font dialog
    // hands back its choice, and IDOK makes the caller take it.
    hook_.emplace([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::FontDialog) return std::nullopt;
        auto* choice = static_cast<CHOOSEFONT*>(request.record);
        std::strcpy(choice->lpLogFont->lfFaceName, "黑体");
        choice->lpLogFont->lfHeight = -20;
        return IDOK;
    });
    Click(fontList, CPoint(row.left + 8, row.CenterPoint().y));
    sheet_->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(IniGetString("页面风格", "配色模板", "", SettingsFile("windowstyle.ini")), "经典");
    EXPECT_EQ(IniGetString("页面风格", "字体模板", "", SettingsFile("windowstyle.ini")), "大字");

    // The next start: the items at their defaults, then the application's
    // start-up.
    RestoreDefaultColours();
    RestoreDefaultFonts();
    Flags() = DefaultChartFlags()[0];
    GetShellServices().applyStartSchemes = &ApplySavedSchemes;
    // The fixture's profile is withdrawn while the application object exists. It is registered
    // again after the block, when that object has been destroyed.
    SetApplicationProfile(nullptr);
    {
        CKxControlApp app("JolenStar");
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    SetApplicationProfile(&*profile_);
    EXPECT_EQ(Colour(kRise).colour, RGB(255, 0, 0));
    // highlightBit holds the value from before the click, so the flipped bit must have survived
    // the restart.
    EXPECT_NE(Flags() & 0x1, highlightBit);
    LOGFONT look{};
    GetPublicData()->GetFontItem(kFixedTextFont)->GetFont()->GetLogFont(&look);
    EXPECT_STREQ(look.lfFaceName, "黑体");
    EXPECT_EQ(look.lfHeight, -20);
}

}  // namespace
}  // namespace toolstest
