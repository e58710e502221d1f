/*
 * Runs a real status bar window in the fixture's main window and checks its index tickers, breadth
 * gauge, clock, icons, menus and settings. Settings and files are stored before MakeWindow, since
 * the window takes them up when it is made; after that the tests feed it index answers, advance
 * the test clock to fire its timers, click on its areas and read back its state or screen pixels.
 * Popup menus are answered by a ModalHook, and dialogs by functions put into the shared
 * ShellServices, which a test sets back to the defaults at its end.
 */
#include <climits>
#include <array>
#include <optional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/ShellServices.h"
#include "shell/StatusIndexRequestApi.h"
#include "tests/shell/PageFrameFixture.h"
#include "tests/shell/TickerFixture.h"
#include "widgets/CGifAnimStatic.h"
#include "widgets/CZelMenu.h"

namespace shelltest {
namespace {

// The same codes go into the market tables, the stored settings and the answers; they must agree
// for an answer to find its ticker.
const StockCode kStatusShanghai = TickerCode(0x1100, "1A0001");
const StockCode kStatusShenzhen = TickerCode(0x1200, "2A01");

// A 0x0A02 answer of the two main indexes.
std::string IndexAnswer(std::int32_t shanghaiPrice, std::array<std::int16_t, 6> shanghai,
                        std::array<std::int16_t, 6> shenzhen) {
    // Prices are whole numbers in thousandths: 3030000 is 3030.00. The second index stays at the
    // 10000000 its table starts with. Of the six counts the first is the rising stocks and the
    // last the total.
    return TickerAnswer()
        .Record(kStatusShanghai, shanghaiPrice, 0, shanghai)
        .Record(kStatusShenzhen, 10000000, 0, shenzhen)
        .Bytes();
}

class StatusBarWindowTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        // The tables must exist before StoreSettings, which looks both records up in them.
        AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
        AddTickerMarket(0x1200, 1000, {{0x1200, "2A01", "深证成指", 10000000}});
    }
    void TearDown() override {
        // The window goes first, while the market tables and the page it works with still exist.
        DestroyWindow();
        DestroyAllMarketTables();
        PageFrameTest::TearDown();
    }
    // Stored settings: the rotation interval and the indexes of rows 0 and 1.
    static void StoreSettings(int interval) {
        // A new StatusIndexData loads what is stored, so settings not set here keep their stored
        // values.
        StatusIndexData data;
        data.Entry(0, 0).record.Copy(FindStockByCode(&kStatusShanghai, FALSE));
        data.Entry(1, 0).record.Copy(FindStockByCode(&kStatusShenzhen, FALSE));
        data.SetRotationInterval(interval);
        ASSERT_TRUE(data.Save());
    }
    // Made by class name, as the status bar makes it.
    void MakeWindow() {
        window_ = dynamic_cast<CStatusBarWnd*>(CRuntimeClass::CreateObject("CStatusBarWnd"));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(window_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24), main_,
                                    CStatusBarWnd::kControlId, nullptr));
        // Clicks and pixel reads go to whatever is on top at a point, so no other child of the
        // main window may cover this one.
        window_->BringWindowToTop();
        window_->UpdateWindow();
    }
    // Inside the fixture this hides the system function of the same name. Clearing the pointer
    // lets TearDown call it again after a test has destroyed the window itself.
    void DestroyWindow() {
        if (window_ != nullptr) window_->DestroyWindow();
        window_ = nullptr;
    }
    // Cell 0 of the current row holds the name and cell 1 the price.
    std::string NameShown() const { return window_->TickerData().Cells().at(0).text.str(); }

    CStatusBarWnd* window_ = nullptr;
};

TEST_F(StatusBarWindowTest, IndexAnswersFeedTheTickersAndTheBreadthGauge) {
    StoreSettings(5000);
    MakeWindow();
    // 84 bytes is the full length of an answer with two records. The temporary string lives until
    // the call has returned, so the pointer is good for just that long.
    window_->ShowIndexTickers(IndexAnswer(3030000, {}, {}).data(), 84);
    EXPECT_EQ(window_->TickerData().Cells().at(1).text, "+3030.00 ");
    window_->ShowIndexTickers(IndexAnswer(3030000, {500, 300, 1000, 990, 50, 1000}, {1, 1, 1, 1, 1, 2}).data(), 84);
    EXPECT_EQ(window_->Breadth().Of(0).rising, 500);
    EXPECT_EQ(window_->Breadth().Of(1).total, 2);

    // One byte short: the whole answer is dropped, and the price of the one before stays.
    window_->ShowIndexTickers(IndexAnswer(2000000, {}, {}).data(), 83);
    EXPECT_EQ(window_->TickerData().Cells().at(1).text, "+3030.00 ") << "an answer shorter than its count says";

    window_->UpdateWindow();
    window_->UpdateWindow();
    EXPECT_EQ(window_->IndexArea().left, 0) << "no caption and no hypertext switch";
    EXPECT_GT(window_->IndexArea().right, 0) << "laid out to the end of the drawn tickers";
    const CRect gauge = window_->BreadthArea();
    EXPECT_EQ(gauge.left, window_->IconArea().left - 129) << "the gauge sits left of the icons";
    EXPECT_EQ(ScreenPixel(window_->m_hWnd, {gauge.left + 4, gauge.top}), RGB(255, 0, 0));
}

TEST_F(StatusBarWindowTest, WithTheThirdIndexOnThereIsNoGauge) {
    StoreSettings(5000);
    MakeWindow();
    // Index 2 is the third one. The counts are the same as in the gauge test, so only this switch
    // can keep the gauge away.
    window_->TickerData().SetShown(1, TRUE);
    window_->TickerData().SetShown(2, TRUE);
    window_->ShowIndexTickers(IndexAnswer(3030000, {500, 300, 1000, 990, 50, 1000}, {1, 1, 1, 1, 1, 2}).data(), 84);
    window_->Invalidate();
    window_->UpdateWindow();
    EXPECT_EQ(window_->BreadthArea().left, window_->IndexArea().right) << "not moved beside the icons";
    // The point that is red when the gauge shows: the gauge would start 129 left of the icons, and
    // 129 - 4 = 125.
    EXPECT_NE(ScreenPixel(window_->m_hWnd, {window_->IconArea().left - 125, window_->BreadthArea().top}),
              RGB(255, 0, 0));
}

TEST_F(StatusBarWindowTest, TheClockTicksEverySecondAndShowsTheProgress) {
    MakeWindow();
    plat::Clock::Advance(1000);
    const CString first = window_->TimeText();
    // Eight characters with a colon after the first two, as in 10:00:01.
    EXPECT_EQ(first.GetLength(), 8);
    EXPECT_EQ(first.Mid(2, 1), ":");
    plat::Clock::Advance(1000);
    EXPECT_NE(window_->TimeText(), first);
    EXPECT_EQ(window_->ConnectionImage(), 73) << "nothing connected";

    const CRect clock = window_->TimeArea();
    // Two points near the bottom edge of the clock, one at each end. At half progress only the
    // left one is covered by the bar; at full progress the right one is too.
    const POINT left{clock.left + 2, clock.bottom - 3};
    const POINT right{clock.right - 3, clock.bottom - 3};
    window_->SetProgress(0.5F);
    window_->UpdateWindow();
    EXPECT_EQ(ScreenPixel(window_->m_hWnd, left), RGB(129, 129, 129));
    EXPECT_EQ(ScreenPixel(window_->m_hWnd, right), RGB(255, 255, 255));
    window_->SetProgress(1.0F);
    window_->UpdateWindow();
    EXPECT_EQ(ScreenPixel(window_->m_hWnd, right), RGB(129, 129, 129)) << "a full bar";
}

// Each tick looks at the market class of the active page's stock: a page
// of another class has its right-hand bar take the width stored for it.
TEST_F(StatusBarWindowTest, TheClockTellsTheActivePageOfAnotherMarketClass) {
    // The key is the market class in decimal: 8192 is 0x2000, the class of market type 0x2101. The
    // first number is the width the bar takes.
    const std::int32_t stored[2] = {300, 200};
    WriteIniStruct("右小图宽度", "8192", stored, sizeof stored, CDlgToolBarRight::WidthTableFile());
    auto* bar = dynamic_cast<CDlgToolBarRight*>(CreateFrameDialogBar(page_->bars, page_, CDlgToolBarBase::kRightBarId));
    ASSERT_NE(bar, nullptr);
    const auto width = [bar] {
        CRect placed;
        bar->GetWindowRect(&placed);
        return placed.Width();
    };
    // The tick asks the active page, so the page must be active before the clock runs.
    page_->MDIActivate();
    page_->RecalcLayout();
    page_->m_marketType = 0x1101;
    MakeWindow();
    plat::Clock::Advance(1000);
    EXPECT_EQ(width(), CDlgToolBarRight::kWidth);
    page_->m_marketType = 0x2101;
    plat::Clock::Advance(1000);
    EXPECT_EQ(width(), 300) << "the width stored for class 0x2000";
    // Without the stored width staying in place, type 0 would show here as a change back to the
    // default.
    page_->m_marketType = 0;
    plat::Clock::Advance(1000);
    EXPECT_EQ(width(), 300) << "a page without a stock changes nothing";
    bar->DestroyWindow();
}

TEST_F(StatusBarWindowTest, TheRotationRunsAtTwoSecondsAtLeastAndNotAtAllForZero) {
    // Each case is the stored interval, the time to wait and the row expected then. An interval of
    // 500 is raised to 2000, so row 0 still shows at 1999 ms and row 1 at 2000. With 0 the row is
    // the same after a whole minute.
    for (const auto& c : {std::array<int, 3>{500, 2000, 1}, std::array<int, 3>{0, 60000, 0}}) {
        StoreSettings(c[0]);
        MakeWindow();
        window_->ShowIndexTickers(IndexAnswer(3030000, {}, {}).data(), 84);
        plat::Clock::Advance(static_cast<std::uint64_t>(c[1]) - 1);
        EXPECT_EQ(window_->TickerData().CurrentRow(), 0) << "interval " << c[0];
        plat::Clock::Advance(1);
        EXPECT_EQ(window_->TickerData().CurrentRow(), c[2]) << "interval " << c[0];
        if (c[2] == 1) {
            EXPECT_EQ(NameShown(), " 深证成指");
        }
        // The next pass needs a new window to take up the interval it stores.
        DestroyWindow();
    }
}

TEST_F(StatusBarWindowTest, AHomePictureInTheSettingsFolderPlaysAtTheLeft) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateBitmap(12, 12, 1, 32, nullptr);
    // The file holds a bitmap in spite of its name. It must be there before the window is made,
    // and its 12 by 12 size is what the animation's window is checked against.
    ASSERT_TRUE(plat::SaveBmpFile((GetAppPath(kPathSetting) + "home.gif").GetString(), HBITMAP(picture.m_hObject)));
    MakeWindow();
    ASSERT_NE(window_->Animation(), nullptr);
    CRect place;
    window_->Animation()->GetWindowRect(&place);
    window_->ScreenToClient(&place);
    EXPECT_EQ(place.TopLeft(), CPoint(2, 5));
    EXPECT_EQ(place.Size(), CSize(12, 12));
}

TEST_F(StatusBarWindowTest, TheConnectionIconOffersTheChannelsWithThePageCommands) {
    MakeWindow();
    std::vector<std::pair<UINT, UINT>> states;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Other modal requests are left to run as usual; only the popup menu is answered.
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu* channels = CMenu::FromHandle(request.menu)->GetSubMenu(0);
        // The menu is read inside the hook, while it is open. A missing command would give a state
        // with all bits set, the gray bit included, so 0 means that the command is there and
        // enabled.
        for (UINT id : {110u, 200u}) states.emplace_back(id, channels->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
        // Zero closes the menu with nothing chosen.
        return 0;
    });
    const CRect icons = window_->IconArea();
    Click(window_->m_hWnd, {icons.left + 3, icons.top + 3});
    EXPECT_EQ(states, (std::vector<std::pair<UINT, UINT>>{{110, 0}, {200, 0}})) << "a page is open";
}

TEST_F(StatusBarWindowTest, ReconnectingEveryChannelFromTheConnectionIconLogsThePageInAgain) {
    MakeWindow();
    CString label;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        CMenu::FromHandle(request.menu)->GetSubMenu(0)->GetMenuString(200, label, MF_BYCOMMAND);
        // Answers as if the user had picked command 200; the page then gets its command 30004.
        return 200;
    });
    // Cleared after the window is made, so that the list holds only what the click causes.
    PageCalls().clear();
    const CRect icons = window_->IconArea();
    Click(window_->m_hWnd, {icons.left + 3, icons.top + 3});
    EXPECT_EQ(label, "全部重新连接...");
    EXPECT_EQ(PageCalls(), std::vector<std::string>{"page command 30004"});
}

TEST_F(StatusBarWindowTest, ThePromptIconBesideTheConnectionIconOpensThePromptList) {
    static int opened = 0;
    // The variable is static because the lambda captures nothing, and a static is set only once,
    // so a repeated run of the test needs this reset.
    opened = 0;
    GetShellServices().runPromptList = [](CWnd*) { ++opened; };
    MakeWindow();
    const CRect icons = window_->IconArea();
    // The second icon starts 19 pixels after the first; 3 more lands inside it.
    Click(window_->m_hWnd, {icons.left + 19 + 3, icons.top + 3});
    // A fresh ShellServices holds the defaults, so this puts the original function back for the
    // tests that follow.
    GetShellServices().runPromptList = ShellServices().runPromptList;
    EXPECT_EQ(opened, 1);
}

TEST_F(StatusBarWindowTest, TheHypertextSwitchFlipsTheStatusBarBetweenTheLineAndItsFullHeight) {
    // Must be stored before the bar is created, or there is no switch to click. The two heights
    // checked below, 60 and 20, differ by these 40.
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览", "40", GetOptionsFilePath());
    CWnd* slot = nullptr;
    ASSERT_TRUE(CreateFrameStatusBar(page_, &slot));
    auto* bar = dynamic_cast<CDlgToolBarStatus*>(page_->bars.Find(CDlgToolBarBase::kStatusBarId));
    auto* status = dynamic_cast<CStatusBarWnd*>(slot);
    ASSERT_TRUE(bar && status);
    page_->RecalcLayout();
    status->BringWindowToTop();
    const CRect sw = status->SwitchArea();
    // A window without the switch has no such area, so this stops the test before it clicks at
    // nothing.
    ASSERT_EQ(sw.Width(), 52);
    for (const auto& [shown, height] : {std::pair{"1", 60}, std::pair{"0", 20}}) {
        plat::Clock::Advance(1000);  // not a double click
        Click(status->m_hWnd, {sw.left + 10, sw.CenterPoint().y});
        EXPECT_EQ(IniGetString("选项", "是否使用超文本状态条_资讯浏览_MAX", "", GetOptionsFilePath()), shown);
        EXPECT_EQ(bar->m_sizeDefault.cy, height);
    }
    bar->DestroyWindow();
}

TEST(StatusMenuCopyTest, MenusAreCopiedWholeAndProgramMenusLeaveFuturesOutUnlessAsked) {
    CZelMenu source;
    source.CreatePopupMenu();
    source.AppendMenu(MF_STRING, 10, "行情");
    // Item 11 has the word for futures after other text, item 12 at its very start. Only item 11
    // is left out when futures are not asked for.
    source.AppendMenu(MF_STRING, 11, "商品期货");
    source.AppendMenu(MF_STRING, 12, "期货开头");
    source.AppendMenu(MF_SEPARATOR);
    CMenu inner;
    inner.CreatePopupMenu();
    inner.AppendMenu(MF_STRING, 20, "分时");
    // Detach hands the submenu over to source, whose DestroyMenu then frees it too.
    source.AppendMenu(MF_POPUP, inner.Detach().value, "窗口");
    const auto texts = [](CMenu& menu) {
        std::vector<std::string> out;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            // A separator has id 0 and no text, which gives "0 ". A submenu has id -1, printed
            // unsigned as 4294967295.
            out.push_back(std::to_string(menu.GetMenuItemID(static_cast<int>(i))) + " " + text.str());
        }
        return out;
    };
    for (BOOL keep : {FALSE, TRUE}) {
        CMenu copy;
        copy.CreatePopupMenu();
        // Filled beforehand to show that the copy empties the list even when it succeeds.
        std::vector<UINT> ids{1, 2};
        ASSERT_TRUE(CStatusBarWnd::CopyMenuItems(&ids, &copy, &source, -1, keep));
        EXPECT_TRUE(ids.empty());
        std::vector<std::string> expected{"10 行情", "11 商品期货", "12 期货开头", "0 ", "4294967295 窗口"};
        if (!keep) expected.erase(expected.begin() + 1);
        EXPECT_EQ(texts(copy), expected) << keep;
        // The submenu is the last item in both cases, at index 4 with the futures item and 3
        // without it.
        EXPECT_EQ(texts(*copy.GetSubMenu(static_cast<int>(expected.size()) - 1)), std::vector<std::string>{"20 分时"});
        // This destroys the copied submenu as well. The next pass copies the source again, so the
        // submenu must be a copy of its own and not the source's.
        copy.DestroyMenu();
    }
    // Without a menu to copy into the call reports failure.
    EXPECT_FALSE(CStatusBarWnd::CopyMenuItems(nullptr, nullptr, &source, 0, FALSE));
    source.DestroyMenu();
}


// The dialog is a layer above; a runner of the test's stands in for it.
struct IndexBarAnswer {
    int seconds = 0;
    INT_PTR result = IDOK;
    std::vector<IndexBarSettingsRequest> seen;
};
// A local static, because the plain function that answers for the dialog has no other way to the
// test's data. A test assigns a new value before each use, which also empties seen.
IndexBarAnswer& IndexBarAnswers() {
    static IndexBarAnswer answer;
    return answer;
}
int& IndexRequestsSent() {
    static int sent = 0;
    return sent;
}
INT_PTR AnswerIndexBarSettings(CWnd*, IndexBarSettingsRequest& request) {
    IndexBarAnswer& answer = IndexBarAnswers();
    // Recorded before anything is changed, so the copied shown flags are those the dialog was
    // opened with. The data pointer still leads to the live object.
    answer.seen.push_back(request);
    // As a dialog would, writes through the request's pointers only on OK; any other result leaves
    // the window's settings as they were.
    if (answer.result == IDOK) {
        *request.seconds = answer.seconds;
        request.data->SetShown(1, TRUE);
    }
    return answer.result;
}

TEST_F(StatusBarWindowTest, ARightClickOnTheTickersOpensTheIndexBarSettingsAndAppliesThem) {
    GetShellServices().runIndexBarSettings = &AnswerIndexBarSettings;
    GetShellServices().sendStatusIndexRequests = [] { ++IndexRequestsSent(); };
    const struct {
        int seconds;
        INT_PTR result;
        int interval;
        int rowAfterTwoSeconds;
    } cases[] = {
        {2, IDOK, 2000, 0},      // the rotation starts again at row 0
        {0, IDOK, 0, 0},         // row 0 at once, no rotation
        {2, IDCANCEL, 5000, 1},  // nothing changes
    };
    for (const auto& c : cases) {
        StoreSettings(5000);
        MakeWindow();
        window_->ShowIndexTickers(IndexAnswer(3030000, {}, {}).data(), 84);
        // Draws the tickers, as IndexArea reaches only to the end of what was drawn.
        window_->UpdateWindow();
        plat::Clock::Advance(5000);
        ASSERT_EQ(window_->TickerData().CurrentRow(), 1);
        IndexBarAnswers() = {c.seconds, c.result, {}};
        IndexRequestsSent() = 0;
        const CRect area = window_->IndexArea();
        Click(window_->m_hWnd, {area.left + 2, area.bottom - 5}, VK_RBUTTON);
        Click(window_->m_hWnd, {area.left + 2, area.bottom - 4}, VK_RBUTTON);  // below the shrunk area
        // One request from two clicks: the first opens the settings, the second falls outside the
        // tickers and opens nothing.
        ASSERT_EQ(IndexBarAnswers().seen.size(), 1u) << c.seconds;
        const IndexBarSettingsRequest& request = IndexBarAnswers().seen[0];
        EXPECT_EQ(request.data, &window_->TickerData());
        EXPECT_EQ(request.shown, (std::array<BOOL, 4>{TRUE, FALSE, FALSE, FALSE}));
        // Seconds become milliseconds: 2 gives 2000. Cancel keeps the stored 5000.
        EXPECT_EQ(window_->TickerData().RotationInterval(), c.interval) << c.seconds;
        EXPECT_EQ(IndexRequestsSent(), c.result == IDOK ? 1 : 0) << "the tickers are asked for after OK";
        // After Cancel two seconds are short of the 5000 ms interval, so row 1 still shows.
        plat::Clock::Advance(2000);
        EXPECT_EQ(window_->TickerData().CurrentRow(), c.rowAfterTwoSeconds) << c.seconds;
        // A new object loads from the store, so this checks what was saved and not what the window
        // holds.
        StatusIndexData saved;
        EXPECT_EQ(saved.RotationInterval(), c.interval) << "saved at once";
        DestroyWindow();
    }
    GetShellServices().sendStatusIndexRequests = ShellServices().sendStatusIndexRequests;
    GetShellServices().runIndexBarSettings = ShellServices().runIndexBarSettings;
}

TEST_F(StatusBarWindowTest, AnIntervalTooLongForATimerIsHeldAtTheLongestOne) {
    GetShellServices().runIndexBarSettings = &AnswerIndexBarSettings;
    StoreSettings(5000);
    MakeWindow();
    window_->ShowIndexTickers(IndexAnswer(3030000, {}, {}).data(), 84);
    window_->UpdateWindow();
    // 3000000 seconds are 3000000000 ms, more than the 2147483647 an int can hold, so the interval
    // stops at INT_MAX instead of wrapping to a negative number.
    IndexBarAnswers() = {3000000, IDOK, {}};
    const CRect area = window_->IndexArea();
    Click(window_->m_hWnd, {area.left + 2, area.bottom - 5}, VK_RBUTTON);
    ASSERT_EQ(IndexBarAnswers().seen.size(), 1u);
    EXPECT_EQ(window_->TickerData().RotationInterval(), INT_MAX);
    DestroyWindow();
    GetShellServices().runIndexBarSettings = ShellServices().runIndexBarSettings;
}

}  // namespace
}  // namespace shelltest
