/*
 * Runs a real navigator bar inside a test page frame and checks what its function, formula, block
 * and information trees hold and how its title strip and folders react. The fixture creates the
 * bar at a fixed size; tests of the folders call AddThePages first, while the others fill or read
 * a single tree. Trees are compared as flattened, indented text, with item data checked
 * separately. Files have to be written before the fill or the clock step that reads them.
 */
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/sys/Clock.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/InfoTreeNode.h"
#include "tests/shell/PageFrameFixture.h"
#include "widgets/CTlkCoolOutBarCtrl.h"

namespace shelltest {
namespace {

class NavigatorBarTest : public PageFrameTest {
protected:
    // The function-local static calls InitDefaultItems once per process, so setting up the suite
    // again in a repeated run does not call it twice.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        PageFrameTest::SetUp();
        bar_ = new CDlgToolBarNavigator;
        ASSERT_TRUE(bar_->Create(page_, MAKEINTRESOURCE(CDlgToolBarNavigator::kTemplateId),
                                 WS_CHILD | WS_VISIBLE | CDlgToolBarNavigator::kBarStyle, CDlgToolBarNavigator::kBarId));
        bar_->SetWindowPos(nullptr, 0, 0, 180, 400, SWP_NOZORDER);
        Pump();
    }
    // The pages in the order the child-frame side adds them on first show.
    void AddThePages() {
        // The bar hands out its function and block trees itself, but the formula tree belongs to
        // the fixture, so its window is created before AddPage takes it.
        formulas_.Create(WS_CHILD | WS_BORDER, CRect(), bar_, 777);
        bar_->FillFunctionTree(bar_->GetFunctionTree());
        bar_->AddPage(bar_->GetFunctionTree(), CDlgToolBarNavigator::kFunctionPage);
        bar_->AddPage(&formulas_, CDlgToolBarNavigator::kFormulaPage);
        bar_->AddPage(bar_->GetBlockTree(), CDlgToolBarNavigator::kBlockPage);
        bar_->FillBlockTree();
        // Folder 0 is the function page, so tests start with the function tree in view.
        bar_->GetOutBar()->SetSelFolder(0);
        bar_->LayoutContent();
        Pump();
    }
    static void WriteFile(const CString& path, const std::string& text) {
        // modeCreate empties an existing file, so a second write replaces the first text. Binary
        // mode keeps the line ends as given, and the file closes on return, before a caller reads
        // its status.
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(text.data(), static_cast<UINT>(text.size()));
    }
    // Each item as "text" indented by its depth, with its data.
    static std::vector<std::string> Items(CTreeCtrl* tree, HTREEITEM parent = TVI_ROOT, int depth = 0) {
        std::vector<std::string> items;
        for (HTREEITEM item = tree->GetChildItem(parent); item; item = tree->GetNextSiblingItem(item)) {
            // Parents come before their children, with two spaces per level: a block at depth 1
            // gets two, one at depth 2 gets four.
            items.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                            tree->GetItemText(item).GetString());
            for (const std::string& child : Items(tree, item, depth + 1)) items.push_back(child);
        }
        return items;
    }
    static const InfoTreeNode* NodeOf(CTreeCtrl* tree, HTREEITEM item) {
        // Meant for the entries of the information tree, whose item data is a node's address.
        // Block trees keep plain numbers in the same slot, so their items must not be passed here.
        return reinterpret_cast<const InfoTreeNode*>(tree->GetItemData(item));
    }

    CDlgToolBarNavigator* bar_ = nullptr;
    CTreeCtrl formulas_;
};

TEST_F(NavigatorBarTest, TheFirstShowAddsTheFunctionFormulaAndBlockPagesInTheTreeColours) {
    AddThePages();
    CTlkCoolOutBarCtrl* outBar = bar_->GetOutBar();
    ASSERT_EQ(outBar->GetFolderCount(), 3);
    EXPECT_EQ(outBar->GetFolderText(0), "功能");
    EXPECT_EQ(outBar->GetFolderText(1), "公式");
    EXPECT_EQ(outBar->GetFolderText(2), "股票");
    EXPECT_EQ(bar_->FindPage(CDlgToolBarNavigator::kFormulaPage), &formulas_);
    EXPECT_EQ(bar_->FindPage(CDlgToolBarNavigator::kInfoPage), nullptr);
    EXPECT_TRUE(outBar->IsWindowVisible());
    CRect placed;
    outBar->GetWindowRect(&placed);
    bar_->ScreenToClient(&placed);
    // After the conversion from screen to bar coordinates, 19 means that the folders begin 19
    // pixels below the top of the bar's client area, leaving room for the title strip.
    EXPECT_EQ(placed.top, 19);
    EXPECT_TRUE(IsWindowVisible(bar_->GetFunctionTree()->GetSafeHwnd()));

    // The function menu's folders, the trading entry last.
    CTreeCtrl* functions = bar_->GetFunctionTree();
    HTREEITEM last = functions->GetRootItem();
    while (HTREEITEM next = functions->GetNextSiblingItem(last)) last = next;
    EXPECT_EQ(functions->GetItemText(last), "交易委托");
    EXPECT_EQ(functions->GetItemData(last), 28912U);
    CTreeCtrl* blocks = bar_->GetBlockTree();
    // The user's blocks: the self block of a fresh program folder.
    EXPECT_EQ(Items(blocks), (std::vector<std::string>{"系统分类", "系统板块", "自定义板块", "  自选板块"}));
    // Two sibling steps from the first top-level item reach the third one, the parent of the
    // user's blocks.
    HTREEITEM user = blocks->GetNextSiblingItem(blocks->GetNextSiblingItem(blocks->GetRootItem()));
    EXPECT_EQ(blocks->GetItemData(user), 241U);
    EXPECT_EQ(blocks->GetItemData(blocks->GetChildItem(user)), 26237U);

    // The expected colours are read from the public data instead of being written out here. The
    // formula tree is checked too, although nothing in this fixture sets its colours.
    const COLORREF back = GetPublicData()->GetColorItem(83)->GetColor();
    const COLORREF text = GetPublicData()->GetColorItem(84)->GetColor();
    for (CTreeCtrl* tree : {functions, blocks, &formulas_}) {
        EXPECT_EQ(tree->GetBkColor(), back);
        EXPECT_EQ(tree->GetTextColor(), text);
    }
}

TEST_F(NavigatorBarTest, TheTitleStripShowsItsGripAndItsCloseButtonHidesTheBar) {
    AddThePages();
    CRect client;
    bar_->GetClientRect(&client);
    EXPECT_EQ(ScreenPixel(bar_->GetSafeHwnd(), {4, 5}), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(bar_->GetSafeHwnd(), {5, 5}), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(ScreenPixel(bar_->GetSafeHwnd(), {5, 15}), GetSysColor(COLOR_SCROLLBAR));
    // Both clicks are in the strip at y 5. The one 25 pixels from the right edge misses the close
    // button and must change nothing; the one 10 pixels from the edge hits it.
    Click(bar_->GetSafeHwnd(), {client.right - 25, 5});
    EXPECT_TRUE(bar_->IsWindowVisible());
    Click(bar_->GetSafeHwnd(), {client.right - 10, 5});
    EXPECT_FALSE(bar_->IsWindowVisible());
}

// Maximized, the one header shown is the open page's: clicking it keeps
// that page.
TEST_F(NavigatorBarTest, TheMaximizedBarKeepsItsPageWhenItsHeaderIsClicked) {
    AddThePages();
    CTlkCoolOutBarCtrl* outBar = bar_->GetOutBar();
    outBar->SetSelFolder(2);
    outBar->ToggleMaximize(2);
    Pump();
    ASSERT_TRUE(outBar->IsMaximized());
    // The header's rectangle is read after maximizing, because the click has to land where the
    // header is now, not where it was in the normal layout.
    Click(outBar->GetSafeHwnd(), outBar->GetFolderRect(2).CenterPoint());
    Pump();
    EXPECT_EQ(outBar->GetSelFolder(), 2);
    EXPECT_TRUE(IsWindowVisible(bar_->GetBlockTree()->GetSafeHwnd()));
    EXPECT_FALSE(IsWindowVisible(bar_->GetFunctionTree()->GetSafeHwnd()));
}

TEST_F(NavigatorBarTest, UserBlockGroupsNumberTheirBlocksAcrossAllGroupsAndARefillReplacesThem) {
    WriteFile(GetAppPath(kPathBlock) + "UsrDefblock.def", "[A]\na1=1\na2=1\n[Empty]\n[B]\nb1=1\nb2=1\nb3=1\n");
    CTreeCtrl* blocks = bar_->GetBlockTree();
    const HTREEITEM root = blocks->InsertItem("自定义板块");
    bar_->FillUserBlockBranch(blocks, CDlgToolBarNavigator::kUserBlockGroups, root);
    // The second fill has to replace the first one's items; if it added to them, A and B would be
    // listed twice below. The group without keys gets no item at all.
    bar_->FillUserBlockBranch(blocks, CDlgToolBarNavigator::kUserBlockGroups, root);
    EXPECT_EQ(Items(blocks), (std::vector<std::string>{"自定义板块", "  A", "    a1", "    a2", "  B", "    b1", "    b2",
                                                       "    b3"}));
    const HTREEITEM groupB = blocks->GetNextSiblingItem(blocks->GetChildItem(root));
    std::vector<DWORD_PTR> data;
    for (HTREEITEM item = blocks->GetChildItem(groupB); item; item = blocks->GetNextSiblingItem(item)) {
        data.push_back(blocks->GetItemData(item));
    }
    // Numbers run on across groups: a1 and a2 take the two before 26267, so b1 is third in the
    // count. They also start afresh with each fill; continuing after the first fill's five blocks
    // would give b1 26272.
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{26267, 26268, 26269}));
    EXPECT_EQ(blocks->GetItemData(groupB), 0U);
}

TEST_F(NavigatorBarTest, TheInformationTreeHoldsTheGroupsInUnbrokenOrderWithTheirSectionsAndEntries) {
    const CString path = bar_->GetInfoFilePath();
    EXPECT_EQ(path, GetAppPath(kPathSetting) + "InfoTempl.cfg");
    // Group keys are read as 1, 2, 3 and so on until one is missing, so the gap at 2 keeps 财经 and
    // its section out. Of the rest, a section appears only if its name is a group and a title
    // split by one comma and it has entries; the empty one, the one without a comma and the one
    // with two are dropped.
    WriteFile(path,
              "[Group]\n1=行情\n3=财经\n"
              "[行情,栏目]\na=0,page\nb=url\nc=9,target\nd=1,two\n"
              "[行情,空]\n"
              "[财经,新闻]\nx=1\n"
              "[无逗号]\ny=1\n"
              "[行情,栏目,多]\nz=1\n");
    CTreeCtrl* tree = bar_->GetInfoTree();
    bar_->FillInfoTree(tree);
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"行情", "  栏目", "    a", "    b", "    c", "    d"}));
    struct Entry {
        std::uint8_t kind;
        const char* target;
    };
    // The number before the comma sets the kind: 0 gives 1 and 1 gives 2. Without a number, as in
    // "b=url", the whole value is the target and the kind is 1. For 9 the kind is 57, the
    // character code of that digit.
    const Entry expected[] = {{1, "page"}, {1, "url"}, {57, "target"}, {2, "two"}};
    // Goes down from the group to its section and then to the first entry, since the nodes checked
    // here belong to entries.
    HTREEITEM item = tree->GetChildItem(tree->GetChildItem(tree->GetRootItem()));
    for (const Entry& entry : expected) {
        ASSERT_TRUE(item);
        const InfoTreeNode* node = NodeOf(tree, item);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, entry.kind);
        EXPECT_EQ(node->target, entry.target);
        item = tree->GetNextSiblingItem(item);
    }
}

TEST_F(NavigatorBarTest, ANewModificationTimeRebuildsTheInformationTreeWithinThreeSeconds) {
    const CString path = bar_->GetInfoFilePath();
    WriteFile(path, "[Group]\n1=行情\n[行情,栏目]\na=url\n");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    // A fixed time makes the later comparisons independent of when the test runs. The status is
    // read first so that the other fields are written back unchanged.
    status.m_mtime = 1700000000;
    CFile::SetStatus(path, status);
    EXPECT_EQ(bar_->GetPageTitle(CDlgToolBarNavigator::kInfoPage), "资讯");
    CTreeCtrl* tree = bar_->GetInfoTree();
    plat::Clock::Advance(3000);
    EXPECT_EQ(Items(tree).size(), 3U);

    // Changed text under the same time is not seen.
    WriteFile(path, "[Group]\n1=财经\n[财经,新闻]\nx=url\ny=url\n");
    // Writing gives the file a new time, so the old one is put back; otherwise this step would
    // trigger the very rebuild it wants to rule out.
    CFile::SetStatus(path, status);
    plat::Clock::Advance(9000);
    EXPECT_EQ(Items(tree).front(), "行情");

    // The text is the same as in the previous step; only the time moves, by 60 seconds, and that
    // alone brings in the new group with its two entries.
    status.m_mtime += 60;
    CFile::SetStatus(path, status);
    plat::Clock::Advance(3000);
    EXPECT_EQ(Items(tree), (std::vector<std::string>{"财经", "  新闻", "    x", "    y"}));
}

}  // namespace
}  // namespace shelltest
