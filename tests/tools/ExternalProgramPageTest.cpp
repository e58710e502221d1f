// The external-program page: the stored programs are listed, edited as
// the user types, browsed for, moved, deleted and saved under the menu's
// command ids; the limit of eleven and the titles a menu cannot take are
// refused.

#include <optional>
#include <string>
#include <vector>

#include "foundation/ExternalProgramItem.h"
#include "foundation/IniFile.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/WinMessages.h"
#include "shell/ShellServices.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/CDlgAddExpPro.h"

namespace toolstest {
namespace {

// Title, command line, two further fields, start directory and kind, parted by semicolons. "无"
// stands in a field that has no value.
constexpr char kNotepad[] = "记事本;Z:\\usr\\bin\\gedit;无;无;Z:\\usr\\bin\\;48";

// Runs the page inside the settings sheet with its modal prompts answered by a hook. Message boxes
// are recorded in boxes_ and get answer_, file dialogs get chosenFile_; both are read when the
// prompt comes up, so a step can change them between two commands.
class ExternalProgramPageTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        GetShellServices().runSystemSettings = &CSystemSetProSheet::RunSettings;
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.text.str());
                return answer_;
            }
            // A modal of another kind gets no answer from this hook.
            if (request.kind != plat::ModalKind::FileDialog) return std::nullopt;
            std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, chosenFile_.c_str());
            return IDOK;
        });
    }
    void TearDown() override {
        // A default-constructed ShellServices supplies the initial value, which undoes the
        // assignment in SetUp for later tests.
        GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
        SchemeTest::TearDown();
    }

    static std::vector<std::string> Rows(CDlgAddExpPro& page) {
        std::vector<std::string> rows;
        for (int i = 0; i < page.Programs().GetCount(); ++i) {
            CString text;
            page.Programs().GetText(i, text);
            rows.push_back(text.str());
        }
        return rows;
    }
    static void Select(CDlgAddExpPro& page, int row) {
        // SetCurSel sends no notification, so the page would keep showing the old entry in its
        // edits without the LBN_SELCHANGE sent next.
        page.Programs().SetCurSel(row);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAddExpPro::kProgramList, LBN_SELCHANGE),
                         static_cast<LPARAM>(page.Programs().m_hWnd.value));
    }
    // Types the text into the edit as the user would: the page hears of
    // the change.
    static void Type(CDlgAddExpPro& page, UINT edit, const char* text) { page.GetDlgItem(edit)->SetWindowText(text); }
    static std::string EditText(CDlgAddExpPro& page, UINT edit) {
        CString text;
        page.GetDlgItem(edit)->GetWindowText(text);
        return text.str();
    }
    static std::string Stored(const char* section, const char* key) {
        return IniGetString(section, key, "<none>", SettingsFile("JolenStar.ini")).str();
    }
    // The caller supplies whole "key=value" lines with their line ends, and the section header is
    // put before them.
    static void Store(const std::string& lines) { WriteSettingsFile("JolenStar.ini", "[外部程序]\r\n" + lines); }

    std::vector<std::string> boxes_;
    INT_PTR answer_ = IDYES;
    std::string chosenFile_;
};

TEST_F(ExternalProgramPageTest, StoredProgramsAreListedAndSavedUnderTheMenuIdsInListOrder) {
    // The keys are out of order and the entry under 28902 has a single field. That entry is
    // dropped, and the other two are listed in file order, not by key.
    Store(std::string("28903=") + kNotepad + "\r\n28902=只有一个字段\r\n28904=计算器;calc.exe\r\n");
    OnSettingsPage<CDlgAddExpPro>([&](CDlgAddExpPro& page) {
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"记事本", "计算器"}));
        Select(page, 0);
        EXPECT_EQ(EditText(page, CDlgAddExpPro::kCommandEdit), "Z:\\usr\\bin\\gedit");
        EXPECT_EQ(EditText(page, CDlgAddExpPro::kStartEdit), "Z:\\usr\\bin\\");
        // Moves "记事本" from row 0 to row 1, and the selection goes with it.
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kDownButton);
        EXPECT_EQ(Rows(page), (std::vector<std::string>{"计算器", "记事本"}));
        EXPECT_EQ(page.Programs().GetCurSel(), 1);
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kDownButton);
        EXPECT_EQ(page.Programs().GetCurSel(), 1) << "nothing below the last row";
        // An entry titled "无" is kept on the page but not saved.
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kAddButton);
        Type(page, CDlgAddExpPro::kTitleEdit, "无");
        Type(page, CDlgAddExpPro::kCommandEdit, "Z:\\bin\\x");
    });
    // Saving numbers the rows anew from 28902, so "计算器", now first, moves there from 28904. Its
    // four missing fields are filled in: three with "无" and the kind with 48.
    EXPECT_EQ(Stored("外部程序", "28902"), "计算器;calc.exe;无;无;无;48");
    EXPECT_EQ(Stored("外部程序", "28903"), kNotepad);
    EXPECT_EQ(Stored("外部程序", "28904"), "<none>");
    // The same program is also written to a second section under the same id, with "xiadan"
    // inserted after the title.
    EXPECT_EQ(Stored("外部委托设置", "28903"), "记事本;xiadan;Z:\\usr\\bin\\gedit;无;无;Z:\\usr\\bin\\;48");
    std::vector<CString> keys;
    IniReadSectionKeys("外部程序", keys, SettingsFile("JolenStar.ini"));
    EXPECT_EQ(keys.size(), 2u) << "the section is written whole";
}

TEST_F(ExternalProgramPageTest, EditsFollowTheTypingAndALibraryTitleClearsTheKind) {
    OnSettingsPage<CDlgAddExpPro>([&](CDlgAddExpPro& page) {
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kAddButton);
        EXPECT_EQ(Rows(page), std::vector<std::string>{"[无标题]"});
        EXPECT_EQ(EditText(page, CDlgAddExpPro::kTitleEdit), "[无标题]");
        Type(page, CDlgAddExpPro::kTitleEdit, "Order.DLL");
        EXPECT_EQ(Rows(page), std::vector<std::string>{"Order.DLL"});
        // A title ending in ".DLL" sets the kind to 0, and taking the ending away brings back 48.
        EXPECT_EQ(page.Program(0).kind, 0u);
        Type(page, CDlgAddExpPro::kTitleEdit, "Order");
        EXPECT_EQ(page.Program(0).kind, 48u);
        // Browsing a path written with "/" fills what is not given.
        Type(page, CDlgAddExpPro::kTitleEdit, "");
        Type(page, CDlgAddExpPro::kStartEdit, "");
        chosenFile_ = "Z:/opt/tools/trade.exe";
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kBrowseButton);
        // The slashes are turned into backslashes. The title and start directory were emptied
        // above, so they are taken from the path: the file name, and the directory without a
        // closing backslash.
        EXPECT_EQ(page.Program(0).commandLine, "Z:\\opt\\tools\\trade.exe");
        EXPECT_EQ(page.Program(0).title, "trade.exe");
        EXPECT_EQ(page.Program(0).startDirectory, "Z:\\opt\\tools");
        EXPECT_EQ(Rows(page), std::vector<std::string>{"trade.exe"});
        // Deleting a valid entry asks first.
        answer_ = IDNO;
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kDeleteButton);
        EXPECT_EQ(boxes_, std::vector<std::string>{"您确定要删除条目“trade.exe”吗？"});
        EXPECT_EQ(page.Programs().GetCount(), 1);
        answer_ = IDYES;
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kDeleteButton);
        EXPECT_EQ(page.Programs().GetCount(), 0);
    });
}

TEST_F(ExternalProgramPageTest, TheTwelfthEntryAndTitlesTheMenuCannotTakeAreRefused) {
    std::string lines;
    // Fills ids 28902 to 28912 with "程序0" to "程序10", exactly the eleven entries allowed.
    for (int i = 0; i < 11; ++i) lines += std::to_string(28902 + i) + "=程序" + std::to_string(i) + ";Z:\\bin\\p;无;无;无;48\r\n";
    Store(lines);
    OnSettingsPage<CDlgAddExpPro>([&](CDlgAddExpPro& page) {
        ASSERT_EQ(page.Programs().GetCount(), 11);
        page.SendMessage(WM_COMMAND, CDlgAddExpPro::kAddButton);
        EXPECT_EQ(page.Programs().GetCount(), 11);
        EXPECT_EQ(boxes_, std::vector<std::string>{"最多只可以定义11条！\t\n（建议您删除目前不常使用的快捷设置）"});
        // The first title repeats row 0's, and the other three hold a character that has a meaning
        // in the stored line or the ini file: a semicolon, an equals sign or an opening bracket.
        // Each refusal shows one box, so the limit's box and these four make five.
        for (const char* title : {"程序0", "a;b", "a=b", "[a"}) {
            Select(page, 1);
            Type(page, CDlgAddExpPro::kTitleEdit, title);
            EXPECT_FALSE(page.OnApply()) << title;
        }
        EXPECT_EQ(boxes_.size(), 5u);
        EXPECT_EQ(boxes_[1], "菜单文本“程序0”重复，请修改！");
        // Leaves row 1 with a title that is accepted, so that the page can be saved when the sheet
        // closes. Row 1 is stored under 28902 + 1.
        Type(page, CDlgAddExpPro::kTitleEdit, "程序一");
    });
    EXPECT_EQ(Stored("外部程序", "28903"), "程序一;Z:\\bin\\p;无;无;无;48");
    EXPECT_EQ(Stored("外部程序", "28912"), "程序10;Z:\\bin\\p;无;无;无;48");
}

}  // namespace
}  // namespace toolstest
