// The system settings' keyboard-layout and common-indicator pages, driven
// in the sheet as the user drives them.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyEntry.h"
#include "chart/core/HotKeyFileApi.h"
#include "chart/core/HotKeyTables.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/ShellServices.h"
#include "shell/SystemSettingsApi.h"
#include "tests/support/FolderFileWrites.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/CCommonTechSetDlg.h"
#include "tools/settings/CKeySet.h"
#include "tools/settings/CKeyboardSet.h"
#include "tools/settings/CSystemSetProSheet.h"
#include "tools/settings/KeyboardLayoutApi.h"
#include "widgets/CDlgPublicInput.h"

namespace toolstest {
namespace {

// Opens the settings sheet but answers the message boxes and name prompts it raises, so that they
// do not wait for a user. What they said is kept in boxes_ and prompts_, and the answers to
// prompts are taken from typed_ in order.
class SettingsPagesTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        GetShellServices().runSystemSettings = &CSystemSetProSheet::RunSettings;
        // Message boxes get IDOK. A name prompt gets the next text in typed_, or is cancelled when
        // that text is empty or none is left. Other modal requests yield nullopt and are not
        // answered here.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.text.str());
                return IDOK;
            }
            auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
            if (request.kind != plat::ModalKind::Dialog || input == nullptr) return std::nullopt;
            prompts_.push_back(input->m_strCaption.str() + "|" + input->m_strPrompt.str());
            input->m_strText = typed_.empty() ? "" : typed_.front();
            if (!typed_.empty()) typed_.pop_front();
            return input->m_strText.IsEmpty() ? IDCANCEL : IDOK;
        });
    }
    // The hot-key tables and the shell's service table outlive a test. runSystemSettings goes back
    // to the value a freshly made ShellServices has.
    void TearDown() override {
        ResetHotKeys();
        GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
        SchemeTest::TearDown();
    }

    static CString LayoutFile(const char* name) { return GetAppPath(kPathKeyboard) + name; }
    static std::vector<std::string> Combo(CComboBox& combo) {
        std::vector<std::string> names;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            names.push_back(text.str());
        }
        return names;
    }
    static std::string Chosen(CComboBox& combo) {
        CString text;
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text.str();
    }
    static std::string StyleLayout() {
        return IniGetString("经典风格", "快键模板", "<none>", SettingsFile("windowstyle.ini")).str();
    }

    std::vector<std::string> boxes_;
    std::vector<std::string> prompts_;
    std::deque<std::string> typed_;
};

// Alt alone does not make a chord, though it is added to one: A with Alt gives an empty text, F5
// with Ctrl and Alt gives Ctrl+Alt+F5. Ctrl+Tab gives an empty text as well, because Tab is a key
// without a name here.
TEST(KeySetTest, AChordNeedsCtrlOrShiftAndAKeyWithAName) {
    struct Case {
        UINT key;
        bool ctrl, shift, alt;
        const char* text;
    };
    const Case cases[] = {
        {'A', true, true, false, "Ctrl+Shift+A"}, {'A', false, false, false, ""},   {'A', false, false, true, ""},
        {VK_F5, true, false, true, "Ctrl+Alt+F5"}, {'7', false, true, false, "Shift+7"}, {VK_TAB, true, false, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CKeySet::ChordText(c.key, c.ctrl, c.shift, c.alt), c.text) << c.text;
}

TEST_F(SettingsPagesTest, KeyboardLayoutsAreListedSavedDeletedAndLoaded) {
    WriteSettingsFile("windowstyle.ini",
                      "[页面风格]\r\n当前风格=经典风格\r\n配色模板=经典\r\n[经典风格]\r\n快键模板=甲\r\n默认页面=报价\r\n");
    // Layout 甲 binds Ctrl+F1 to its first action; 乙 is any file; a
    // folder is no layout.
    ResetHotKeys();
    auto entry = std::make_unique<HotKeyEntry>();
    entry->actionId = 0;
    entry->actionName = "成交明细";
    entry->key.modifiers = HotKeyRecord::kCtrl;
    entry->key.keyCode = VK_F1;
    GetHotKeyTables().entries.push_back(std::move(entry));
    ApplyHotKeyEntry(*GetHotKeyTables().entries.back());
    ASSERT_TRUE(LoadSaveHotKeys(LayoutFile("甲"), FALSE));
    // After the save the tables go back to their defaults, so a one-row list later can come only
    // from reading the file again.
    ResetHotKeys();
    ASSERT_TRUE(plat::ReplaceFileContents(LayoutFile("乙").str(), "x"));
    ASSERT_TRUE(::CreateDirectory(LayoutFile("子目录"), nullptr));

    // Feeds three save-as presses: a name with a slash, a usable name, and the name of an existing
    // folder. The prompt raised by OK then finds the queue empty and is cancelled.
    typed_ = {"a/b", "丙", "子目录"};
    OnSettingsPage<CKeyboardSet>([&](CKeyboardSet& page) {
        CComboBox& layouts = page.Layouts();
        std::vector<std::string> names = Combo(layouts);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"甲", "乙"}));
        EXPECT_EQ(Chosen(layouts), "甲") << "the style's layout";
        // The layout's name is preselected from the style, but the rows come from the tables in
        // force, which were just reset. That gives nine default actions here and a single row once
        // 甲 is loaded.
        EXPECT_EQ(page.Keys().GetItemCount(), 9) << "the default actions";
        // Choosing 甲 loads it.
        layouts.SetCurSel(layouts.FindStringExact(-1, "甲"));
        // SetCurSel sends no notice to the parent, so the change a user's choice would report is
        // sent by hand; the page loads the layout in answer to it.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CKeyboardSet::kLayoutBox, CBN_SELCHANGE),
                         static_cast<LPARAM>(layouts.m_hWnd.value));
        ASSERT_EQ(page.Keys().GetItemCount(), 1);
        EXPECT_EQ(page.Keys().GetItemText(0, 1), "Ctrl+F1");
        // A name with a folder in it is refused; 丙 is written.
        page.SendMessage(WM_COMMAND, CKeyboardSet::kSaveAsButton);
        EXPECT_EQ(boxes_, std::vector<std::string>{CKeyboardSet::kBadName});
        page.SendMessage(WM_COMMAND, CKeyboardSet::kSaveAsButton);
        EXPECT_EQ(Chosen(layouts), "丙");
        EXPECT_TRUE(plat::ReadFileContents(LayoutFile("丙").str()).has_value());
        // Save-as writes the new name into the style at once, before OK is pressed.
        EXPECT_EQ(StyleLayout(), "丙");
        // Deleting 乙 leaves the style as it is; saving without a chosen
        // name and no name given writes nothing.
        layouts.SetCurSel(layouts.FindStringExact(-1, "乙"));
        // No CBN_SELCHANGE is sent this time, so 乙, whose content is a mere x, is selected and
        // deleted without being loaded. The tables keep the binding from 甲.
        page.SendMessage(WM_COMMAND, CKeyboardSet::kDeleteButton);
        EXPECT_FALSE(plat::ReadFileContents(LayoutFile("乙").str()).has_value());
        EXPECT_EQ(layouts.FindStringExact(-1, "乙"), CB_ERR);
        EXPECT_EQ(StyleLayout(), "丙");
        EXPECT_EQ(layouts.GetCurSel(), CB_ERR);
        // A layout that cannot be written says so.
        page.SendMessage(WM_COMMAND, CKeyboardSet::kSaveAsButton);
        // The third name is that of the folder made above, and a file cannot be written over a
        // folder.
        EXPECT_EQ(boxes_.back(), CKeyboardSet::kSaveFailed);
        // Leaves OK without a chosen layout, which makes it prompt for a name.
        layouts.SetCurSel(-1);
    });
    EXPECT_EQ(prompts_.size(), 4u) << "three save-as names, then OK's save without a name";
    EXPECT_EQ(prompts_.back(), "请输入名称...|键盘名称：");
    EXPECT_FALSE(plat::ReadFileContents(LayoutFile("").str()).has_value());

    // At the next start the style's layout is in force.
    ResetHotKeys();
    LoadKeyboardAndStyles();
    // The style now names 丙, which was saved while the single Ctrl+F1 binding of 甲 was loaded, so
    // that one entry must come back.
    ASSERT_EQ(GetHotKeyTables().entries.size(), 1u);
    EXPECT_EQ(GetHotKeyTables().entries[0]->key.keyCode, VK_F1);
}

// A fresh program folder's page styles name the shipped layout, which the
// page shows with a key and a spirit code for each default action.
TEST_F(SettingsPagesTest, TheShippedLayoutShowsItsKeysOnAFreshFolder) {
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n当前风格=经典风格\r\n[经典风格]\r\n快键模板=默认键盘\r\n默认页面=报价\r\n");
    // The style file names 默认键盘, so that layout has to be in place before LoadKeyboardAndStyles
    // looks for it. Resetting the tables in between leaves the load as the source of the keys.
    ASSERT_TRUE(InstallShippedKeyboardLayout());
    ResetHotKeys();
    LoadKeyboardAndStyles();
    OnSettingsPage<CKeyboardSet>([&](CKeyboardSet& page) {
        EXPECT_EQ(Chosen(page.Layouts()), "默认键盘");
        CListCtrl& keys = page.Keys();
        ASSERT_EQ(keys.GetItemCount(), 9);
        const char* const rows[][3] = {{"成交明细", "Ctrl+1", "01"},      {"分价表", "Ctrl+2", "02"},
                                       {"日线/分时走势切换", "Ctrl+5", "05"}, {"日线周期+操作", "Ctrl+8", ""},
                                       {"个股资料", "Ctrl+9", "10"}};
        for (const auto& row : rows) {
            // Rows are found by action name, so their order in the list does not matter. If the
            // name is missing, at ends at the item count and the assertion below stops before the
            // cells are read.
            int at = 0;
            while (at < keys.GetItemCount() && keys.GetItemText(at, 0) != row[0]) ++at;
            ASSERT_LT(at, keys.GetItemCount()) << row[0];
            EXPECT_EQ(keys.GetItemText(at, 1), row[1]) << row[0];
            EXPECT_EQ(keys.GetItemText(at, 2), row[2]) << row[0];
        }
    });
    HotKeyRecord ctrl5;
    ctrl5.modifiers = HotKeyRecord::kCtrl;
    ctrl5.keyCode = '5';
    int action = -1;
    EXPECT_TRUE(GetHotKeyTables().keys.Lookup(ctrl5.TableKey(), action));
    EXPECT_EQ(action, 4);
}

// Four technical indicators, MACD the common one.
class CommonIndicatorPageTest : public SettingsPagesTest {
protected:
    // The order matters: the shared formula objects are set up first, then the four formulas are
    // added to the table, and MACD can be looked up and put on the common list after that.
    void SetUp() override {
        SettingsPagesTest::SetUp();
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
        for (const auto& [name, description] : {std::pair{"VOL", "成交量"}, std::pair{"MACD", "平滑异同平均"},
                                                std::pair{"KDJ", ""}, std::pair{"MA", "均线"}}) {
            AddTechnicalFormula(name, description);
        }
        LoadIndicatorList(Table().LookupFormula("MACD", CExpression::kTechnical), 0, 0, '+');
    }
    // The common list is handled before the formulas are removed, since its entries refer to them.
    // The base class's cleanup comes last, the reverse of SetUp.
    void TearDown() override {
        LoadIndicatorList(nullptr, 0, 0, 'd');
        for (const char* name : {"VOL", "MACD", "KDJ", "MA"}) Table().RemoveFormula(name, CExpression::kTechnical);
        SettingsPagesTest::TearDown();
    }
    static CFormulaMap& Table() { return *GetPublicFormulaObjects().GetFormulaTable(0); }
    // Looks at the flag on the formula itself, which is kept apart from the ordered list in
    // GetFormulaMap(), so a test can check both. The name must be one that is in the table.
    static bool IsCommon(const char* name) {
        const auto* node = dynamic_cast<CValue*>(Table().LookupFormula(name, CExpression::kTechnical));
        return (const_cast<CValue*>(node)->GetExpression()->GetFlags() & CExpression::kCommonIndicator) != 0;
    }
    static std::vector<std::string> Rows(CListBox& list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            rows.push_back(text.str());
        }
        return rows;
    }
    // Sends the command straight to the page, so it arrives even when the button is disabled. That
    // lets a test check that the handler itself refuses.
    static void Press(CCommonTechSetDlg& page, UINT id) { page.SendMessage(WM_COMMAND, id); }
    // Sends LBN_SELCHANGE by hand because SetCurSel does not; without it the page would not learn
    // of the new row.
    static void Select(CCommonTechSetDlg& page, CListBox& list, int row) {
        list.SetCurSel(row);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE), static_cast<LPARAM>(list.m_hWnd.value));
    }
    static bool Enabled(CCommonTechSetDlg& page, UINT id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(CommonIndicatorPageTest, IndicatorsMoveBetweenTheListsAndOkMakesTheRightListCommon) {
    OnSettingsPage<CCommonTechSetDlg>([](CCommonTechSetDlg& page) {
        CListBox& all = page.AllList();
        CListBox& common = page.CommonList();
        EXPECT_EQ(Rows(common), std::vector<std::string>{"MACD-平滑异同平均"});
        EXPECT_EQ(Rows(all), (std::vector<std::string>{"KDJ", "MA-均线", "MACD-平滑异同平均*", "VOL-成交量"}))
            << "sorted; a name alone without its full name; the common one marked";
        Select(page, all, 2);
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kAddButton)) << "marked already";
        Press(page, CCommonTechSetDlg::kAddButton);
        EXPECT_EQ(common.GetCount(), 1) << "no second row";
        Select(page, all, 1);
        EXPECT_TRUE(Enabled(page, CCommonTechSetDlg::kAddButton));
        Press(page, CCommonTechSetDlg::kAddButton);
        EXPECT_EQ(Rows(all)[1], "MA-均线*");
        EXPECT_EQ(all.GetCurSel(), 2) << "the next row";
        EXPECT_EQ(Rows(common), (std::vector<std::string>{"MACD-平滑异同平均", "MA-均线"}));
        // Up on the first row does nothing; up on the second swaps.
        Select(page, common, 0);
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kUpButton));
        Press(page, CCommonTechSetDlg::kUpButton);
        EXPECT_EQ(Rows(common)[0], "MACD-平滑异同平均");
        Select(page, common, 1);
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kDownButton));
        Press(page, CCommonTechSetDlg::kUpButton);
        EXPECT_EQ(Rows(common), (std::vector<std::string>{"MA-均线", "MACD-平滑异同平均"}));
        // The selection follows the moved row, so the remove below hits MA and not MACD.
        EXPECT_EQ(common.GetCurSel(), 0);
        // Removing MA unmarks its own row, not MACD's whose name holds it.
        Press(page, CCommonTechSetDlg::kRemoveButton);
        EXPECT_EQ(Rows(common), std::vector<std::string>{"MACD-平滑异同平均"});
        EXPECT_EQ(Rows(all), (std::vector<std::string>{"KDJ", "MA-均线", "MACD-平滑异同平均*", "VOL-成交量"}));
        Select(page, all, 3);
        Press(page, CCommonTechSetDlg::kAddButton);
    });
    // MA was added and removed again, so OK stores the right list as it stood at the end: MACD
    // from the start, then VOL.
    ASSERT_EQ(GetFormulaMap().Order().size(), 2u);
    EXPECT_EQ(GetFormulaMap().Order()[0]->GetExpression()->GetName(), "MACD");
    EXPECT_EQ(GetFormulaMap().Order()[1]->GetExpression()->GetName(), "VOL");
    EXPECT_TRUE(IsCommon("VOL"));
    EXPECT_FALSE(IsCommon("MA"));

    OnSettingsPage<CCommonTechSetDlg>([](CCommonTechSetDlg& page) { Press(page, CCommonTechSetDlg::kRemoveAllButton); });
    EXPECT_TRUE(GetFormulaMap().Order().empty());
    for (const char* name : {"VOL", "MACD", "KDJ", "MA"}) EXPECT_FALSE(IsCommon(name)) << name;
}

// OK keeps the list in the profile, in its order, with one write.
TEST_F(CommonIndicatorPageTest, OkKeepsTheListInTheProfileInOneWrite) {
    const testsupport::FolderFileWrites writes(plat::HostPath(GetAppPath(kPathSetting).str()));
    OnSettingsPage<CCommonTechSetDlg>([](CCommonTechSetDlg& page) {
        // The left list is sorted as KDJ, MA, MACD, VOL. Row 2 is skipped because MACD is already
        // common, and the row numbers stay valid because adding marks a row and does not move it.
        for (int row : {0, 1, 3}) {
            Select(page, page.AllList(), row);
            Press(page, CCommonTechSetDlg::kAddButton);
        }
    });
    // MACD comes first as the one already there, followed by the rows in the order they were
    // added. A semicolon ends each name, the last included.
    EXPECT_EQ(GetApplicationProfile()->GetProfileString("常用指标", "指标列表"), "MACD;KDJ;MA;VOL;");
    EXPECT_EQ(writes.Count("JolenStar.ini"), 1);
}

}  // namespace
}  // namespace toolstest
