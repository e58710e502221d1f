/*
 * Fills a tree control from the text of an ini file, drives it with clicks, keys and messages, and
 * checks what reaches the frame, the popup browser and the disk. Each line of the text that is
 * taken becomes an item with an InfoTreeNode behind it, and opening the item acts by the node's
 * kind. The frame notes what it is handed and sent, and the tests read these lists in place of
 * real pages and servers. The fixture clears away the popup browser and the market tables after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CNewsTreeCtrl.h"
#include "info/InfoTreeFileApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/base/CRect.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/ShellServices.h"
#include "shell/InfoTreeNode.h"
#include "views/PageParts.h"
#include "comm/CStockInfo.h"
#include "tests/comm/MarketFixture.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/support/ui/WindowPage.h"

namespace newstreetest {
namespace {

using Browser = CDlgKxInfoDataBrowse;

// Section names nest at the hyphen, so 资讯-公告 and 资讯-研究-行业 share one root. In a value the target
// stands before the semicolon and the kind follows from what comes after it: a pattern, the word
// URL or nothing. The line without a semicolon, the separator lines and the last three sections
// are there to be left out of the tree.
constexpr char kTreeText[] =
    "[资讯-公告]\r\n"
    "个股公告=公司公告;公告\\%s\r\n"
    "新闻站=http://news/%s;URL\r\n"
    "专题=专题地址;\r\n"
    "无类型=只有名称\r\n"
    "菜单分割条1=a;b\r\n"
    "[资讯-研究-行业]\r\n"
    "行业=行业;行业\\%s\r\n"
    "[_系统信息_]\r\n"
    "特色=1\\1;1\\%s\r\n"
    "[添加主菜单1]\r\n"
    "甲=a;b\r\n"
    "[空栏目]\r\n"
    "菜单分割条=x;y\r\n";

class NewsTreeTest : public infotest::HtmlPageTest {
protected:
    // The local static makes the call run once in the process, even if the suite is set up again.
    // Its value is not used.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        HtmlPageTest::SetUp();
        // The application's profile strings go to the file named here. The test of the kept
        // selection reads one back.
        app_->m_pszProfileName = "C:\\JolenStar\\JolenStar.INI";
        tree_ = new CNewsTreeCtrl;
        // The mode is set before Create so that the control has it while its window is being made.
        tree_->m_nMode = CNewsTreeCtrl::kInfoTree;
        ASSERT_TRUE(tree_->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 240, 400), frame_,
                                  4101));
        frame_->ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override {
        if (tree_) tree_->DestroyWindow();
        // The object outlives its window and is deleted on its own. This also holds for the test
        // that destroys the window itself.
        delete tree_;
        // The popup is shared by the whole process. One left open would break a later test that
        // starts by expecting none.
        if (Browser* browser = Browser::PopupInstance()) browser->DestroyWindow();
        DestroyAllMarketTables();
        HtmlPageTest::TearDown();
    }

    static CString TreeFile() { return GetAppPath(kPathSetting) + "InfoTree.ini"; }
    void Load(const std::string& text) {
        plat::ReplaceFileContents(TreeFile().GetString(), text);
        FillInfoTreeFromFile(*tree_, TreeFile());
        // Unfolding the whole tree lets GetItemRect succeed for deep items, which have no
        // rectangle while a parent is folded. ClickLabel relies on this.
        tree_->ExpandBranch(nullptr, TVE_EXPAND);
    }
    // Each item's text indented by its depth.
    std::vector<std::string> Items(HTREEITEM parent = TVI_ROOT, int depth = 0) const {
        std::vector<std::string> items;
        // The walk goes depth first, so an item stands before its children and each level adds two
        // spaces. 个股公告 lies at depth 2 and gets four.
        for (HTREEITEM item = tree_->GetChildItem(parent); item; item = tree_->GetNextSiblingItem(item)) {
            items.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                            tree_->GetItemText(item).GetString());
            for (const std::string& child : Items(item, depth + 1)) items.push_back(child);
        }
        return items;
    }
    const InfoTreeNode* Node(const char* text) const {
        // The result is null for a folder, whose item data is 0.
        return reinterpret_cast<const InfoTreeNode*>(tree_->GetItemData(tree_->FindItemByText(text)));
    }
    void ClickLabel(const char* text) {
        CRect label;
        // The last argument asks for the rectangle of the text alone, so the click misses the fold
        // button. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(tree_->GetItemRect(tree_->FindItemByText(text), &label, TRUE));
        Click(tree_->m_hWnd, label.CenterPoint());
    }
    static bool IsExpanded(CTreeCtrl& tree, HTREEITEM item) {
        return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }

    CNewsTreeCtrl* tree_ = nullptr;
};

TEST_F(NewsTreeTest, SectionsBecomeNestedFoldersAndValuesGiveTheItemsKinds) {
    Load(kTreeText);
    EXPECT_EQ(Items(), (std::vector<std::string>{"资讯", "  公告", "    个股公告", "    新闻站", "    专题", "  研究",
                                                 "    行业", "      行业"}));
    struct Case {
        const char* text;
        BYTE kind;
        const char* target;
    };
    for (const Case& c : {Case{"个股公告", CNewsTreeCtrl::kIndexList, "公司公告"},
                          Case{"新闻站", CNewsTreeCtrl::kWebAddress, "http://news/%s"},
                          Case{"专题", CNewsTreeCtrl::kBrowserPage, "专题地址"}}) {
        SCOPED_TRACE(c.text);
        const InfoTreeNode* node = Node(c.text);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind, c.kind);
        EXPECT_EQ(node->target, c.target);
        // The node keeps the section name uncut, hyphens included, although the tree has split it
        // into folders.
        EXPECT_EQ(node->second, "资讯-公告");
        EXPECT_EQ(node->fourth, c.text);
    }
    EXPECT_EQ(tree_->GetItemData(tree_->FindItemByText("公告")), 0U);

    // Loading again replaces the tree.
    Load("[其他]\r\n一=a;b\r\n");
    EXPECT_EQ(Items(), (std::vector<std::string>{"其他", "  一"}));
}

TEST_F(NewsTreeTest, AnAddressGoesToTheFrameAndAnIndexListIsAskedForThroughIt) {
    Load(kTreeText);
    ClickLabel("新闻站");
    // No stock is shown yet, so the %s of the address is passed on as it stands.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4105 -1 http://news/%s"}));
    // With a stock shown the address names its code.
    CStockInfo stock;
    stock.code.marketType = 0x1101;
    stock.code.SetCode("600000");
    testsupport::WindowPage page;
    page.shownStock = &stock;
    frame_->activePageView = &page;
    frame_->handed.clear();
    tree_->OpenItem(tree_->FindItemByText("新闻站"));
    // The page is a local object, so the frame must let go of it before the test ends.
    frame_->activePageView = nullptr;
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4105 -1 http://news/600000"}));

    ClickLabel("个股公告");
    ASSERT_EQ(frame_->sent.size(), 1U);
    EXPECT_EQ(frame_->sent[0].flags, 5U);
    EXPECT_EQ(frame_->sent[0].serverKind, 0);
    WORD type = 0;
    // The type is the first 2 bytes of the packet. Copying them avoids reading through a pointer
    // that may not be aligned.
    std::memcpy(&type, frame_->sent[0].packet.data(), sizeof type);
    EXPECT_EQ(type, 0x0502);

    // A folder's label opens nothing.
    ClickLabel("公告");
    EXPECT_EQ(frame_->sent.size(), 1U);
    EXPECT_EQ(frame_->handed.size(), 1U);
}

TEST_F(NewsTreeTest, ABrowserPageOpensTheBrowserOnItsAddressWithSectionAndTextAsCaption) {
    testsupport::HttpTestServer http;
    // The page holds one news record, so the browser's list has to reach exactly one row.
    http.Answer("/page", testsupport::HttpAnswer::Plain(200, "20240315093000;快讯一;<P>一</P><!--NewsEnd-->\r\n"));
    // Nothing follows the semicolon after the address, which makes the item a browser page. The
    // second section puts an item straight under the same root folder.
    Load("[资讯-专栏]\r\n专题=" + http.Url("/page") + ";\r\n[资讯]\r\n子=a;b\r\n");
    ASSERT_EQ(Browser::PopupInstance(), nullptr);

    // The refresh naming an item acts as Enter on it.
    const HTREEITEM item = tree_->FindItemByText("专题");
    // The item's handle travels in lParam, and the answer 1 says that the item was found and
    // opened.
    EXPECT_EQ(tree_->SendMessage(g_msgInfoTreeRefresh, 0, static_cast<LPARAM>(item.value)), 1);
    Browser* browser = Browser::PopupInstance();
    ASSERT_NE(browser, nullptr);
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_EQ(caption, "资讯-专栏 - 专题");
    // The page comes in after the browser has opened, so the row has to be waited for.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return browser->m_list.GetItemCount() == 1; }, "the page's list"));

    // Enter on a folder folds and unfolds it.
    const HTREEITEM folder = tree_->FindItemByText("资讯");
    tree_->SelectItem(folder);
    ASSERT_TRUE(IsExpanded(*tree_, folder));
    // The key goes to the window that has the focus. Loading left the folder unfolded, so the
    // first Enter folds it.
    tree_->SetFocus();
    PressKey(VK_RETURN);
    EXPECT_FALSE(IsExpanded(*tree_, folder));
    PressKey(VK_RETURN);
    EXPECT_TRUE(IsExpanded(*tree_, folder));
}

TEST_F(NewsTreeTest, AFavouritesFileOpensItsRecordsAndAnEmptyOneRemovesItsItemAfterAWarning) {
    InfoFavRecord favourite;
    std::strcpy(reinterpret_cast<char*>(favourite.record.bytes + InfoIndexRecord::kTitleOffset), "收藏一");
    const CString full = GetAppPath(kPathSetting) + "我的一.fav";
    const CString empty = GetAppPath(kPathSetting) + "我的二.fav";
    // A favourites file is a plain run of record images, so writing one struct whole gives a file
    // with one entry.
    plat::ReplaceFileContents(full.GetString(), std::string(reinterpret_cast<const char*>(&favourite), sizeof favourite));
    plat::ReplaceFileContents(empty.GetString(), "");

    // When the group and the text are the same, the item becomes the group's root. The calls below
    // then find it by that name and add under it. The last argument says whether the new item is
    // selected.
    ASSERT_TRUE(tree_->AddMyInfoItem("我的资讯", "我的资讯", CNewsTreeCtrl::kRecordFile, full, FALSE));
    const HTREEITEM first = tree_->AddMyInfoItem("我的资讯", "一", CNewsTreeCtrl::kRecordFile, full, TRUE);
    ASSERT_TRUE(first);
    EXPECT_EQ(tree_->GetSelectedItem(), first);
    // A text already present in the group is refused with a null item, even though another file is
    // given.
    EXPECT_FALSE(tree_->AddMyInfoItem("我的资讯", "一", CNewsTreeCtrl::kRecordFile, empty, FALSE));
    ASSERT_TRUE(tree_->AddMyInfoItem("我的资讯", "二", CNewsTreeCtrl::kRecordFile, empty, FALSE));
    EXPECT_EQ(Items(), (std::vector<std::string>{"我的资讯", "  一", "  二"}));

    tree_->OpenItem(first);
    Browser* browser = Browser::PopupInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_list.GetItemCount(), 1);

    std::vector<std::string> boxes;
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes.push_back(std::string(request.caption.GetString()) + ":" + request.text.GetString());
        return IDOK;
    });
    // The file is empty, so opening the item shows the warning and then deletes the item. Its
    // handle must not be used after this call.
    tree_->OpenItem(tree_->FindItemByText("二"));
    EXPECT_EQ(boxes, (std::vector<std::string>{"提示:没有数据,名称将被自动删除!"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"我的资讯", "  一"}));
}

TEST_F(NewsTreeTest, RightClickOffersFoldingForABranchOnlyAndTheCommandsReachTheWholeBranch) {
    Load(kTreeText);
    std::vector<std::string> menus;
    // The hook holds this by reference, so each right click gets the command set just before it. A
    // value of 0 means that the menu was closed without a choice.
    UINT choice = 0;
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CString text;
        // The first entry is read by position, and its text tells which of folding and unfolding
        // was offered.
        CMenu::FromHandle(request.menu)->GetMenuString(0, text, MF_BYPOSITION);
        menus.push_back(text.GetString());
        return choice;
    });
    CRect label;
    tree_->GetItemRect(tree_->FindItemByText("专题"), &label, TRUE);
    Click(tree_->m_hWnd, label.CenterPoint(), VK_RBUTTON);
    // A right click on a leaf selects it but opens no menu.
    EXPECT_EQ(tree_->GetSelectedItem(), tree_->FindItemByText("专题"));
    EXPECT_TRUE(menus.empty());

    const HTREEITEM root = tree_->FindItemByText("资讯");
    const HTREEITEM deep = tree_->FindItemByText("研究");
    choice = CNewsTreeCtrl::kCollapseBranchCommand;
    tree_->GetItemRect(root, &label, TRUE);
    Click(tree_->m_hWnd, label.CenterPoint(), VK_RBUTTON);
    Pump();
    EXPECT_EQ(menus, (std::vector<std::string>{"折叠"}));
    EXPECT_FALSE(IsExpanded(*tree_, root));
    // 研究 lies inside the folded root and keeps a state of its own. That it is folded too shows
    // that the command went down the branch.
    EXPECT_FALSE(IsExpanded(*tree_, deep));

    // Far enough apart not to make a double click.
    plat::Clock::Advance(1000);
    choice = CNewsTreeCtrl::kExpandBranchCommand;
    // The old rectangle still fits, because folding the first item of the tree does not move its
    // label.
    Click(tree_->m_hWnd, label.CenterPoint(), VK_RBUTTON);
    Pump();
    EXPECT_EQ(menus.back(), "展开");
    EXPECT_TRUE(IsExpanded(*tree_, root));
    EXPECT_TRUE(IsExpanded(*tree_, deep));
}

TEST_F(NewsTreeTest, SearchesFollowSiblingsThenSubtreesAndTheSelectionIsKeptWhenTheTreeGoes) {
    Load(kTreeText);
    EXPECT_EQ(tree_->FindItemByText("个股公告"), tree_->FindItemByText("个股公告", tree_->GetRootItem()));
    EXPECT_FALSE(tree_->FindItemByText(""));
    EXPECT_FALSE(tree_->FindItemByText("没有"));
    // From a given item the search covers the siblings after it and what lies below them, but not
    // its parent's siblings. 行业 lies under 研究, beside the parent, and is not found.
    EXPECT_FALSE(tree_->FindItemByText("行业", tree_->FindItemByText("个股公告")));
    // The folder comes before the item of the same text below it.
    const HTREEITEM folder = tree_->FindItemByText("行业");
    EXPECT_EQ(tree_->GetParentItem(folder), tree_->FindItemByText("研究"));
    // A search that starts at the child finds that child, so the starting item is itself looked
    // at.
    EXPECT_EQ(tree_->FindItemByText("行业", tree_->GetChildItem(folder)), tree_->GetChildItem(folder));
    // The result is the item that carries the data, not a flag, and it is null when no item has
    // it.
    EXPECT_EQ(tree_->HasItemData(tree_->GetItemData(tree_->FindItemByText("专题"))), tree_->FindItemByText("专题"));
    EXPECT_FALSE(tree_->HasItemData(12345));

    tree_->SelectItem(tree_->FindItemByText("专题"));
    // The selection is written when the window goes, while the object itself still exists.
    tree_->DestroyWindow();
    EXPECT_EQ(app_->GetProfileString("UserData", "InfoTree.ini"), "专题");
}

TEST_F(NewsTreeTest, ASelectionAnswerForAnItemOfTheTreeBecomesABlockTheFrameOpens) {
    commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}).Register();
    // The file translates the answer's letters: A gives the market type 1101 and SH the place name
    // used in the note. SZ is left out on purpose.
    plat::ReplaceFileContents((GetAppPath(kPathSetting) + "SelectStockType.ini").GetString(),
                              "[类型代号]\r\nA=1101\r\n[交易所代码]\r\nSH=上海\r\n");
    Load("[选股]\r\n低价股=低价;条件\r\n");
    const HTREEITEM item = tree_->FindItemByText("低价股");
    // The item's data, cut to 32 bits, serves as the key by which an answer finds its item.
    const auto key = static_cast<DWORD>(tree_->GetItemData(item));
    const BYTE index = NextRequestIndex(1);
    // The answer: type, sequence byte, key at +4, the lines from byte 280.
    const auto answer = [&](BYTE sequence, DWORD answerKey, const std::string& lines) {
        RequestHeader header;
        header.type = kPacketText;
        header.requestIndex = sequence;
        header.key = answerKey;
        PacketWriter written(header);
        written.Bytes(280, lines);
        const std::string packet = written.Take();
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        // The event points into a local string and does not own it. The string lives until
        // SendMessage has returned, which is long enough.
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
        return tree_->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    };
    // The first line is complete and gets a note in brackets. The second is too short and the
    // fourth names an unknown code, so both are dropped. The third is kept although SZ has no
    // name, and it gets no note.
    const std::string lines = "SH,A,600000,融资\r\nSH,A\r\nSZ,A,600001\r\nSH,A,999999\r\n";
    // The sequence byte and the key must both match. A miss in either gives 0 and leaves the frame
    // alone.
    EXPECT_EQ(answer(static_cast<BYTE>(index + 1), key, lines), 0);
    EXPECT_EQ(answer(index, key + 1, lines), 0);
    EXPECT_TRUE(frame_->handed.empty());

    ASSERT_EQ(answer(index, key, lines), 1);
    // The block's file is named after the text of the item.
    const CString block = GetAppPath(kPathBlock) + "低价股.blk";
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4101 -1 " + std::string(block.GetString())}));
    EXPECT_EQ(plat::ReadFileContents(block.GetString()),
              std::optional<std::string>("SELF\r\n1101.600000=浦发银行 [上海-融资]\r\n1101.600001=邯郸钢铁\r\n"));

    // A block the disk cannot hold stays as it was and opens nothing.
    const std::optional<std::string> saved = plat::ReadFileContents(block.GetString());
    {
        // The limit is the size of the block on disk and the answer has one more line, so the new
        // block does not fit. The braces lift the limit again before the next write.
        const testsupport::FileSizeLimit full(saved->size());
        EXPECT_EQ(answer(index, key, "SZ,A,600001\r\n" + lines), 0);
    }
    EXPECT_EQ(plat::ReadFileContents(block.GetString()), saved);
    EXPECT_EQ(frame_->handed.size(), 1U);

    // An answer without lines empties the block and opens nothing.
    EXPECT_EQ(answer(index, key, ""), 0);
    EXPECT_EQ(plat::ReadFileContents(block.GetString()), std::optional<std::string>(""));
    EXPECT_EQ(frame_->handed.size(), 1U);
}

// The navigator's pages are menu trees of this control: a double click
// runs the item's command in the active frame, and the information page
// follows its file.
TEST_F(NewsTreeTest, TheNavigatorsTreesRunCommandsAndTheInformationTreeFollowsItsFile) {
    // The maker has to be in place before the bar is created, or its pages would not be trees of
    // this class.
    GetShellServices().makeNavigatorTree = &CNewsTreeCtrl::MakeNavigatorTree;
    auto* bar = new CDlgToolBarNavigator;
    ASSERT_TRUE(bar->Create(frame_, MAKEINTRESOURCE(CDlgToolBarNavigator::kTemplateId),
                            WS_CHILD | WS_VISIBLE | CDlgToolBarNavigator::kBarStyle, CDlgToolBarNavigator::kBarId));
    auto* functions = dynamic_cast<CNewsTreeCtrl*>(bar->GetFunctionTree());
    auto* info = dynamic_cast<CNewsTreeCtrl*>(bar->GetInfoTree());
    ASSERT_NE(functions, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(functions->m_nMode, CNewsTreeCtrl::kMenuTree);

    functions->MoveWindow(0, 0, 200, 300);
    const HTREEITEM entry = functions->InsertItem("交易委托");
    // In a menu tree the item data is the command's number itself, not a pointer to a node.
    functions->SetItemData(entry, 28912);
    CRect label;
    ASSERT_TRUE(functions->GetItemRect(entry, &label, TRUE));
    const CPoint at = label.CenterPoint();
    functions->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"wm_command 28912"}));

    const CString path = bar->GetInfoFilePath();
    // This file is laid out in another way: a list of groups comes first, and in an item's value
    // the address follows the comma.
    plat::ReplaceFileContents(path.GetString(), "[Group]\r\n1=行情\r\n[行情,栏目]\r\na=0,http://a\r\n");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    // The file's time is moved an hour ahead, so the change is seen even if the file was rewritten
    // within the same second.
    status.m_mtime += 3600;
    CFile::SetStatus(path, status);
    bar->GetPageTitle(CDlgToolBarNavigator::kInfoPage);
    // The test clock is moved on by 3000 ms, after which the tree must hold the new file's item.
    plat::Clock::Advance(3000);
    ASSERT_TRUE(info->FindItemByText("a"));
    EXPECT_EQ(reinterpret_cast<const InfoTreeNode*>(info->GetItemData(info->FindItemByText("a")))->target, "http://a");
    bar->DestroyWindow();
    // The services are shared by the process, so the maker set above is taken out again for later
    // tests.
    GetShellServices() = ShellServices();
}

}  // namespace
}  // namespace newstreetest
