/*
 * Checks the main frame as a whole: its bars and their places, hot keys, closing, skins, messages
 * from other programs, and how commands reach the open pages. Tests first write the files that are
 * read at start, then start the application, then act through window messages, simulated keys and
 * mouse or a second process. Pages add a text for each call to a shared list, while dialogs,
 * message boxes and process exits are recorded instead of happening, so a test can compare the
 * order of events. Time runs on a simulated clock that the tests move on by hand.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CExtButton.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MenuApi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/HotKeyApi.h"
#include "platform/win/InstanceLink.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/MainFrameApi.h"
#include "shell/QuoteClientWindowApi.h"
#include "shell/ShellServices.h"
#include "shell/TitleButtonGroup.h"
#include "shell/MarketCommandApi.h"
#include "widgets/HistoryWindowApi.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/shell/ShellFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/SolidImages.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "widgets/CXPMenu.h"
#include "widgets/SkinImageApi.h"

namespace shelltest {
namespace {

int g_downloads = 0;

class MainFrameTest : public ShellAppTest {
protected:
    void TearDown() override {
        // A default ShellServices supplies the original function, so a counter set by a test is
        // not called in later ones.
        GetShellServices().startHistoryDownload = ShellServices().startHistoryDownload;
        // Options live in the application's shared data, so changed values are put back before the
        // base class takes the application down.
        for (const auto& [key, value] : defaults_) GetPublicData()->GetOptionByKey(key)->value = value;
        ShellAppTest::TearDown();
    }

    CMainFrame* Main() const { return static_cast<CMainFrame*>(app_.m_pMainWnd); }
    HWND MainWindow() const { return app_.m_pMainWnd->m_hWnd; }

    // Changes a global option, put back when the test ends.
    void SetOption(int key, const CString& value) {
        OptionItem* option = GetPublicData()->GetOptionByKey(key);
        // Saves the value the first time a key is changed and not again. The boss key test sets
        // 26228 four times, and still the value from before the test is restored.
        if (!defaults_.count(key)) defaults_[key] = option->value;
        option->value = value;
    }

    // The texts of the menu bar's pull-down menu at the index.
    std::vector<std::string> PopupTexts(int index) const {
        CMenu* popup = Main()->GetMenuBar().GetMenu()->GetSubMenu(index);
        std::vector<std::string> texts;
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            CString text;
            popup->GetMenuString(i, text, MF_BYPOSITION);
            texts.push_back(text.str());
        }
        return texts;
    }

    // Keys the way the program's message loop sees them.
    void PumpThroughApp() {
        // The peek leaves the message in the queue, and the pump then takes it out with the
        // application's own translation. Shortcut keys need that step, and a plain dispatch would
        // skip it.
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
    }
    void Chord(std::initializer_list<int> held, int vk) {
        // The held keys go down before the main key and come up after it. All of it is queued
        // first and handled in one go by the pump at the end.
        for (const int key : held) backend_->KeyDown(key);
        backend_->PressKey(vk);
        for (const int key : held) backend_->KeyUp(key);
        PumpThroughApp();
    }

    std::map<int, CString> defaults_;
};

TEST_F(MainFrameTest, StartsWithTheStockMenuBarAHiddenImageToolBarAndTheStatusLine) {
    ASSERT_TRUE(Start());
    CString title;
    Main()->GetWindowText(title);
    EXPECT_EQ(title, "岚穗行情软件");
    EXPECT_EQ(Main()->GetFrameMode(), CMainFrame::kCreatedFrameMode);
    EXPECT_TRUE(Main()->GetMenuBar().IsWindowVisible());
    // Menu 24101: the stock market's quote menu comes first.
    EXPECT_EQ(Main()->GetMenuBar().GetMenu()->GetSubMenu(0)->GetMenuItemID(0), 28768u);
    CControlBar* images = Main()->GetControlBar(CMainFrame::kToolBarId);
    ASSERT_NE(images, nullptr);
    // The tool bar is created along with the others but stays hidden until it is asked for.
    EXPECT_FALSE(images->IsWindowVisible());
    CDlgToolBarBase* status = Main()->GetBarTable().Find(CMainFrame::kStatusBarId);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->IsWindowVisible());
    ASSERT_NE(ProgramStatusWindow(), nullptr);
    EXPECT_EQ(ProgramStatusWindow()->GetParent(), status);
    CRect client, statusRect;
    Main()->GetClientRect(&client);
    status->GetWindowRect(&statusRect);
    // The status bar's rectangle is in screen coordinates and has to be brought into those of the
    // client area before the bottoms can be compared.
    Main()->ScreenToClient(&statusRect);
    EXPECT_EQ(statusRect.bottom, client.bottom);
}

// Without "TopTitleButton.cfg" (and no background picture) the title bar
// has nothing to show: the pages start right under the menu bar.
TEST_F(MainFrameTest, AnEmptyTitleBarTakesNoRowUnderTheMenuBar) {
    ASSERT_TRUE(Start());
    CControlBar* titleBar = Main()->GetControlBar(CMainFrmTopTitle::kTemplate);
    ASSERT_EQ(titleBar, Main()->GetTopTitleBar());
    // The bar exists and can be found by its id. It is hidden, and the layout gives a hidden bar
    // no row.
    EXPECT_FALSE(titleBar->IsWindowVisible());
    CRect menuRect, pages;
    Main()->GetMenuBar().GetWindowRect(&menuRect);
    ::GetWindowRect(Main()->m_hWndMDIClient, &pages);
    // Both rectangles are in screen coordinates, so they can be compared as they are.
    EXPECT_EQ(pages.top, menuRect.bottom);
}

TEST_F(MainFrameTest, TitleButtonsShowTheTitleBarAcrossTheTopUnderTheMenuBar) {
    CreateFolderPath(GetTitlePictureFolder(), TRUE);
    ASSERT_TRUE(testsupport::WriteSolidBitmap((GetTitlePictureFolder() + "home.bmp").GetString(), 40, 20, RGB(0, 0, 200)));
    // The picture and the button file must be there before Start, because the title bar decides at
    // its creation whether it has something to show.
    ASSERT_TRUE(plat::ReplaceFileContents(GetTitleButtonFile().GetString(), "[Left]\r\nhome=home.bmp,0,30004\r\n"));
    ASSERT_TRUE(Start());
    CControlBar* titleBar = Main()->GetTopTitleBar();
    ASSERT_NE(titleBar, nullptr);
    EXPECT_TRUE(titleBar->IsWindowVisible());
    CRect client, menuRect, titleRect, pages;
    Main()->GetClientRect(&client);
    // Turns the client area into screen coordinates, which the other three rectangles use already.
    Main()->ClientToScreen(&client);
    Main()->GetMenuBar().GetWindowRect(&menuRect);
    titleBar->GetWindowRect(&titleRect);
    ::GetWindowRect(Main()->m_hWndMDIClient, &pages);
    EXPECT_EQ(titleRect.Width(), client.Width());
    EXPECT_EQ(titleRect.top, menuRect.bottom);
    // At least below the title bar: a gap between it and the pages would be allowed, an overlap
    // not.
    EXPECT_GE(pages.top, titleRect.bottom);
}

// 选项 > 主工具条 shows the image tool bar as a user expects it: docked in
// the row under the menu bar, the rest of its row the dock site's face.
TEST_F(MainFrameTest, TheShownImageToolBarTakesTheRowUnderTheMenuBar) {
    ASSERT_TRUE(Start());
    CControlBar* tools = Main()->GetControlBar(CMainFrame::kToolBarId);
    ASSERT_NE(tools, nullptr);
    // The last argument FALSE asks for the change at once and not at the next idle time, so the
    // layout can be measured right away.
    Main()->ShowControlBar(tools, TRUE, FALSE);
    CRect menuRect, toolRect;
    Main()->GetMenuBar().GetWindowRect(&menuRect);
    tools->GetWindowRect(&toolRect);
    Main()->ScreenToClient(&menuRect);
    Main()->ScreenToClient(&toolRect);
    EXPECT_EQ(menuRect.top, 0);
    EXPECT_GE(toolRect.top, menuRect.bottom);
    CRect client;
    Main()->GetClientRect(&client);
    // A point in the tool bar's row to the right of its last button. The assertion after it makes
    // sure that the bar does not reach that far.
    const CPoint besideTools(client.right - 2, toolRect.CenterPoint().y);
    ASSERT_LT(toolRect.right, besideTools.x);
    // The direct child at that point has to be the dock site. Another window there would mean the
    // rest of the row belongs to something else.
    EXPECT_EQ(::ChildWindowFromPoint(MainWindow(), besideTools), Main()->GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd);
    Main()->ShowControlBar(tools, FALSE, FALSE);
    Main()->GetMenuBar().GetWindowRect(&menuRect);
    Main()->ScreenToClient(&menuRect);
    EXPECT_EQ(menuRect.top, 0);
}

TEST_F(MainFrameTest, TheHistoryDownloadStartsOnceASecondAfterTheFirstFrame) {
    g_downloads = 0;
    GetShellServices().startHistoryDownload = [] { ++g_downloads; };
    // The timer starts once per process, so an earlier test may have used it up. It is armed again
    // before the first frame is made.
    CMainFrame::RearmStartTimer();
    ASSERT_TRUE(Start());
    // A second main frame, there to show that it does not start another download.
    auto* second = new CMainFrame;
    ASSERT_TRUE(second->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
    // One millisecond short of the second nothing may have happened. The 5000 that follow pass the
    // mark by far and still give one download, not one per frame or per second.
    plat::Clock::Advance(999);
    EXPECT_EQ(g_downloads, 0);
    plat::Clock::Advance(5000);
    EXPECT_EQ(g_downloads, 1);
    second->DestroyWindow();
}

TEST_F(MainFrameTest, TheBossKeyTakesItsCombinationFromTheOption) {
    struct Case {
        const char* option;
        UINT modifiers;
        UINT vk;
    };
    // The low word is the key and the high word holds the modifiers: 131194 is 2 * 65536 + 122,
    // Ctrl and F11. 327801 is 5 * 65536 + 121, where 5 is 4 for alt plus 1 for shift and 121 is
    // F10. These flags are numbered differently from the MOD_ values, so they have to be
    // translated.
    const Case cases[] = {
        {"131194", MOD_CONTROL, VK_F11},         // the default: Ctrl in the high word
        {"122", MOD_CONTROL, VK_F11},            // no modifier: Ctrl all the same
        {"262266", MOD_ALT, VK_F11},             // the alt flag
        {"327801", MOD_ALT | MOD_SHIFT, VK_F10}, // alt and shift, F10
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SetOption(26228, c.option);
        // Registering again replaces the combination from the pass before.
        Main()->RegisterBossKey();
        EXPECT_TRUE(plat::DeliverHotKey(c.modifiers, c.vk)) << c.option;
        // Flipping Shift must make the same key miss, which shows that the modifiers are matched
        // exactly.
        EXPECT_FALSE(plat::DeliverHotKey(c.modifiers ^ MOD_SHIFT, c.vk)) << c.option;
    }
}

TEST_F(MainFrameTest, TheBossKeyHidesAndRestoresTheWindowWithOrWithoutANotice) {
    ASSERT_TRUE(Start());
    // With "0" the window hides without a message box, with "1" further down a notice tells how to
    // bring it back.
    SetOption(26213, "0");
    // Ctrl+F11 pressed in whatever program has the keyboard.
    ASSERT_TRUE(plat::DeliverHotKey(MOD_CONTROL, VK_F11));
    PumpThroughApp();
    EXPECT_FALSE(IsWindowVisible(MainWindow()));
    EXPECT_TRUE(messages_.empty());
    ASSERT_TRUE(plat::DeliverHotKey(MOD_CONTROL, VK_F11));
    PumpThroughApp();
    EXPECT_TRUE(IsWindowVisible(MainWindow()));
    // Bringing the window to the front must not leave it above the windows of other programs for
    // good.
    EXPECT_FALSE(GetWindowLong(MainWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Another hot key id is not the boss key.
    SendMessage(MainWindow(), WM_HOTKEY, CMainFrame::kBossKeyId + 1, 0);
    EXPECT_TRUE(IsWindowVisible(MainWindow()));
    SetOption(26213, "1");
    SendMessage(MainWindow(), WM_HOTKEY, CMainFrame::kBossKeyId, 0);
    EXPECT_FALSE(IsWindowVisible(MainWindow()));
    ASSERT_EQ(messages_.size(), 1u);
    // Position 0 means that the notice begins with this text; what follows it is not checked.
    EXPECT_EQ(messages_[0].Find("系统快速隐藏，您可以按下相同的快捷键还原窗口"), 0);
}

TEST_F(MainFrameTest, ClosingAsksFirstAndAYesSavesTheBarsAndEndsTheProcess) {
    ASSERT_TRUE(Start());
    // The answer the recorded message box gives. No has to leave everything as it was: window,
    // closing flag, process and bar state file.
    messageAnswer_ = IDNO;
    SendMessage(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(messages_, (std::vector<CString>{"是否退出系统？"}));
    EXPECT_TRUE(IsWindow(MainWindow()));
    EXPECT_FALSE(IsProgramClosing());
    EXPECT_TRUE(processes_.exits.empty());
    EXPECT_FALSE(FileExists(SettingFile("Jolen.UIstate")));

    messageAnswer_ = IDYES;
    SendMessage(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsProgramClosing());
    EXPECT_TRUE(FileExists(SettingFile("Jolen.UIstate")));
    // The exit is recorded with its code and the test process goes on. One entry means the program
    // ends once, with code 0.
    EXPECT_EQ(processes_.exits, (std::vector<UINT>{0}));
}

// A bar state the disk cannot hold leaves the one saved before.
TEST_F(MainFrameTest, ABarStateThatCannotBeWrittenLeavesTheOlderOne) {
    ASSERT_TRUE(Start());
    // Turns the closing question off, so that closing runs straight through to the saving.
    SetOption(26211, "0");
    const std::string older = "older bar state";
    WriteTextFile(SettingFile("Jolen.UIstate"), older);
    {
        // Files may not grow beyond the 15 bytes of the older text, so writing a longer state
        // fails. The limit ends with this block, before the file is read again.
        const testsupport::FileSizeLimit full(older.size());
        SendMessage(MainWindow(), WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(IsProgramClosing());
    EXPECT_EQ(plat::ReadFileContents(SettingFile("Jolen.UIstate").GetString()), older);
}

TEST_F(MainFrameTest, WithTheClosePromptOffTheProgramClosesWithoutAsking) {
    ASSERT_TRUE(Start());
    SetOption(26211, "0");
    // If the question were asked after all, this No would keep the program open and the checks
    // below would fail.
    messageAnswer_ = IDNO;
    SendMessage(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(IsProgramClosing());
    EXPECT_EQ(processes_.exits.size(), 1u);
}

TEST_F(MainFrameTest, TheOptionsFileCanHideTheMenuBar) {
    // In this file the value 1 hides the menu bar. It has to be written before the frame is
    // started.
    WriteTextFile(SettingFile("FilterMenu.cfg"), "[选项]\r\n是否显示菜单条=1\r\n");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Main()->GetMenuBar().IsWindowVisible());
}

// The line-drawing bar floats 200 pixels left of the main window's right
// edge and 50 below its top, ending at that edge when it is longer, and
// names its buttons in tips though the main window stays the active one.
TEST_F(MainFrameTest, TheFloatingToolBarShowsTipsAtTheMainWindowsRightThenHides) {
    ASSERT_TRUE(Start());
    // The bar is made by the first toggle and not at the start.
    EXPECT_EQ(Main()->GetFloatingToolBar(), nullptr);
    ASSERT_TRUE(Main()->ToggleFloatingToolBar());
    CExtToolControlBar* bar = Main()->GetFloatingToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(bar->IsFloating());
    CRect frame;
    Main()->GetWindowRect(&frame);
    CRect floating;
    bar->GetParentFrame()->GetWindowRect(&floating);
    // A bar 150 wide starts 200 left of the edge; one 260 wide starts 260 left of it, so its right
    // end meets the edge and does not pass it.
    EXPECT_EQ(floating.left, std::min(frame.right - 200, frame.right - floating.Width()));
    EXPECT_EQ(floating.top, frame.top + 50);
    EXPECT_LE(floating.right, frame.right);

    const auto tips = HWND(static_cast<DWORD>(bar->SendMessage(TB_GETTOOLTIPS)));
    ASSERT_TRUE(tips);
    CRect first;
    bar->GetItemRect(0, &first);
    Move(bar->m_hWnd, first.CenterPoint());
    // The tip appears after its initial delay, which is asked from the tip window itself. The
    // simulated clock moves on by just that much, and Pump then lets the timer run.
    plat::Clock::Advance(static_cast<DWORD>(::SendMessage(tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0)));
    Pump();
    // The tip must show although the floating frame is not the active window.
    EXPECT_NE(::GetActiveWindow(), bar->GetParentFrame()->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(tips));
    TOOLINFO tool;
    // A tool is identified by its window and id together, here the tool bar and the command of its
    // first button.
    tool.hwnd = bar->m_hWnd;
    tool.uId = bar->GetItemID(0);
    char text[32] = {};
    // The tip window copies its text into this buffer, whose size goes along with the message.
    tool.lpszText = text;
    ::SendMessage(tips, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "阻速线");

    // The second toggle hides the bar and keeps it, so the pointer is still valid for the check
    // below.
    ASSERT_TRUE(Main()->ToggleFloatingToolBar());
    EXPECT_FALSE(bar->IsWindowVisible());
}

// Beside a page whose chart leaves room for a right-hand panel, the bar
// floats over the chart and ends at its edge, not over the panel.
TEST_F(MainFrameTest, TheFloatingToolBarEndsAtTheActivePagesEdge) {
    // The page types are set before Start, and the command sent next opens them.
    app_.pages = {kPageTypeQuote};
    ASSERT_TRUE(Start());
    SendMessage(MainWindow(), WM_COMMAND, 57613, 0);
    ASSERT_EQ(OpenPages().size(), 1u);
    CWnd* view = OpenPages().front()->GetActivePageView();
    ASSERT_NE(view, nullptr);
    CRect page;
    view->GetWindowRect(&page);
    CRect client;
    view->GetParent()->GetClientRect(&client);
    constexpr int kPanel = 226;
    // Makes the view 226 pixels narrower than its frame, which leaves room for a panel at the
    // right.
    view->MoveWindow(0, 0, client.Width() - kPanel, client.Height());
    // Read again, because the first rectangle dates from before the move.
    view->GetWindowRect(&page);
    CRect frame;
    Main()->GetWindowRect(&frame);
    // Without a clear gap between the page's edge and the frame's, the checks below could not tell
    // which of the two the bar follows.
    ASSERT_LT(page.right, frame.right - 100) << "room for a panel";

    ASSERT_TRUE(Main()->ToggleFloatingToolBar());
    CRect floating;
    Main()->GetFloatingToolBar()->GetParentFrame()->GetWindowRect(&floating);
    // The same rule as beside the main window, with the page's right edge in place of the frame's;
    // the top still follows the frame.
    EXPECT_EQ(floating.left, std::min(page.right - 200, page.right - floating.Width()));
    EXPECT_LE(floating.right, page.right);
    EXPECT_EQ(floating.top, frame.top + 50);
}

TEST_F(MainFrameTest, WithoutAPageOnlyTheFormulaTablesAnswer) {
    ASSERT_TRUE(Start());
    // Without a page there is nobody to answer, except for the formula tables.
    EXPECT_EQ(SendMessage(MainWindow(), g_msgCommData, 1, 2), 0);
    EXPECT_NE(SendMessage(MainWindow(), g_msgCompileData, 0, 0), 0);
}

TEST_F(MainFrameTest, CompileUpdateDataReachesEveryPageFrameButNotTheMainFrame) {
    app_.pages = {kPageTypeReport, kPageTypeQuote};
    ASSERT_TRUE(Start());
    SendMessage(MainWindow(), WM_COMMAND, 57613, 0);
    ASSERT_EQ(OpenPages().size(), 2u);
    // Starting and opening pages have already left entries, which are dropped so that the
    // message's own calls remain.
    PageCalls().clear();
    EXPECT_EQ(SendMessage(MainWindow(), g_msgCompileUpdateData, 0, 0), 1);
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"compile update", "compile update"}));
}

// The index 000001 of the Shanghai market.
void AddShanghaiIndex() {
    auto table = std::make_unique<CMarketTable>(0x1100);
    // One sub-market is announced and the first slot filled. The stock below carries the same
    // type, 0x1101, and so belongs to it.
    table->marketImage.header.subMarketCount = 1;
    table->marketImage.subMarkets[0].subMarketType = 0x1101;
    // Room for the stock has to be made before GetStock(0) can return it.
    table->ResizeStocks(1);
    CStockInfo* stock = table->GetStock(0);
    stock->code.marketType = 0x1101;
    CopyFixedText(stock->code.code, StockCode::kCodeLength, "000001");
    stock->SetName("上证指数");
    // The stock can be found by code, name or the initials SZZS. The last argument is its index in
    // the table, 0.
    table->AddStockKeys("000001", "上证指数", "SZZS", 0);
    // Ownership moves to the registry here, so the table has to be complete before this and must
    // not be touched after it.
    RegisterMarketTable(std::move(table));
}

TEST_F(MainFrameTest, AnotherProgramsShowStockMessageOpensTheStockInTheActivePage) {
    // The table must be registered before the message comes, because the code is looked up there.
    AddShanghaiIndex();
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start());
    PageCalls().clear();
    // The number 1 stands for the code 000001. The page receives the stock as if it had been
    // dragged onto it, which is the entry expected below.
    EXPECT_EQ(SendMessage(MainWindow(), kOpenStockMessage, 1, 0), 0);
    // A code that is not there sends nothing.
    SendMessage(MainWindow(), kOpenStockMessage, 0x999999, 0);
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"drag 4096 -1 000001"}));
}

TEST_F(MainFrameTest, AStockSentThroughTheLinkFromASecondProcessReachesThePage) {
    AddShanghaiIndex();
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start());
    PageCalls().clear();
    const std::filesystem::path folder = testsupport::ProgramFolder() / "link";
    // Runs in the second process. It reports first, so the parent knows it is alive, then asks
    // through the link; a TRUE result ends it with exit code 0.
    testsupport::ChildProcess other([&folder](const testsupport::ChildProcess::Report& report) {
        report(0);
        // 0x406 is the message and 0x1 its first parameter, the code. The 0 after "ok" is what the
        // main window's handler returned.
        const std::optional<std::string> answer = plat::InstanceLink::Ask(folder, "send 0x406 0x1");
        return answer == "ok 0";
    });
    ASSERT_EQ(other.NextReport(), 0);
    // The link's thread hands the message over; this thread serves it. The
    // other process runs on real time, so only a real deadline bounds the
    // wait on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (PageCalls().empty() && std::chrono::steady_clock::now() < deadline) PumpThroughApp();
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"drag 4096 -1 000001"}));
    // Waited for after the messages were served: the child stays in Ask until the main window has
    // answered, so waiting earlier would block both.
    const int status = other.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(MainFrameTest, TheMainWindowIsPublishedForATradingClientUnderItsCaption) {
    HKEY maker;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\KxInfo\\", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                             nullptr, &maker, nullptr),
              ERROR_SUCCESS);
    // The key just has to exist. The program publishes its window under it, and does so only when
    // it finds it.
    RegCloseKey(maker);
    ASSERT_TRUE(Start());
    Main()->OnUpdateFrameTitle(TRUE);
    HKEY client;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KxInfo\\HqClient", 0, KEY_READ, &client), ERROR_SUCCESS);
    const auto value = [&](LPCTSTR name) {
        char text[260] = {};
        // One byte less than the buffer, which is filled with zeros, so the text ends properly
        // even when the value does not. A missing value reads as an empty string.
        DWORD size = sizeof text - 1;
        RegQueryValueEx(client, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
        return std::string(text);
    };
    EXPECT_EQ(value("Title"), "岚穗行情软件") << "published as the frame's title was updated";
    EXPECT_EQ(value("Name"), "C:\\JolenStar\\JolenStar.exe");
    EXPECT_EQ(value("Handle"), std::to_string(MainWindow().value));
    EXPECT_TRUE(RegisterQuoteClientWindow("新的标题"));
    EXPECT_EQ(value("Title"), "新的标题");
    // An empty title is refused.
    EXPECT_FALSE(RegisterQuoteClientWindow(""));
    RegCloseKey(client);
    const auto rendezvous = plat::ReadFileContents(plat::ProgramPathOfHost(testsupport::ProgramFolder() / "link" / "quoteclient"));
    ASSERT_TRUE(rendezvous.has_value());
    // The file in the link folder holds the same data in UTF-8, unlike the registry texts, hence
    // the u8 literal.
    EXPECT_NE(rendezvous->find(std::string(u8"Title=岚穗行情软件")), std::string::npos);
}

TEST_F(MainFrameTest, WithoutTheMakersKeyNothingIsWrittenForATradingClient) {
    ASSERT_TRUE(Start());
    // Without the maker's key the call fails and creates none of the path, which the failed open
    // below confirms.
    EXPECT_FALSE(RegisterQuoteClientWindow("标题"));
    HKEY client;
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KxInfo\\HqClient", 0, KEY_READ, &client), ERROR_SUCCESS);
}

TEST_F(MainFrameTest, CommandsAndKeysReachTheActivePageFirst) {
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start());
    PageCalls().clear();
    // The menu bar by keyboard: Alt+S opens "系统", Enter takes its first
    // item, all queued before the menu's loop reads them.
    backend_->KeyDown(VK_MENU);
    backend_->PressKey('S');
    backend_->KeyUp(VK_MENU);
    backend_->PressKey(VK_RETURN);
    PumpThroughApp();
    // The two chords add a single entry between them, "page settings". F10 after them arrives as a
    // system key, with 121 for its code.
    Chord({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_RETURN);
    Chord({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_BACK);
    backend_->PressKey(VK_F10);
    PumpThroughApp();
    // And by mouse: a click on "系统" opens it, a click just below takes
    // its first item.
    CMenu* bar = Main()->GetMenuBar().GetMenu();
    // The item is found by its text and not by a fixed place, so the menu may be reordered as long
    // as it holds this entry.
    int system = 0;
    while (CXPMenu::GetItemText(bar, static_cast<UINT>(system)) != "系统(&S)") ++system;
    CRect item;
    ASSERT_TRUE(Main()->GetMenuBar().GetItemRect(system, &item));
    backend_->MouseDown(item.CenterPoint());
    backend_->MouseUp(item.CenterPoint());
    // Just inside the opened menu: 20 pixels from the item's left side and 10 below its bottom
    // edge.
    const POINT first{item.left + 20, item.bottom + 10};
    backend_->MouseDown(first);
    backend_->MouseUp(first);
    PumpThroughApp();
    // What the page saw, less the modifier keys and the menu's letter.
    std::vector<std::string> seen;
    for (const std::string& call : PageCalls()) {
        // Key entries are dropped except those that end in 121, which is F10.
        if (call.find("key ") == std::string::npos || call.ends_with(" 121")) seen.push_back(call);
    }
    // Each chosen command is announced with its menu text first.
    EXPECT_EQ(seen, (std::vector<std::string>{"announced 30004 连接到行情...", "page command 30004", "page settings",
                                              "system key 121", "announced 30004 连接到行情...",
                                              "page command 30004"}));
}

// A 2 x 2 red picture in the BMP format.
std::string RedBitmap() {
    std::string bmp("BM");
    const auto u32 = [&bmp](std::uint32_t v) {
        // BMP numbers are stored with the low byte first, so 70 becomes 46 00 00 00 in
        // hexadecimal.
        for (int i = 0; i < 4; ++i) bmp += static_cast<char>(v >> (8 * i));
    };
    const auto u16 = [&bmp](std::uint16_t v) { bmp += {static_cast<char>(v), static_cast<char>(v >> 8)}; };
    // The file header: 70 bytes in total, with the pixels starting at 54, after 14 bytes of this
    // header and 40 of the next.
    u32(70), u16(0), u16(0), u32(54);
    u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(0), u32(0), u32(0), u32(0);
    // Two pixels of 3 bytes, blue first and red last, make 6 bytes, and a row is filled up to a
    // multiple of 4, so 8. Two rows give the 16 in the header. The length 8 is passed because the
    // text holds zero bytes.
    for (int row = 0; row < 2; ++row) bmp += std::string("\0\0\xFF\0\0\xFF\0\0", 8);
    return bmp;
}

TEST_F(MainFrameTest, DockSitesWearTheSkinPictureWhenItIsThere) {
    ASSERT_TRUE(Start());
    CControlBar* top = Main()->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    const auto paintedRed = [top] {
        plat::RecordingDC dc(40, 20);
        // The dock site paints its background into the recording context, where one pixel tells
        // whether the picture was used.
        SendMessage(top->m_hWnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.m_hDC.value), 0);
        return dc.GetPixel(1, 1) == RGB(255, 0, 0);
    };
    EXPECT_FALSE(paintedRed());
    // CreateDirectory makes one level at a time, so the folders are listed from the outermost
    // inwards.
    for (const CString& folder : {GetAppFolder() + "Face", GetFaceFolder(2), GetFaceFolder(2) + "images"}) {
        CreateDirectory(folder, nullptr);
    }
    WriteTextFile(GetSkinImagePath("menu_back.bmp", 2), RedBitmap());
    // No restart in between: the picture is looked up when the site paints.
    EXPECT_TRUE(paintedRed());
}

// The page tabs' buttons (页面, 下单, 设置...) are the toolkit's push
// buttons: a skin gives each a picture named after its caption.
TEST_F(MainFrameTest, ToolkitButtonsWearTheSkinPictureNamedAfterTheirCaption) {
    ASSERT_TRUE(Start());
    CExtButton button;
    ASSERT_TRUE(button.Create("页面(&P)", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), Main(), 1204));
    // Two answers from one painting: whether the face is red at that point, and how many texts
    // were drawn. A picture replaces the caption, so they change together.
    const auto painted = [this, &button] {
        const auto recorded = PaintRecorded(button.m_hWnd);
        return std::pair(recorded->GetPixel(40, 12) == RGB(255, 0, 0), recorded->RecordsOf(plat::DrawOp::Text).size());
    };
    EXPECT_EQ(painted(), std::pair(false, std::size_t{1})) << "the caption without a picture";
    for (const CString& folder : {GetAppFolder() + "Face", GetFaceFolder(2), GetFaceFolder(2) + "images"}) {
        CreateDirectory(folder, nullptr);
    }
    WriteTextFile(GetSkinImagePath("页面2.bmp", 2), RedBitmap());
    EXPECT_EQ(painted(), std::pair(true, std::size_t{0}));
    // A button that leaves its face unfilled takes the picture without "2".
    button.m_bTransparent = TRUE;
    // The picture with "2" is there but does not serve a transparent button, so the caption is
    // drawn again until the other file exists.
    EXPECT_EQ(painted(), std::pair(false, std::size_t{1}));
    WriteTextFile(GetSkinImagePath("页面.bmp", 2), RedBitmap());
    EXPECT_EQ(painted(), std::pair(true, std::size_t{0}));
    // The button is a local object, so its window goes before it does.
    button.DestroyWindow();
}

TEST_F(MainFrameTest, TheAboutBoxIsTheSplashPictureWhenTheSettingsHoldOne) {
    ASSERT_TRUE(Start());
    dialogs_.clear();
    SendMessage(MainWindow(), WM_COMMAND, ID_APP_ABOUT, 0);
    // Written between the two commands: the first opens dialog 26106, the second finds the picture
    // and opens 7108.
    WriteTextFile(SettingFile("about.bmp"), RedBitmap());
    SendMessage(MainWindow(), WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_EQ(dialogs_, (std::vector<UINT>{26106, 7108}));
}

TEST_F(MainFrameTest, TheFrameServicesReadModesShowWindowsAndClosePages) {
    app_.pages = {kPageTypeReport, kPageTypeQuote};
    ASSERT_TRUE(Start());
    // The answer is non-zero when the mode asked for is set. With 0x2 | 0x8 neither bit is set
    // yet, so it is 0.
    EXPECT_NE(GetFrameMode(0x4), 0);
    EXPECT_EQ(GetFrameMode(0x2 | 0x8), 0);
    SetFrameMode(0x8);
    EXPECT_NE(GetFrameMode(0x8), 0);

    EXPECT_EQ(ShowWindowIfChanged(HWND(), SW_SHOW), 0);
    const HWND window = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    // SW_HIDE is itself 0, so this line cannot tell the two answers apart. The SW_SHOW calls do: 0
    // when the window had to be changed, SW_SHOW when it was in that state already.
    EXPECT_EQ(ShowWindowIfChanged(window, SW_HIDE), SW_HIDE);
    EXPECT_EQ(ShowWindowIfChanged(window, SW_SHOW), 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(ShowWindowIfChanged(window, SW_SHOW), SW_SHOW);

    SendMessage(MainWindow(), WM_COMMAND, 57613, 0);
    std::vector<TestPageFrame*> pages = OpenPages();
    ASSERT_EQ(pages.size(), 2u);
    TestPageFrame* kept = pages[1];
    // The separate history window is no page: it stays open.
    auto* history = new CFrameWnd;
    ASSERT_TRUE(history->Create(nullptr, "history", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), Main()));
    // Makes the window known as the history window, which is what lets CloseOtherFrames pass it
    // over.
    SetHistoryWindow(history);
    EXPECT_EQ(CloseOtherFrames(kept), 1);
    pages = OpenPages();
    EXPECT_EQ(pages, std::vector<TestPageFrame*>{kept});
    EXPECT_TRUE(IsWindow(MainWindow()));
    EXPECT_TRUE(IsWindow(history->m_hWnd));
    DestroyHistoryWindow();
}

TEST_F(MainFrameTest, AFramePopupMenuTracksTheFirstSubmenuAndReturnsTheChoice) {
    ASSERT_TRUE(Start());
    HMENU tracked;
    // Takes the place of the menu's modal loop: it notes which menu was to be tracked and answers
    // as if item 28768 had been chosen.
    answer_ = [&tracked](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        tracked = request.menu;
        return 28768;
    };
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(24101));
    EXPECT_EQ(TrackFramePopupMenu(MainWindow(), menu.m_hMenu, 10, 10, 0xE81), 28768u);
    EXPECT_EQ(tracked, GetSubMenu(menu.m_hMenu, 0));
    // Without an owner window the answer is 0, the same as for no choice.
    EXPECT_EQ(TrackFramePopupMenu(HWND(), menu.m_hMenu, 10, 10, 0xE81), 0u);
}

TEST_F(MainFrameTest, TheMarketCommandMapGivesEachMarketClassItsOwnId) {
    struct Case {
        int command;
        int market;
        int expected;
    };
    // The market's class is added to the command: 0x1000 gives 1, 0x2000 gives 2, 0x4000 and
    // 0x5000 share 3, and -32768 gives 5. 0x1200 counts as class 0x1000. The positive 0x8000 is a
    // different int from -32768 and has no id. Command 100 is not one of the mapped ones and comes
    // back unchanged.
    const Case cases[] = {
        {24100, 0x1000, 24101}, {24100, 0x2000, 24102}, {24100, 0x4000, 24103}, {24100, 0x5000, 24103},
        {24100, -32768, 24105}, {24100, 0x8000, -1},    {24100, 0x3000, -1},    {24200, 0x1200, 24201},
        {100, -1, 100},
    };
    for (const Case& c : cases) EXPECT_EQ(MapCommandByMarket(c.command, c.market), c.expected) << c.command;
    // The current stock's market: none without a page.
    EXPECT_EQ(MapCommandByMarket(24100, -1), -1);
    // Every class with an id has its intraday and K-line page menus, and
    // its menu of an intraday chart following its frame.
    for (const int market : {0x1000, 0x2000, 0x4000, 0x5000, -32768}) {
        for (const int page : {24300, 24310, 24400}) {
            CMenu menu;
            // A class without an id would give -1, and no menu can be loaded under that number.
            EXPECT_TRUE(menu.LoadMenu(static_cast<UINT>(MapCommandByMarket(page, market)))) << page << " " << market;
        }
    }
}

}  // namespace
}  // namespace shelltest
