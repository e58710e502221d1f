/*
 * Tests the information dialog under the program's main frame, both as a window of its own and
 * embedded in the title and status bars. Clicked links reach it as g_msgHtmlClickUrl and are split
 * at & into commands, page links, special information or links for the active page.
 * RecordingMainFrame notes the commands, and the fixture's page frame notes what is handed to it.
 * Pages, pictures and option files that a bar needs must be written before MakeMainFrame, because
 * the bars are set up from them. MakeDialog makes the frame itself if there is none yet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CHtmlInfoDlg.h"
#include "info/CKxHtmlView.h"
#include "info/HtmlUrlApi.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuApi.h"
#include "platform/base/CRect.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/html/HtmlControl.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/PageTypeApi.h"
#include "shell/TitleButton.h"
#include "shell/TitleButtonGroup.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/ui/SolidImages.h"
#include "widgets/SkinImageApi.h"

namespace infotest {
namespace {

// The program's main frame, noting the commands it gets.
class RecordingMainFrame : public CMainFrame {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the frame handles it, and still passed on, so the frame behaves as usual.
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
};

// A page of face folder 1; its full path.
CString WriteFacePage(const char* name, const char* html) {
    // The folder is made if needed. The returned path is what the browser reports as its location
    // once the page is shown, so tests can compare the two directly.
    CreateFolderPath(GetFaceFolder(1), TRUE);
    const CString path = GetFaceFolder(1) + name;
    plat::ReplaceFileContents(static_cast<LPCTSTR>(path), html);
    return path;
}

// The information dialog under the program's main frame, whose title bar
// embeds it when "TopTitleButton.cfg" names a page.
class HtmlInfoDialogTest : public HtmlPageTest {
protected:
    void TearDown() override {
        CDlgDownloadAttachFile::CloseOpenDialog();
        // The slot whose address the dialog was given decides whether there is a dialog left to
        // destroy; dialog_ is not consulted. The dialog goes before the main frame that is its
        // parent.
        if (dialogSlot_) dialogSlot_->DestroyWindow();
        if (mainFrame_) mainFrame_->DestroyWindow();
        // These files would change how the next test's main frame is built, for example by
        // embedding a page in its title bar.
        DeleteFile(GetTitleButtonFile());
        DeleteFile(GetOptionsFilePath());
        DeleteFile(GetAppPath(kPathSetting) + "InfoTree.ini");
        // The application must not keep pointing at the destroyed main frame while the base
        // fixture is torn down.
        app_->m_pMainWnd = main_;
        HtmlPageTest::TearDown();
    }

    void MakeMainFrame() {
        mainFrame_ = new RecordingMainFrame;
        ASSERT_TRUE(mainFrame_->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, nullptr));
        // Links are carried out only while the application's main window is the main frame, so
        // this has to be set before any click.
        app_->m_pMainWnd = mainFrame_;
        mainFrame_->RecalcLayout();
    }
    // A dialog of its own under the main frame, showing the page.
    void MakeDialog(const CString& address) {
        if (!mainFrame_) MakeMainFrame();
        dialog_ = new CHtmlInfoDlg(mainFrame_, &dialogSlot_, address);
        dialogSlot_ = dialog_;
        // No Create call is needed: the window already exists when the constructor returns.
        ASSERT_NE(dialog_->m_hWnd, HWND());
    }
    // Sends the message that the page view sends for a clicked link. A result of 1 means that the
    // dialog has taken the link, 0 that it is left to the page.
    LRESULT Click(const CString& link) {
        return dialog_->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(link.GetString()));
    }
    static CRect ClientOf(CWnd* wnd) {
        CRect rect;
        wnd->GetClientRect(&rect);
        return rect;
    }
    // Gives the window's rectangle in the client coordinates of parent, so that it can be compared
    // with ClientOf and the layout.
    static CRect PlaceIn(CWnd* wnd, CWnd* parent) {
        CRect rect;
        wnd->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
        return rect;
    }

    RecordingMainFrame* mainFrame_ = nullptr;
    CZelBaseDialog* dialogSlot_ = nullptr;
    CHtmlInfoDlg* dialog_ = nullptr;
};

TEST_F(HtmlInfoDialogTest, AWebAddressGetsTheLoginPutInAndAnyOtherIsAFileOfFaceFolderOne) {
    struct Case {
        const char* address;
        bool web;
    };
    for (const Case& c : {Case{"www.example.com/a", true}, Case{"HTTP://Example.com/", true},
                          Case{"https://example.com/", false}, Case{"top.htm", false}}) {
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    }
    MakeMainFrame();
    CHtmlInfoDlg dialog;
    dialog.SetUrl("http://i.example/?u=%username%&p=%password%");
    EXPECT_EQ(dialog.GetUrl(), "http://i.example/?u=&p=") << "without a login the placeholders go empty";
    dialog.SetUrl("info.htm?u=%username%");
    EXPECT_EQ(dialog.GetUrl(), GetFaceFolder(1) + "info.htm?u=%username%")
        << "a file keeps them while the main server is not connected";
}

TEST_F(HtmlInfoDialogTest, TheTitleBarShowsItsWebButtonPageBetweenTheMiddleAndRightButtons) {
    const CString page = WriteFacePage("top.htm", "<html><body><a href='x'>行情首页</a></body></html>");
    const CString next = WriteFacePage("next.htm", "<html><body>下一页</body></html>");
    CreateFolderPath(GetTitlePictureFolder(), TRUE);
    ASSERT_TRUE(testsupport::WriteSolidBitmap((GetTitlePictureFolder() + "b.bmp").GetString(), 20, 16, RGB(0, 0, 200)));
    // Gives the bar one button on each side and names the page to embed. It has to be on disk
    // before the main frame is made.
    ASSERT_TRUE(plat::ReplaceFileContents(GetTitleButtonFile().GetString(),
                                          "[Left]\na=b.bmp,0,1\n[Right]\nr=b.bmp,0,2\n[WebButton]\nUrl=top.htm\n"));
    MakeMainFrame();
    CMainFrmTopTitle* bar = mainFrame_->GetTopTitleBar();
    ASSERT_NE(bar, nullptr);
    bar->UpdateWindow();
    auto* dialog = dynamic_cast<CHtmlInfoDlg*>(bar->GetWebPage());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetHtmlView(), nullptr);
    EXPECT_EQ(dialog->GetHtmlView()->GetLocationURL(), page);
    EXPECT_TRUE(dialog->IsLoaded());
    EXPECT_TRUE(dialog->GetHtmlView()->GetBrowser()->FindText("行情首页"));
    EXPECT_EQ(PlaceIn(dialog->GetHtmlView(), dialog), ClientOf(dialog)) << "the loaded page fills the dialog";
    const CRect left = bar->LeftGroup().GetButtonsUnion();
    const CRect place = PlaceIn(dialog, bar);
    // The page takes its height from the left buttons and leaves 21 pixels at the right end of the
    // bar.
    EXPECT_EQ(place, CRect(left.right, left.top, ClientOf(bar).right - 21, left.bottom))
        << "after the left buttons, before the right one";

    // The new address is shown in the dialog that is already embedded; no second one is made.
    bar->SetInfoSiteText("next.htm");
    EXPECT_EQ(dialog->GetHtmlView()->GetLocationURL(), next);
}

TEST_F(HtmlInfoDialogTest, ANewAddressIsNotTakenForALinkOfThePage) {
    MakeDialog("missing.htm");
    // The address has three fields between its & signs, like a special-information link. If
    // loading it were taken for a click, an item named 2.htm would be registered and a download
    // window opened.
    dialog_->SetUrl("news&list&2.htm");
    EXPECT_EQ(IniGetString("_系统信息_", "2.htm", "", GetAppPath(kPathSetting) + "InfoTree.ini"), "")
        << "no special-information item";
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr);
}

TEST_F(HtmlInfoDialogTest, UntilThePageLoadsTheDialogSaysSoInRed) {
    // An empty address loads nothing, so the dialog stays in its waiting state.
    MakeDialog("");
    EXPECT_FALSE(dialog_->IsLoaded());
    EXPECT_EQ(ClientOf(dialog_->GetHtmlView()), CRect()) << "the view has no size yet";
    const auto texts = PaintRecorded(dialog_->m_hWnd)->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "数据装载中...");
    EXPECT_EQ(texts[0].color, RGB(255, 0, 0));

    // With its own number in both parameters the message reports that the page has loaded. A click
    // differs from it by a zero first parameter and a pointer to the link in the second.
    dialog_->SendMessage(g_msgHtmlClickUrl, g_msgHtmlClickUrl, g_msgHtmlClickUrl);
    EXPECT_TRUE(dialog_->IsLoaded());
    EXPECT_EQ(PlaceIn(dialog_->GetHtmlView(), dialog_), ClientOf(dialog_));
    EXPECT_TRUE(PaintRecorded(dialog_->m_hWnd)->RecordsOf(plat::DrawOp::Text).empty());
}

TEST_F(HtmlInfoDialogTest, ToolbarLinksRunMainFrameCommandsAndShortLinksAreLeftToThePage) {
    MakeDialog("missing.htm");
    // Writes the toolbar link for -100 as hex digits, high half of each byte first, so that 0x61
    // becomes 61. The bytes are taken as unsigned because the Chinese characters have values above
    // 127, which would otherwise give negative indices.
    const std::string hexClose = "x&" + [] {
        std::string hex;
        for (const unsigned char c : std::string(CString("工具条&-100").GetString())) {
            hex += "0123456789ABCDEF"[c >> 4];
            hex += "0123456789ABCDEF"[c & 15];
        }
        return hex;
    }();
    struct Case {
        std::string link;
        LRESULT result;
        std::vector<WPARAM> commands;
    };
    // A toolbar link with a positive number becomes a command. The next two are taken without
    // causing one, and links with only two fields go back to the page, before and after decoding.
    const Case cases[] = {
        {"x&工具条&30009", 1, {30009}},
        {"x&工具条&-1", 1, {}},
        {"x&左边资讯树&5", 1, {}},
        {"x&a", 0, {}},
        {"x&" + std::string("61"), 0, {}},  // decodes to "a": still two fields
    };
    for (const Case& c : cases) {
        mainFrame_->commands.clear();
        EXPECT_EQ(Click(c.link.c_str()), c.result) << c.link;
        EXPECT_EQ(mainFrame_->commands, c.commands) << c.link;
    }

    const bool zoomed = mainFrame_->IsZoomed();
    EXPECT_EQ(Click("x&工具条&-101"), 1);
    // IsZoomed may return any nonzero value for true, so it is compared with FALSE before it is
    // set against the bool. The same link switches the state each time.
    EXPECT_NE(mainFrame_->IsZoomed() != FALSE, zoomed);
    Click("x&工具条&-101");
    EXPECT_EQ(mainFrame_->IsZoomed() != FALSE, zoomed) << "and back";
    EXPECT_EQ(Click("x&工具条&-102"), 1);
    EXPECT_TRUE(mainFrame_->IsIconic());

    EXPECT_EQ(Click(hexClose.c_str()), 1);
    // The close request is posted, not sent, so the frame is still there when the click returns.
    // Taking the message out of the queue also keeps the frame from closing during the test.
    MSG close{};
    EXPECT_TRUE(PeekMessage(&close, mainFrame_->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        << "the main window is asked to close once the link is done";
}

TEST_F(HtmlInfoDialogTest, TheMenuLinkPopsUpTheFirstMainMenuAndTheChoiceGoesToTheActivePage) {
    MakeDialog("missing.htm");
    // The test page has no handlers; its commands stay enabled.
    frame_->m_bAutoMenuEnable = FALSE;
    const HMENU first = GetSubMenu(mainFrame_->GetMenuBar().GetMenu()->m_hMenu, 0);
    UINT command = 0;
    // Finds the first entry that carries a command: a separator has the id 0, and an entry that
    // opens a submenu gives -1.
    for (int i = 0; i < GetMenuItemCount(first) && (command == 0 || command == static_cast<UINT>(-1)); ++i) {
        command = GetMenuItemID(first, i);
    }
    HMENU tracked{};
    // Answers the menu with the command found above and keeps its handle, which shows that the
    // menu popped up is the main menu's first one.
    const plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        tracked = request.menu;
        return command;
    });
    EXPECT_EQ(Click("x&工具条&-103"), 1);
    EXPECT_EQ(tracked, first);
    EXPECT_EQ(frame_->handed, std::vector<std::string>{"wm_command " + std::to_string(command)});
}

TEST_F(HtmlInfoDialogTest, LinksOfALinkKindGoToTheActivePageFrame) {
    MakeDialog("missing.htm");
    EXPECT_EQ(Click("x&a&urlIE&www.example.com||a"), 1);
    EXPECT_EQ(Click("x&a&txt"), 1);
    // The number after 4105 follows the kind of link, 2 for urlIE and 1 for txt. In the address ||
    // is turned into //, and a link without an address hands over an empty one.
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4105 2 www.example.com//a", "drag 4105 1 "}));
}

TEST_F(HtmlInfoDialogTest, APageLinkShowsAUserMenuPageInTheMainMenuPage) {
    MakeDialog("missing.htm");
    auto* menuView = new CKxHtmlView;
    // Gives the main menu page an HTML view as its active view, which is where the page link has
    // to show its file.
    OpenSystemPage(kPageTypeMainMenu, menuView)->SetActiveView(menuView);
    CreateFolderPath(GetAppPath(kPathSelfMenu), TRUE);
    const CString path = GetAppPath(kPathSelfMenu) + "funds.htm";
    plat::ReplaceFileContents(path.GetString(), "<html><body>基金</body></html>");

    // The link carries only a file name, which is looked up in the user menu folder.
    EXPECT_EQ(Click("x&a&PAGE&funds.htm"), 1);
    EXPECT_EQ(menuView->GetLocationURL(), path);
}

TEST_F(HtmlInfoDialogTest, ASpecialInformationLinkRegistersTheItemAndDownloadsItsIndex) {
    MakeDialog("missing.htm");
    EXPECT_EQ(Click("x&资讯&公司公告&1234&2"), 1);
    const CString infoTree = GetAppPath(kPathSetting) + "InfoTree.ini";
    // The item's name becomes the key, and the number from the link is worked into both halves of
    // the path entry: 1234 gives 1234\1234;1234\%s.
    EXPECT_EQ(IniGetString("_系统信息_", "公司公告", "", infoTree), "1234\\1234;1234\\%s");
    CDlgDownloadAttachFile* download = CDlgDownloadAttachFile::OpenDialog();
    ASSERT_NE(download, nullptr);
    CString caption;
    download->GetWindowText(caption);
    EXPECT_EQ(caption, "下载资讯标题");
    EXPECT_EQ(download->m_strFileName, "公司公告");
    ASSERT_GE(download->m_request.size(), 2u);
    // The request type is stored low byte first, so the bytes 02 and 05 give 0x0502. The casts
    // keep a byte above 127 from being extended with its sign.
    EXPECT_EQ(static_cast<unsigned char>(download->m_request[0]) | static_cast<unsigned char>(download->m_request[1]) << 8,
              0x0502);
    // The browser that is to show the list waits without its content pane,
    // naming the provider, and is the request's key.
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->m_bContentShown);
    EXPECT_TRUE(browser->m_bListShown);
    EXPECT_EQ(browser->m_strTitleSuffix.Find("    来源于["), 0);
    DWORD key = 0;
    // Copied rather than read through a cast pointer, as nothing ensures that the bytes at offset
    // 4 are aligned for a DWORD.
    std::memcpy(&key, download->m_request.data() + 4, sizeof key);
    EXPECT_EQ(key, browser->RequestKey());

    // The next item replaces the download window.
    const HWND first = download->m_hWnd;
    Click("x&资讯&业绩预告&77");
    EXPECT_FALSE(IsWindow(first));
    ASSERT_NE(CDlgDownloadAttachFile::OpenDialog(), nullptr);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog()->m_strFileName, "业绩预告");
    // The last field of the link chooses the panes: 2 left the content pane out, no field shows it
    // and drops the provider from the title, and 6 hides the list.
    EXPECT_TRUE(browser->m_bContentShown);
    EXPECT_TRUE(browser->m_strTitleSuffix.IsEmpty());
    Click("x&资讯&业绩预告&77&6");
    EXPECT_FALSE(browser->m_bListShown);

    // An item without a path entry closes the window and asks for nothing.
    const HWND second = CDlgDownloadAttachFile::OpenDialog()->m_hWnd;
    DownloadSpecialInfo("未登记", kSpecialInfoSection, 0);
    EXPECT_FALSE(IsWindow(second));
    // TearDown does not destroy this popup browser, so the test does it itself.
    browser->DestroyWindow();
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr);
}

TEST_F(HtmlInfoDialogTest, AClickedLinkOfThePageIsRunAndNotFollowed) {
    // The click goes through the browser control this time instead of the Click helper, which
    // covers the way from a link in a page to the dialog's message.
    const CString page = WriteFacePage("links.htm", "<html><body><a href='x&工具条&30009'>历史回忆</a></body></html>");
    MakeDialog("links.htm");
    ASSERT_TRUE(dialog_->IsLoaded());
    // Refused by the dialog, so the click reports no navigation.
    EXPECT_FALSE(dialog_->GetHtmlView()->GetBrowser()->ClickLink(0));
    EXPECT_EQ(mainFrame_->commands, std::vector<WPARAM>{30009});
    EXPECT_EQ(dialog_->GetHtmlView()->GetLocationURL(), page);
}

TEST_F(HtmlInfoDialogTest, WithoutTheMainFrameAsMainWindowLinksAreTakenAndDoNothing) {
    MakeDialog("missing.htm");
    app_->m_pMainWnd = main_;
    // The same short link gave 0 while the main frame was the main window. Here it is taken, so
    // the page does not follow it either.
    EXPECT_EQ(Click("x&a"), 1);
    EXPECT_EQ(Click("x&a&urlie&www.example.com"), 1);
    EXPECT_TRUE(frame_->handed.empty());
}

TEST_F(HtmlInfoDialogTest, KeysInThePageReachTheActivePageViewOnce) {
    MakeDialog("missing.htm");
    CWnd* pageView = CWnd::FromHandle(MakeChild(frame_->m_hWnd, 7, {0, 0, 50, 50}));
    // A plain child window stands in for the page's view, so that the message log shows which keys
    // arrive there.
    frame_->activePageView = pageView;
    for (const WPARAM key : {WPARAM{VK_F5}, WPARAM{VK_DOWN}}) {
        ClearLog();
        MSG msg{};
        msg.hwnd = dialog_->GetHtmlView()->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // Offers the key to each window from the page view up to the main frame. The view must get
        // it exactly once, although more than one window on that way sees the message.
        CWnd::WalkPreTranslateTree(mainFrame_->m_hWnd, &msg);
        EXPECT_EQ(Messages(pageView->m_hWnd, {WM_KEYDOWN}), std::vector<UINT>{WM_KEYDOWN}) << key;
    }
}

TEST_F(HtmlInfoDialogTest, TheStatusBarsHypertextAreaShowsItsPageInAWebPage) {
    const CString page = WriteFacePage("msg42.htm", "<html><body>公告</body></html>");
    // Both options have to be stored before the main frame is made, as its status bar takes the
    // hypertext area and its page from them.
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览", "60", GetOptionsFilePath());
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览_URL", "msg%msgid%.htm", GetOptionsFilePath());
    MakeMainFrame();
    auto* status = dynamic_cast<CDlgToolBarStatus*>(mainFrame_->GetBarTable().Find(CMainFrame::kStatusBarId));
    ASSERT_NE(status, nullptr);
    auto* area = dynamic_cast<CMainFrmTopTitle*>(status->GetHypertextArea());
    ASSERT_NE(area, nullptr);
    auto* dialog = dynamic_cast<CHtmlInfoDlg*>(area->GetWebPage());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetUrl(), GetFaceFolder(1) + "msg%msgid%.htm");

    // Until now the address has kept its %msgid%. Showing status 42 fills it in, so msg%msgid%.htm
    // leads to msg42.htm.
    status->ShowStatusInfo(42);
    EXPECT_EQ(dialog->GetHtmlView()->GetLocationURL(), page);
    EXPECT_TRUE(dialog->IsLoaded());
    // The page is wider than the bar by a vertical scroll bar and starts 4 pixels above it, so a
    // scroll bar at its right edge falls outside the bar.
    CRect expected = ClientOf(status);
    expected.right += GetSystemMetrics(SM_CXVSCROLL);
    expected.top -= 4;
    EXPECT_EQ(PlaceIn(dialog, area), expected) << "over the whole status bar";
}

}  // namespace
}  // namespace infotest
