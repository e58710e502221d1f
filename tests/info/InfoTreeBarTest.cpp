/*
 * Exercises the docked information tree bar through its window, its tree control and the free
 * functions that open, toggle and query it. The fixture puts a frame with its own bar table in
 * place of the application's main window and installs the factory that makes the bar. A test that
 * wants sections in the tree when the bar opens writes the tree file and sets the user rights
 * before toggling the bar. Rights, shell services and the tree file outlive a single test, so
 * TearDown resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "foundation/AppPath.h"
#include "info/CDlgPrompt.h"
#include "info/CDlgToolBarInfoTree.h"
#include "info/CNewsTreeCtrl.h"
#include "info/InfoDockingBarApi.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/base/CRect.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/InfoTreeBar.h"
#include "shell/InfoTreeNode.h"
#include "shell/ShellServices.h"
#include "tests/info/HtmlPageFixture.h"
#include "views/CZelCoolTab.h"

namespace infotest {
namespace {

// A main frame that keeps a bar table and docks bars on every edge.
class BarMainFrame : public CMDIFrameWnd, public FrameBarHost {
public:
    // The test passes this same table to CreateFrameDockingBar, so a bar made by ToggleInfoTreeBar
    // can be found there again.
    FrameBarTable& GetBarTable() override { return bars; }
    FrameBarTable bars;
};

// The cast is unchecked: it holds only for items whose data was set to an InfoTreeNode, so callers
// pass leaf items and not folders.
InfoTreeNode* NodeOf(CNewsTreeCtrl& tree, HTREEITEM item) {
    return reinterpret_cast<InfoTreeNode*>(tree.GetItemData(item));
}

// The texts of the item's children (of the roots for TVI_ROOT).
std::vector<std::string> Children(CNewsTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child)) {
        texts.emplace_back(tree.GetItemText(child).GetString());
    }
    return texts;
}

// Looks at direct children only and returns the first match, or a null handle if there is none.
// Deeper items are reached by chaining calls, as with "A", then "B", then "网页".
HTREEITEM Child(CNewsTreeCtrl& tree, HTREEITEM parent, const char* text) {
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child)) {
        if (tree.GetItemText(child) == text) return child;
    }
    return HTREEITEM();
}

class InfoTreeBarTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        // Has to be in place before a test toggles the bar, because the shell makes it through
        // this hook.
        GetShellServices().makeDockingBar = &MakeInfoDockingBar;
        barMain_ = new BarMainFrame;
        ASSERT_TRUE(barMain_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        barMain_->EnableDocking(CBRS_ALIGN_ANY);
        // ToggleInfoTreeBar and its companions take no frame argument, yet the tests expect their
        // bar on barMain_, so that frame has to be the application's main window.
        app_->m_pMainWnd = barMain_;
    }

    void TearDown() override {
        GetShellServices() = ShellServices();
        // The old main window goes back first, so the application is not left pointing at a
        // destroyed frame.
        app_->m_pMainWnd = main_;
        barMain_->DestroyWindow();
        DeleteFile(TreeFile());
        GetUserRights().Clear();
        GetUserRights().enabled = 0;
        HtmlPageTest::TearDown();
    }

    // LoadTrees is given the bare name "InfoTree.ini", so the file has to lie in the settings
    // directory.
    static CString TreeFile() { return GetAppPath(kPathSetting) + "InfoTree.ini"; }
    static void WriteTreeFile(const char* text) { plat::ReplaceFileContents(static_cast<LPCTSTR>(TreeFile()), text); }

    // Gives null when no bar exists, since a dynamic_cast of a null pointer is null.
    CDlgToolBarInfoTree* Bar() { return dynamic_cast<CDlgToolBarInfoTree*>(FindInfoTreeBar()); }
    // Reads the window's own style bit, so a hidden parent does not change the answer as it would
    // with IsWindowVisible.
    static bool IsShown(CWnd* window) { return (window->GetStyle() & WS_VISIBLE) != 0; }

    BarMainFrame* barMain_ = nullptr;
};

TEST_F(InfoTreeBarTest, TheTreeFileBuildsFoldersFromSectionPathsAndKeepsMyInformation) {
    // Each section tests one rule: "A-B" is split into folder A with B inside, "A" must reuse that
    // folder, " C " loses its blanks, and the last two must not appear at all. Within "A", the
    // "菜单分割条1" entry makes no item although its value has a semicolon.
    WriteTreeFile(
        "[A-B]\r\n网页=addr1;URL\r\n无分号=addr2\r\n"
        "[A]\r\n列表=name2;x\r\n页面=name3;\r\n菜单分割条1=a;b\r\n"
        "[ C ]\r\n"
        "[_系统信息_]\r\nk=a;b\r\n"
        "[隐藏]\r\nh=a;b\r\n");
    GetUserRights().enabled = 1;
    // With rights enabled, the value 0 for this name keeps the section of the same name out of the
    // tree.
    GetUserRights().listMap["隐藏"].value = 0;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, 0));
    CNewsTreeCtrl tree;
    tree.m_nMode = CNewsTreeCtrl::kInfoTree;
    ASSERT_TRUE(tree.Create(CDlgToolBarInfoTree::kTreeStyle, CRect(0, 0, 200, 200), &host, 1));
    const HTREEITEM mine = tree.InsertItem("我的资讯", 0, 0, TVI_ROOT, TVI_LAST);
    const HTREEITEM kept = tree.InsertItem("收藏", 0, 0, mine, TVI_LAST);
    tree.SetItemData(kept, reinterpret_cast<DWORD_PTR>(new InfoTreeNode("f", 5, "", "")));
    // A second root with a child, there to show that loading clears everything but "我的资讯".
    const HTREEITEM old = tree.InsertItem("旧", 0, 0, TVI_ROOT, TVI_LAST);
    tree.SetItemData(tree.InsertItem("旧项", 0, 0, old, TVI_LAST), reinterpret_cast<DWORD_PTR>(new InfoTreeNode("o", 4, "", "")));

    CDlgToolBarInfoTree::LoadTrees(&tree, "InfoTree.ini");
    EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<std::string>{"我的资讯", "A", "C"}));
    EXPECT_EQ(NodeOf(tree, kept)->target, "f") << "my information keeps its items";
    const HTREEITEM a = Child(tree, TVI_ROOT, "A");
    EXPECT_EQ(Children(tree, a), (std::vector<std::string>{"B", "列表", "页面"})) << "one A, reused";
    const HTREEITEM b = Child(tree, a, "B");
    EXPECT_EQ(Children(tree, b), (std::vector<std::string>{"网页"})) << "a value without \";\" makes no item";
    const InfoTreeNode* web = NodeOf(tree, Child(tree, b, "网页"));
    ASSERT_NE(web, nullptr);
    // The three entries differ after the semicolon: "URL" gives kWebAddress, "x" gives kIndexList
    // and nothing gives kBrowserPage. The target is the part before it, while third keeps the
    // whole value.
    EXPECT_EQ(web->kind, CNewsTreeCtrl::kWebAddress);
    EXPECT_EQ(web->target, "addr1");
    EXPECT_EQ(web->third, "addr1;URL");
    EXPECT_EQ(NodeOf(tree, Child(tree, a, "列表"))->kind, CNewsTreeCtrl::kIndexList);
    EXPECT_EQ(NodeOf(tree, Child(tree, a, "页面"))->kind, CNewsTreeCtrl::kBrowserPage);
    int image = -1;
    int selected = -1;
    tree.GetItemImage(b, image, selected);
    EXPECT_EQ(image, CDlgToolBarInfoTree::kFolderImage);
    EXPECT_EQ(tree.GetSelectedItem(), kept) << "the first root's first children";

    // A file without sections leaves only my information.
    DeleteFile(TreeFile());
    CDlgToolBarInfoTree::LoadTrees(&tree, "InfoTree.ini");
    EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<std::string>{"我的资讯"}));
    host.DestroyWindow();
}

TEST_F(InfoTreeBarTest, TheBarIsMadeOnceDockedLeftAndToggledWithItsInformationPageShown) {
    WriteTreeFile("[资讯]\r\n新闻=news;url\r\n");
    FrameBarTable& table = barMain_->GetBarTable();
    // The state has three values: -1 for no bar, 0 for a hidden one and 1 for a shown one.
    EXPECT_EQ(InfoTreeBarState(), -1);
    ToggleInfoTreeBar();
    CDlgToolBarInfoTree* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CreateFrameDockingBar(table, barMain_, InfoTreeBar::kBarId), bar) << "found again while it lives";
    EXPECT_EQ(barMain_->GetControlBar(InfoTreeBar::kBarId), nullptr) << "out of the frame's own list";
    EXPECT_TRUE(bar->IsDockBar() == FALSE && bar->m_pDockSite == barMain_);
    EXPECT_EQ(InfoTreeBarState(), 1);
    ASSERT_NE(bar->GetInfoTree(), nullptr);
    EXPECT_EQ(bar->GetCurrentPage(), bar->GetInfoTree());
    EXPECT_TRUE(IsShown(bar->GetInfoTree()));
    // The tab label and the root folder from the file share the text "资讯" but are separate things;
    // the next check is about the folder.
    EXPECT_EQ(bar->GetTabStrip()->GetCurSel(), bar->GetTabStrip()->FindItemByText("资讯"));
    EXPECT_EQ(Children(*bar->GetInfoTree(), TVI_ROOT), (std::vector<std::string>{"资讯"}));
    // The tree fills the bar below the strip.
    CRect tree;
    CRect strip;
    bar->GetInfoTree()->GetWindowRect(&tree);
    bar->GetTabStrip()->GetWindowRect(&strip);
    // Both rectangles are in screen coordinates, so the edges compare directly.
    EXPECT_EQ(tree.top, strip.bottom);
    EXPECT_GT(tree.Height(), 0);

    ToggleInfoTreeBar();
    EXPECT_EQ(InfoTreeBarState(), 0);
    // Hiding keeps the object, so the next toggle shows the same bar instead of building another.
    EXPECT_EQ(Bar(), bar);
    ToggleInfoTreeBar();
    EXPECT_EQ(InfoTreeBarState(), 1);

    // A bar whose window went is made anew.
    bar->DestroyWindow();
    EXPECT_EQ(FindInfoTreeBar(), nullptr);
    // The result tells whether the bar was already there, not whether opening worked: this first
    // call returns FALSE and still makes the bar, which the second call then finds.
    EXPECT_EQ(OpenInfoTreeBar(), FALSE) << "it did not exist";
    EXPECT_EQ(OpenInfoTreeBar(), TRUE);
    EXPECT_EQ(InfoTreeBarState(), 1);
}

// The groups of my information stand below "我的资讯", where adding an
// item makes them; a file that is gone leaves its group again, as the
// browser and the favourites page tell the frame.
TEST_F(InfoTreeBarTest, MyInformationItemsAreAddedToAndRemovedFromTheMainFramesBar) {
    const CString file = GetAppPath(kPathSetting) + "最近收藏.fav";
    ASSERT_TRUE(plat::ReplaceFileContents(file.GetString(), "x"));
    EXPECT_EQ(AddToMyInfoTree("我的收藏", "最近收藏", CNewsTreeCtrl::kRecordFile, file, FALSE), HTREEITEM()) << "no bar";
    ToggleInfoTreeBar();
    CDlgToolBarInfoTree* bar = Bar();
    ASSERT_NE(bar, nullptr);
    CNewsTreeCtrl& tree = *bar->GetInfoTree();

    // No tree file was written, so the tree starts empty and this call has to make both the "我的资讯"
    // root and the group below it.
    const HTREEITEM added = AddToMyInfoTree("我的收藏", "最近收藏", CNewsTreeCtrl::kRecordFile, file, FALSE);
    const HTREEITEM mine = Child(tree, TVI_ROOT, "我的资讯");
    ASSERT_TRUE(mine);
    const HTREEITEM favourites = Child(tree, mine, "我的收藏");
    ASSERT_TRUE(favourites);
    ASSERT_EQ(tree.GetParentItem(added), favourites);
    EXPECT_EQ(NodeOf(tree, added)->second, file);
    // A second add of the same name to the same group makes no item and returns a null handle.
    EXPECT_EQ(AddToMyInfoTree("我的收藏", "最近收藏", CNewsTreeCtrl::kRecordFile, file, FALSE), HTREEITEM()) << "once";

    // The file still there keeps its item; gone, the item leaves.
    const InfoTreeItem item{"我的收藏", "最近收藏", CNewsTreeCtrl::kRecordFile, file, 1};
    // The message carries the item, and whether its file exists decides the outcome: the first
    // send changes nothing, the second, after the deletion, removes the item.
    SendFavouritesOperations(frame_, frame_->m_hWnd, InfoModuleOperation::kTreeItemData, &item);
    EXPECT_EQ(Children(tree, favourites), std::vector<std::string>{"最近收藏"});
    ASSERT_TRUE(::DeleteFile(file));
    SendFavouritesOperations(frame_, frame_->m_hWnd, InfoModuleOperation::kTreeItemData, &item);
    EXPECT_TRUE(Children(tree, favourites).empty());
    // The message already removed the item, so there is nothing left to remove. The emptied group
    // itself stays, as the lists below show.
    EXPECT_FALSE(RemoveFromMyInfoTree("我的收藏", "最近收藏"));

    // No folder name means my information.
    AddToMyInfoTree("我的资讯", "笔记", CNewsTreeCtrl::kRecordFile, file, FALSE);
    EXPECT_EQ(Children(tree, mine), (std::vector<std::string>{"我的收藏", "笔记"}));
    EXPECT_TRUE(RemoveFromMyInfoTree("", "笔记"));
    EXPECT_EQ(Children(tree, mine), std::vector<std::string>{"我的收藏"});
}

TEST_F(InfoTreeBarTest, AnInformationFileAnswerReloadsTheTree) {
    ToggleInfoTreeBar();
    CDlgToolBarInfoTree* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(Children(*bar->GetInfoTree(), TVI_ROOT).empty());
    WriteTreeFile("[新]\r\nx=a;b\r\n");
    // The two answers are 32 bytes long and differ only in the second byte. The new file is
    // already on disk for both, so that byte alone decides whether the tree is reloaded.
    SendCompleteAnswer(bar, std::string("\x05\x06", 2) + std::string(30, '\0'));
    EXPECT_TRUE(Children(*bar->GetInfoTree(), TVI_ROOT).empty()) << "other answers are not used";
    SendCompleteAnswer(bar, std::string("\x05\x05", 2) + std::string(30, '\0'));
    EXPECT_EQ(Children(*bar->GetInfoTree(), TVI_ROOT), (std::vector<std::string>{"新"}));
}

TEST_F(InfoTreeBarTest, ARestrictedItemShowsItsPromptAfterTheDelayUnlessThePointerMovedOn) {
    WriteTreeFile("[资讯]\r\n内参=a;b\r\n公开=c;d\r\n");
    CUserRights& rights = GetUserRights();
    rights.enabled = 1;
    // The entry is width, height and address, while the prompt text expected below is reordered to
    // address, width, height and item name, joined by semicolons.
    rights.nameMap["内参"] = "640,480,http://127.0.0.1:1/vip.htm";
    rights.groupMap["公开"].text = "";
    ToggleInfoTreeBar();
    CDlgToolBarInfoTree* bar = Bar();
    ASSERT_NE(bar, nullptr);
    CNewsTreeCtrl& tree = *bar->GetInfoTree();
    const HTREEITEM folder = Child(tree, TVI_ROOT, "资讯");
    // Items in a collapsed folder have no rectangle, and pointAt needs one.
    tree.Expand(folder, TVE_EXPAND);
    const HTREEITEM restricted = Child(tree, folder, "内参");
    const HTREEITEM open = Child(tree, folder, "公开");
    // Sends the notification a tree control would send for a tooltip, so the test needs no real
    // hovering.
    auto askTip = [&](HTREEITEM item) {
        char buffer[80] = {};
        NMTVGETINFOTIP tip;
        tip.hdr.hwndFrom = tree.m_hWnd;
        tip.hdr.idFrom = CDlgToolBarInfoTree::kTreeId;
        tip.hdr.code = TVN_GETINFOTIP;
        tip.pszText = buffer;
        tip.cchTextMax = sizeof buffer;
        tip.hItem = item;
        bar->SendMessage(WM_NOTIFY, CDlgToolBarInfoTree::kTreeId, reinterpret_cast<LPARAM>(&tip));
    };
    auto pointAt = [&](HTREEITEM item) {
        CRect rect;
        // FALSE asks for the whole line of the item, not just its text.
        tree.GetItemRect(item, &rect, FALSE);
        Move(tree.m_hWnd, rect.CenterPoint());
    };

    pointAt(restricted);
    askTip(restricted);
    EXPECT_EQ(bar->GetPromptText(), "http://127.0.0.1:1/vip.htm;640;480;内参");
    plat::Clock::Advance(CDlgToolBarInfoTree::kPromptDelayMs - 100);
    EXPECT_EQ(bar->GetPromptWindow(), nullptr);
    // Another item within the delay replaces the first.
    pointAt(open);
    askTip(open);
    EXPECT_EQ(bar->GetPromptText(), "公开") << "an empty entry gives the item's text";
    // By now the delay plus 100 ms has passed since the first request, so a prompt here would mean
    // the first timer had survived. The second request is only 200 ms old.
    plat::Clock::Advance(200);
    EXPECT_EQ(bar->GetPromptWindow(), nullptr);
    plat::Clock::Advance(CDlgToolBarInfoTree::kPromptDelayMs);
    ASSERT_NE(bar->GetPromptWindow(), nullptr);
    EXPECT_EQ(bar->GetPromptWindow()->GetPromptText(), "公开");
    EXPECT_FALSE(bar->IsPromptPending());

    // The pointer gone from the item when the delay ends: no new prompt.
    CDlgPrompt* first = bar->GetPromptWindow();
    // The pointer still rests on "公开" from the last pointAt, so this request is for an item that
    // is not under it.
    askTip(restricted);
    plat::Clock::Advance(CDlgToolBarInfoTree::kPromptDelayMs + 10);
    EXPECT_EQ(bar->GetPromptWindow(), first);

    // Without rights in force nothing is pending.
    rights.enabled = 0;
    // The entry for this item is still in nameMap; only the enabled switch has changed.
    askTip(restricted);
    EXPECT_FALSE(bar->IsPromptPending());
}

}  // namespace
}  // namespace infotest
