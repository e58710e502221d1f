/*
 * Drives the information split view through window messages and checks what reaches its tabs.
 * SetUp puts two stocks into a test market, clears the configured tabs and swaps in a recording
 * tip host; OpenOwnerPage then opens a page that reports stock 000001, and OpenInfoBar, which
 * needs that page's frame, creates the bar and returns its split view. Tab entries must be in the
 * profile before the bar opens, because opening it fills the tabs. Notify plays the tab strip, and
 * the recording pages behind the tabs hold the stocks, texts and modes that the assertions read.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "foundation/IniFile.h"
#include "frame/CChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/html/CHtmlView.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "shell/CDialogBarBaseEx.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/AnalysisPageFixture.h"
#include "views/CZelCoolTab.h"
#include "views/CZelSplitViewInfo.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "views/InfoTabView.h"

// The information page as the split view sees it: it keeps what it was
// given and answers the stock the test sets.
class CViewInfo : public CViewCutPage, public InfoTabView {
    DECLARE_DYNCREATE(CViewInfo)
public:
    // One ChangePageStock call; its last argument is dropped, and the stock is borrowed, so tests
    // compare it by address.
    struct Change {
        const CStockInfo* stock;
        int kind;
        WPARAM first;
    };
    // Keeps a copy of the record, so the assertions do not depend on how long the caller's own
    // record lives.
    int OpenPage(const PageInfo& record, BOOL, BOOL, int, int, BOOL) override {
        opened.push_back(record);
        return 0;
    }
    void Refresh() override { ++refreshes; }
    void SetInfoMode(int value) override { mode = value; }
    void SetInfoText(const CString& value) override { text = value; }
    CStockInfo* GetCurrentStockInfo() override { return stock; }
    int ChangePageStock(CStockInfo* changed, int kind, WPARAM first, LPARAM) override {
        changes.push_back({changed, kind, first});
        return 1;
    }

    std::vector<PageInfo> opened;
    int refreshes = 0;
    // Starts at -1 because configured tabs are given 0; a tab still at -1 was never given a mode.
    int mode = -1;
    // Differs from the empty string on purpose: an empty text can be set by the split view, while
    // "unset" means that SetInfoText was not called.
    CString text = "unset";
    // Null makes the tab one without a stock, which a selection only shows; tests that want a
    // stock load set it first.
    CStockInfo* stock = nullptr;
    std::vector<Change> changes;
};
// Tabs() casts the split view's windows to this class, so it depends on the role registration that
// follows.
IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)
REGISTER_CLASS_ROLE(CViewInfo, ClassRole::kInfoView);

// The page's own view: its stock and its page kind.
class COwnerPageView : public CViewCutPage {
    DECLARE_DYNCREATE(COwnerPageView)
public:
    // Not 0, so that a selection carrying the owner's value can be told from one made without an
    // owner, which carries 0.
    static constexpr int kKind = 9;
    // Looked up on each call in the market that SetUp adds; its code is the one the filled tabs
    // are expected to open with.
    CStockInfo* GetCurrentStockInfo() override {
        const StockCode code = shelltest::TickerCode(0x1201, "000001");
        return FindStockByCode(&code, FALSE);
    }
    // Only the question about the view itself gets the fixed kind; a given page record is still
    // judged by the base class.
    int GetPageKind(const PageInfo* page = nullptr) override {
        return page ? CViewCutPage::GetPageKind(page) : kKind;
    }
};
IMPLEMENT_DYNCREATE(COwnerPageView, CViewCutPage)

namespace infosplittest {
namespace {

struct ShownTip {
    CString text;
    POINT point;
};
// At namespace scope because the recorder's callbacks capture nothing; SetUp empties it so that no
// tips carry over between tests.
std::vector<ShownTip> g_shownTips;
// The first callback records requests to show a tip and ignores those to hide one; the second
// takes the fonts and colours and does nothing.
const DataTipHost kTipRecorder{
    [](POINT point, const CString&, const CString& text, int, HWND, bool hide) {
        if (!hide) g_shownTips.push_back({text, point});
    },
    [](CFont*, CFont*, const COLORREF*, const COLORREF*, const COLORREF*, const COLORREF*) {}};

class InfoSplitViewTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 0}, {0x1201, "000002", "乙", 0}});
        // A null key stands for the whole section, as in the Windows profile calls. Tests that
        // write no entries count on finding just the two fixed tabs.
        IniWriteString("InfoTabPage", nullptr, nullptr, app_.m_pszProfileName);
        // Saved before the recorder goes in, so that TearDown can put the earlier host back.
        previousTip_ = GetDataTipHost();
        GetFoundationServices().dataTipHost = &kTipRecorder;
        g_shownTips.clear();
    }
    void TearDown() override {
        GetFoundationServices().dataTipHost = previousTip_;
        AnalysisPageTest::TearDown();
    }
    void OpenOwnerPage() {
        frame_ = OpenAnalysisPage(RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(COwnerPageView));
        ASSERT_NE(frame_, nullptr);
    }
    // The split view of the page's information bar.
    CZelSplitViewInfo* OpenInfoBar() {
        bar_ = dynamic_cast<CDialogBarBaseEx*>(
            CreateFrameDialogBar(frame_->GetBarTable(), frame_, CKxChildFrame::kInfoSplitBarId));
        return bar_ ? dynamic_cast<CZelSplitViewInfo*>(bar_->GetView()) : nullptr;
    }
    // Keeps the split view's order, so an index here is also the tab's index for Notify. A window
    // of another class becomes a null entry rather than being skipped, which would shift the rest.
    static std::vector<CViewInfo*> Tabs(CZelSplitViewInfo* view) {
        std::vector<CViewInfo*> tabs;
        for (CWnd* window : view->GetTabWindows()) tabs.push_back(dynamic_cast<CViewInfo*>(window));
        return tabs;
    }
    static std::vector<std::string> Titles(CZelCoolTab* strip) {
        std::vector<std::string> titles;
        for (int i = 0; i < strip->GetItemCount(); ++i) titles.emplace_back(strip->GetItemRecord(i)->text);
        return titles;
    }
    // wParam is a tab index for clicks and a CoolTabItem pointer for item presses and hovers. The
    // notification can live on the stack because SendMessage returns only after it was handled.
    static LRESULT Notify(CZelSplitViewInfo* view, WPARAM wParam, int code) {
        CoolTabNotify notify{code, view->GetTabStripWnd()};
        return view->SendMessage(g_msgChangeActiveTab, wParam, reinterpret_cast<LPARAM>(&notify));
    }

    const DataTipHost* previousTip_ = nullptr;
    CChildFrame* frame_ = nullptr;
    CDialogBarBaseEx* bar_ = nullptr;
};

TEST_F(InfoSplitViewTest, TheBarsViewFillsTheFixedAndConfiguredTabsForTheOwnersStock) {
    // The entries try the forms a value can take: a has 2 as its second field and e has no second
    // field, so both are left out; d has a blank before its 3 and still counts. Four remain, which
    // with the two fixed tabs makes six.
    const char* entries[][2] = {{"a", "甲页;2;X"}, {"b", "乙页;3"}, {"c", "丙页;3;T"},
                                {"d", "丁页; 3"},  {"e", "单"},       {"f", "戊页;3;"}};
    for (const auto& entry : entries) IniWriteString("InfoTabPage", entry[0], entry[1], app_.m_pszProfileName);
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentInfoBar(), bar_);
    EXPECT_NE(view->GetOwnerPageView(), nullptr);

    CZelCoolTab* strip = view->GetTabStripWnd();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Titles(strip), (std::vector<std::string>{"信息地雷", "分类资料", "乙页", "丙页", "丁页", "戊页"}));
    EXPECT_EQ(strip->GetItemRecord(0)->id, CZelSplitViewInfo::kMinesTabId);
    EXPECT_EQ(strip->GetItemRecord(1)->id, -1);
    EXPECT_EQ(view->GetActiveTab(), 0);
    EXPECT_EQ(strip->LeftItems().size(), 1u);
    ASSERT_EQ(strip->RightItems().size(), 1u);
    EXPECT_EQ(strip->RightItems()[0]->id, CZelSplitViewInfo::kBarMenuItem);

    const std::vector<CViewInfo*> tabs = Tabs(view);
    ASSERT_EQ(tabs.size(), 6u);
    // The first two values belong to the fixed tabs; the configured ones share a single value and
    // differ by text.
    const std::uint32_t seconds[] = {101, 96, 28490, 28490, 28490, 28490};
    // A value without a third field keeps the text of the tab before it.
    const char* texts[] = {"unset", "unset", "", "T", "T", ""};
    // The fixed tabs keep the initial -1, since only configured tabs are given a mode.
    const int modes[] = {-1, -1, 0, 0, 0, 0};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(tabs[i], nullptr);
        ASSERT_EQ(tabs[i]->opened.size(), 1u);
        EXPECT_EQ(tabs[i]->opened[0].pageWord, 80u);
        EXPECT_EQ(tabs[i]->opened[0].secondWord, seconds[i]);
        EXPECT_EQ(tabs[i]->opened[0].CodeText(), "000001");
        EXPECT_EQ(tabs[i]->text, texts[i]);
        EXPECT_EQ(tabs[i]->mode, modes[i]);
        // Filling refreshes the active tab alone, here the first.
        EXPECT_EQ(tabs[i]->refreshes, i == 0 ? 1 : 0);
    }
}

TEST_F(InfoSplitViewTest, TheBarsSizeLaysTheViewAndItsActiveTabOut) {
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    // Only the bar is moved; the view and its tab are expected to follow from that.
    bar_->MoveWindow(CRect(0, 0, 400, 200));
    CRect tab;
    Tabs(view)[0]->GetWindowRect(&tab);
    EXPECT_FALSE(tab.IsRectEmpty());
}

TEST_F(InfoSplitViewTest, WithoutAPageTheTabsHaveNoStockAndSelectionsPassNoOwnerValue) {
    // The start page goes first.
    while (auto* page = dynamic_cast<CWnd*>(GetActiveChildFrame())) page->DestroyWindow();
    // Placed straight on the main window instead of in a bar, so there is no owner page and the
    // test has to fill the tabs itself.
    auto* view = new CZelSplitViewInfo;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), AfxGetMainWnd(), 0,
                             nullptr));
    view->FillTabs();
    EXPECT_EQ(view->GetOwnerPageView(), nullptr);
    EXPECT_EQ(view->GetParentInfoBar(), nullptr);
    std::vector<CViewInfo*> tabs = Tabs(view);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[1]->opened.at(0).CodeText(), "");

    // Without a page frame a selection only shows the tab.
    const StockCode code = shelltest::TickerCode(0x1201, "000002");
    // With a stock set, the empty change list below comes from the absent page frame and not from
    // a tab without a stock.
    tabs[1]->stock = FindStockByCode(&code, FALSE);
    EXPECT_EQ(Notify(view, 1, CoolTabNotify::kClick), 1);
    EXPECT_EQ(view->GetActiveTabView(), tabs[1]);
    EXPECT_TRUE(tabs[1]->changes.empty());

    // A page frame now exists, so the same click loads the stock. The view still does not belong
    // to that page, which is why the value passed is 0 and not the page's kind 9.
    OpenOwnerPage();
    EXPECT_EQ(Notify(view, 1, CoolTabNotify::kClick), 1);
    ASSERT_EQ(tabs[1]->changes.size(), 1u);
    EXPECT_EQ(tabs[1]->changes[0].stock, tabs[1]->stock);
    EXPECT_EQ(tabs[1]->changes[0].kind, 0x10001);
    EXPECT_EQ(tabs[1]->changes[0].first, 0u);
    // The view's own page record follows the selected tab's stock.
    EXPECT_EQ(view->GetPageInfo()->CodeText(), "000002");
    view->DestroyWindow();
}

TEST_F(InfoSplitViewTest, SelectionsLoadTheTabsStockWithTheOwnersValueWhileTheOwnerLives) {
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    std::vector<CViewInfo*> tabs = Tabs(view);
    ASSERT_EQ(tabs.size(), 2u);

    // A tab without a stock is only shown; a double click keeps the tab.
    EXPECT_EQ(Notify(view, 1, CoolTabNotify::kClick), 1);
    EXPECT_TRUE(tabs[1]->changes.empty());
    const StockCode code = shelltest::TickerCode(0x1201, "000002");
    // Tab 0 gets a stock before the double click, so its empty change list shows that the double
    // click was not taken as a selection.
    tabs[0]->stock = FindStockByCode(&code, FALSE);
    EXPECT_EQ(Notify(view, 0, CoolTabNotify::kDoubleClick), 1);
    EXPECT_EQ(view->GetActiveTabView(), tabs[1]);
    EXPECT_TRUE(tabs[0]->changes.empty());
    EXPECT_EQ(Notify(view, 0, CoolTabNotify::kClick), 1);
    ASSERT_EQ(tabs[0]->changes.size(), 1u);
    EXPECT_EQ(tabs[0]->changes[0].first, static_cast<WPARAM>(COwnerPageView::kKind));

    // No tab, or a tab without a view.
    EXPECT_EQ(Notify(view, static_cast<WPARAM>(-1), CoolTabNotify::kClick), 0);
    // Only indexes 0 and 1 exist here.
    EXPECT_EQ(Notify(view, 7, CoolTabNotify::kClick), 0);

    // Once the owner is gone the value is 0.
    view->GetOwnerPageView()->DestroyWindow();
    // The view must answer null here and not hand out a pointer to the destroyed page.
    EXPECT_EQ(view->GetOwnerPageView(), nullptr);
    // Tab 0 is already active, yet clicking it again passes its stock a second time.
    EXPECT_EQ(Notify(view, 0, CoolTabNotify::kClick), 1);
    ASSERT_EQ(tabs[0]->changes.size(), 2u);
    EXPECT_EQ(tabs[0]->changes[1].first, 0u);
}

TEST_F(InfoSplitViewTest, TheStripsItemsOpenTheBarMenuOrChooseAmongAllTabs) {
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    // Declared before the hook, as is the choice: the hook refers to both and must be gone before
    // they are.
    std::vector<std::vector<std::string>> menus;
    // Menu choices count from 1 and tabs from 0, so choice 2 activates tab 1; 0 stands for a menu
    // closed without a choice.
    INT_PTR choice = 2;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        CMenu* menu = CMenu::FromHandle(request.menu);
        std::vector<std::string>& entries = menus.emplace_back();
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            entries.emplace_back(text.GetString());
        }
        return choice;
    });
    CoolTabItem list(0, "^", CZelSplitViewInfo::kTabListItem, nullptr, 0);
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(&list), CoolTabNotify::kItemPress), 1);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"1、信息地雷", "2、分类资料"}));
    EXPECT_EQ(view->GetActiveTab(), 1);
    choice = 0;
    // The right press opens the tab list too, which makes it the second recorded menu; with
    // nothing chosen the answer is 0.
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(&list), CoolTabNotify::kItemRightPress), 0);

    CoolTabItem barMenu(0, "操", CZelSplitViewInfo::kBarMenuItem, nullptr, 0);
    Notify(view, reinterpret_cast<WPARAM>(&barMenu), CoolTabNotify::kItemPress);
    // Two tab lists and the bar menu, so the bar menu's entries are at index 2.
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_NE(std::find(menus[2].begin(), menus[2].end(), "关闭"), menus[2].end());

    // An item id the view does not handle: the answer is 0 and no further menu opens.
    CoolTabItem other(0, "原", 0x400000, nullptr, 0);
    EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(&other), CoolTabNotify::kItemPress), 0);
    EXPECT_EQ(menus.size(), 3u);
}

TEST_F(InfoSplitViewTest, AShortenedBrowserTabShowsItsPageTitleAsTip) {
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    // The document's title is the text expected in the tip, so it has to be on disk before the
    // browser navigates to it.
    plat::ReplaceFileContents("C:\\JolenStar\\info.htm", "<title>公告全文</title><p>text</p>");
    auto* browser = new CHtmlView;
    ASSERT_TRUE(browser->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 200, 100), view, 5));
    browser->Navigate("C:\\JolenStar\\info.htm");
    CViewInfo* page = Tabs(view).at(0);

    struct Case {
        const char* text;
        CWnd* window;
        LRESULT answer;
    };
    // A tip needs both a text that ends in dots and a browser window behind the item. The other
    // cases each break one condition: full text, dots in front, a window that is no browser, and
    // no window.
    for (const Case& c : {Case{"公告...", browser, 1}, Case{"公告全文", browser, 0}, Case{"...公告", browser, 0},
                          Case{"公告...", page, 0}, Case{"公告...", nullptr, 0}}) {
        SCOPED_TRACE(c.text);
        g_shownTips.clear();
        CoolTabItem item(0, c.text, -1, c.window, 0);
        EXPECT_EQ(Notify(view, reinterpret_cast<WPARAM>(&item), CoolTabNotify::kHover), c.answer);
        // The answer doubles as the number of tips expected: 1 with one tip, 0 with none.
        EXPECT_EQ(g_shownTips.size(), static_cast<std::size_t>(c.answer));
        if (c.answer) {
            EXPECT_EQ(g_shownTips[0].text, "公告全文");
        }
    }
    browser->DestroyWindow();
}

TEST_F(InfoSplitViewTest, ATabOfNoClassIsNotAdded) {
    OpenOwnerPage();
    CZelSplitViewInfo* view = OpenInfoBar();
    ASSERT_NE(view, nullptr);
    // Only the title is set, so there is no class to create a view from. The refused tab must
    // leave the two fixed tabs and the active index as they were.
    CZelSplitViewInfo::TabDefinition tab;
    tab.title = "无类";
    EXPECT_EQ(view->AddInfoTab(tab, TRUE), nullptr);
    EXPECT_EQ(view->GetTabWindows().size(), 2u);
    EXPECT_EQ(view->GetActiveTab(), 0);
}

}  // namespace
}  // namespace infosplittest
