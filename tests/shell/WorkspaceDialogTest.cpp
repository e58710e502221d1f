/*
 * Runs CWorkMan through its workspace and page commands and checks the lists, menus, message boxes
 * and files that result. Each test writes the page registry or workspace file it needs, hands its
 * steps to Then, and only afterwards calls DoModal. The fixture's dialogAnswer_, boxAnswers_ and
 * menuAnswer_ script the user's replies; boxes_ and menuItems_ hold what was shown. In the
 * workspace file a section is a workspace and its keys are its pages in order, with key and value
 * alike.
 */
#include <string>
#include <vector>

#include "platform/sys/ProfileApi.h"
#include "platform/win/VirtualKeys.h"
#include "shell/CWorkMan.h"
#include "shell/PageTabGroups.h"
#include "widgets/CDlgPublicInput.h"
#include "tests/shell/PageDialogTest.h"
#include "tests/shell/ShellFiles.h"

namespace shelltest {
namespace {

using Names = std::vector<CString>;

// Both helpers handle the file as whole text, so the tests pin section order, key order and line
// ends, not just single values.
class WorkspaceDialogTest : public PageDialogTest {
protected:
    static void WriteWorkspaces(const std::string& text) { WriteTextFile(GetWindowTabIniPath(), text); }
    static std::string Workspaces() { return ReadTextFile(GetWindowTabIniPath()); }
    // Types a new label into the list's label editor and ends it.
    void EditLabel(int button, const char* text) {
        // The click has to come first: it opens the editor that the typed text goes to.
        ClickItem(button);
        Type(text);
        PressKey(VK_RETURN);
    }
};

// Two valid pages; "失效" is not one.
constexpr const char* kTwoPages = "[报价页]\r\n页面ID=26201\r\n[分析]\r\n页面ID=26201\r\n";

TEST_F(WorkspaceDialogTest, TheCurrentWorkspaceShowsItsPagesFromTheFirstValidOne) {
    WritePages(kTwoPages);
    // The first workspace has no valid page at all. In the second, "Work" and "不存在" come before
    // the first valid page and are skipped. The third shares its name with a valid page, so its
    // first key does count as a page.
    WriteWorkspaces(
        "[新区]\r\n新区=新区\r\n"
        "[Work]\r\nWork=Work\r\n不存在=不存在\r\n报价页=报价页\r\n失效=失效\r\n分析=分析\r\n"
        "[报价页]\r\n报价页=报价页\r\n分析=分析\r\n");
    // The stored name is "WORK" while the section is "Work"; row 1 being selected below shows that
    // the match ignores letter case.
    WritePrivateProfileString("TAB页面分组", "TAB页面分组", "WORK", SettingFile("JolenStar.ini"));
    CWorkMan dialog(Owner());
    Then([&] {
        EXPECT_EQ(ListItems(CWorkMan::kWorkspaceList), (Names{"新区", "Work", "报价页"}));
        EXPECT_EQ(SelectedListItem(CWorkMan::kWorkspaceList), 1);
        // Once a valid page is listed, every later key is.
        EXPECT_EQ(ListItems(CWorkMan::kPageList), (Names{"报价页", "失效", "分析"}));
        EXPECT_EQ(SelectedListItem(CWorkMan::kPageList), 0);
        ClickListItem(CWorkMan::kWorkspaceList, 0);
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{});
        ClickListItem(CWorkMan::kWorkspaceList, 2);
        EXPECT_EQ(ListItems(CWorkMan::kPageList), (Names{"报价页", "分析"}));
    });
    EXPECT_EQ(dialog.DoModal(), -2);
}

TEST_F(WorkspaceDialogTest, WorkspacesAreAddedRenamedAndDeletedInWindowTabIni) {
    WriteWorkspaces("[旧区]\r\n旧区=旧区\r\n");
    std::vector<CString> inputs;
    // Stands in for the user at the name prompt: it notes what the prompt was given, enters "A"
    // and confirms. Any other dialog gets no answer from here.
    dialogAnswer_ = [&inputs](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
        if (!input) return std::nullopt;
        inputs = {input->m_strCaption, input->m_strPrompt};
        // The existing names follow caption and prompt in the same vector, so one comparison
        // covers all three.
        inputs.insert(inputs.end(), input->m_pNames->begin(), input->m_pNames->end());
        input->m_strText = "A";
        return IDOK;
    };
    CWorkMan dialog(Owner());
    Then([&] {
        ClickItem(CWorkMan::kAddWorkspace);
        EXPECT_EQ(inputs, (Names{"请输入名称...", "工作区名称：", "旧区"}));
        // A new workspace is a section holding one key of its own name. That key is no page, so
        // the page list stays empty.
        EXPECT_EQ(Workspaces(), "[旧区]\r\n旧区=旧区\r\n[A]\r\nA=A\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kWorkspaceList), (Names{"旧区", "A"}));
        EXPECT_EQ(SelectedListItem(CWorkMan::kWorkspaceList), 1);
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{});
        EditLabel(CWorkMan::kRenameWorkspace, "a");  // only the letter case differs
        // File and list both keep the old spelling.
        EXPECT_EQ(Workspaces(), "[旧区]\r\n旧区=旧区\r\n[A]\r\nA=A\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kWorkspaceList), (Names{"旧区", "A"}));
        EditLabel(CWorkMan::kRenameWorkspace, "工作");
        // Renaming replaces the section's header only; the key A=A written at creation stays under
        // it.
        EXPECT_EQ(Workspaces(), "[旧区]\r\n旧区=旧区\r\n[工作]\r\nA=A\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kWorkspaceList), (Names{"旧区", "工作"}));
        // The answers are used in order: the first click is refused and leaves the file alone, the
        // second removes the section with its keys.
        boxAnswers_ = {IDNO, IDYES};
        ClickItem(CWorkMan::kDeleteWorkspace);
        EXPECT_EQ(Workspaces(), "[旧区]\r\n旧区=旧区\r\n[工作]\r\nA=A\r\n");
        ClickItem(CWorkMan::kDeleteWorkspace);
        EXPECT_EQ(Workspaces(), "[旧区]\r\n旧区=旧区\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kWorkspaceList), Names{"旧区"});
        EXPECT_EQ(boxes_, (Names{"确定删除工作区 [工作] 吗？", "确定删除工作区 [工作] 吗？"}));
    });
    EXPECT_EQ(dialog.DoModal(), -2);
}

// Sections 0 to 44 of the registry; the 6th is kept out of the main menu
// and the 21st is not a valid page, so it neither shows nor breaks a
// column, while the 41st still starts one.
TEST_F(WorkspaceDialogTest, AddingAPageOffersTheRegistrysPagesInColumnsOfTwentySections) {
    std::string pages;
    for (int i = 0; i < 45; ++i) {
        const std::string name = "页" + std::to_string(i);
        // The index is in both the name and the key text, so a menu item can be traced back to its
        // section.
        pages += "[" + name + "]\r\n页面ID=" + (i == 20 ? "0" : "26201") + "\r\n快键=K" + std::to_string(i) + "\r\n";
        if (i == 5) pages += "在主菜单里显示=0\r\n";
    }
    WritePages(pages);
    WriteWorkspaces("[W]\r\nW=W\r\n");
    CWorkMan dialog(Owner());
    Then([&] {
        ClickItem(CWorkMan::kAddPage);  // no workspace selected yet: nothing
        EXPECT_TRUE(menuItems_.empty());
        ClickListItem(CWorkMan::kWorkspaceList, 0);
        // The answer is the item's printed number, not its index: item 39 is "页40", so 40 is
        // "页41".
        menuAnswer_ = 40;  // "页41"
        ClickItem(CWorkMan::kAddPage);
        // 45 sections less "页5" and "页20".
        ASSERT_EQ(menuItems_.size(), 43u);
        EXPECT_EQ(menuItems_[0], (MenuItem{"1、页0\tK0", false}));
        // Numbers run over the items shown, so "页6" takes number 6 once "页5" is left out.
        EXPECT_EQ(menuItems_[5], (MenuItem{"6、页6\tK6", false}));
        EXPECT_EQ(menuItems_[19], (MenuItem{"20、页21\tK21", false}));
        // Columns go by section, not by item: section 40 starts one although it is only the 39th
        // item.
        EXPECT_EQ(menuItems_[38], (MenuItem{"39、页40\tK40", true}));
        int columns = 0;
        for (const MenuItem& item : menuItems_) columns += item.newColumn;
        EXPECT_EQ(columns, 1);
        EXPECT_EQ(Workspaces(), "[W]\r\nW=W\r\n页41=页41\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{"页41"});
        EXPECT_EQ(SelectedListItem(CWorkMan::kPageList), 0);
    });
    EXPECT_EQ(dialog.DoModal(), -2);
}

TEST_F(WorkspaceDialogTest, PagesLeaveAWorkspaceAloneInTheRegistryAndAreRenamedThere) {
    WritePages(kTwoPages);
    WriteDocument("报价页");
    WriteDocument("分析");
    WriteWorkspaces("[W]\r\n报价页=报价页\r\n分析=分析\r\n");
    // Opening on W also selects its first page, which the delete click below relies on.
    WritePrivateProfileString("TAB页面分组", "TAB页面分组", "W", SettingFile("JolenStar.ini"));
    CWorkMan dialog(Owner());
    Then([&] {
        boxAnswers_ = {IDYES};
        ClickItem(CWorkMan::kDeletePage);
        EXPECT_EQ(boxes_, Names{"确定从工作区里删除页面 [报价页] 吗？"});
        // Only the workspace's key goes; the page's document and registry section stay, as checked
        // next.
        EXPECT_EQ(Workspaces(), "[W]\r\n分析=分析\r\n");
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{"分析"});
        EXPECT_TRUE(DocumentExists("报价页"));
        EXPECT_EQ(PageValue("报价页", "页面ID"), "26201");

        ClickListItem(CWorkMan::kPageList, 0);
        EditLabel(CWorkMan::kRenamePage, "报价页");  // taken: the registry refuses it
        // The question from the deletion is still counted, so 2 means one new box.
        EXPECT_EQ(boxes_.size(), 2u);
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{"分析"});
        EXPECT_EQ(Workspaces(), "[W]\r\n分析=分析\r\n");
        EditLabel(CWorkMan::kRenamePage, "趋势");
        EXPECT_EQ(ListItems(CWorkMan::kPageList), Names{"趋势"});
        // Unlike a workspace's rename, a page's rename changes both key and value here, and moves
        // the registry section and the document to the new name.
        EXPECT_EQ(Workspaces(), "[W]\r\n趋势=趋势\r\n");
        EXPECT_EQ(PageValue("趋势", "页面ID"), "26201");
        EXPECT_EQ(PageValue("分析", "页面ID"), "<none>");
        EXPECT_TRUE(DocumentExists("趋势"));
    });
    EXPECT_EQ(dialog.DoModal(), -2);
}

}  // namespace
}  // namespace shelltest
