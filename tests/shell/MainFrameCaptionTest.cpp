/*
 * Checks the main window's caption and what replaces it when the window is maximised: a menu bar
 * that shows titles, carries title buttons and moves the window. The tests start the application,
 * prepare pictures, settings or pages, send mouse input or window commands, and then read window
 * styles, recorded drawing or screen pixels. Further tests cover how a page's caption is put
 * together and how a chosen folder's path ends. The chart flags and the loaded caption pictures
 * are shared by the process, so the fixture resets the pictures before a test and restores the
 * flags after it.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ChartFlagBits.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/afx/FolderDialogApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/CMainFrame.h"
#include "shell/MainFrameCaptionApi.h"
#include "shell/PageFrameApi.h"
#include "shell/TitleButton.h"
#include "shell/TitleButtonGroup.h"
#include "tests/shell/PageFrameFixture.h"
#include "tests/support/ui/SolidImages.h"
#include "widgets/SkinImageApi.h"

namespace shelltest {
namespace {

class MainFrameCaptionTest : public ShellAppTest {
protected:
    void SetUp() override {
        ShellAppTest::SetUp();
        // Caption pictures stay loaded between uses. Without this, a test could paint with
        // pictures whose files belonged to the test before.
        ResetCaptionPictures();
        // A copy of both flag words, since SetFullScreen changes the application's own ones in
        // place.
        savedFlags_ = GetPublicData()->ChartFlags();
    }
    void TearDown() override {
        GetPublicData()->ChartFlags() = savedFlags_;
        ShellAppTest::TearDown();
    }
    static void SetFullScreen(bool on) {
        // A reference, so the assignment below writes straight into the shared flags. The other
        // bits of the word stay as they are.
        std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
        flags = on ? flags | chartflag::kFullScreen : flags & ~chartflag::kFullScreen;
    }

    std::array<std::uint32_t, 2> savedFlags_{};

    CMainFrame* Main() const { return static_cast<CMainFrame*>(app_.m_pMainWnd); }
    // WS_CAPTION is two style bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps
    // a window that has just a border from counting as captioned.
    bool HasCaption() const { return (Main()->GetStyle() & WS_CAPTION) == WS_CAPTION; }

    // A picture file of one colour.
    static void WritePicture(const CString& path, COLORREF colour) {
        // A failed ASSERT leaves this helper and not the test that called it, so the test runs on
        // and fails later as well.
        ASSERT_TRUE(testsupport::WriteSolidBitmap(path.str(), 8, 8, colour));
    }

    // The texts the menu bar paints.
    std::vector<std::string> MenuBarTexts() {
        std::vector<std::string> texts;
        // Paints into a recording device context, so the texts can be read as strings and do not
        // depend on fonts or pixels.
        const auto dc = PaintRecorded(Main()->GetMenuBar().m_hWnd);
        for (const plat::DrawRecord& record : dc->RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
        return texts;
    }

    // A page of ours, opened and made active, with a page view of that title.
    FixturePageFrame* OpenPage(LPCTSTR name, LPCTSTR viewTitle) {
        auto* page = new FixturePageFrame;
        page->m_entry.name = name;
        EXPECT_TRUE(page->Create(nullptr, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                                 Main()));
        auto* view = new RecordingPageView;
        view->title = viewTitle;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), page, 0xE901, nullptr));
        // The view is attached before the page is activated, so that whatever asks for the page's
        // title on activation finds it.
        page->pageView = view;
        page->MDIActivate();
        Pump();
        return page;
    }
};

bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool HasSubTitle(const std::vector<std::string>& texts) {
    // The page's part of the title is recognised by its opening bracket, whatever the page is
    // called.
    return std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return text.starts_with("["); });
}

TEST_F(MainFrameCaptionTest, ASetTextOtherThanTheCreationOneLeavesTheCaptionAlone) {
    ASSERT_TRUE(Start());
    Main()->SetWindowText("别的标题");
    CString title;
    Main()->GetWindowText(title);
    EXPECT_EQ(title, "岚穗行情软件");
}

TEST_F(MainFrameCaptionTest, MaximisingDropsTheCaptionAndRestoringBringsItBackExceptInFullScreen) {
    for (const BOOL fullScreen : {FALSE, TRUE}) {
        SCOPED_TRACE(fullScreen);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Main()->IsZoomed());
        ASSERT_FALSE(HasCaption());
        // Set while the window is still maximised, because the flag is consulted during the
        // restore that follows.
        SetFullScreen(fullScreen);
        Main()->ShowWindow(SW_RESTORE);
        EXPECT_EQ(HasCaption(), !fullScreen);
        Main()->ShowWindow(SW_MAXIMIZE);
        EXPECT_FALSE(HasCaption());
        // Cleared before the window is destroyed, so that the next pass starts without it.
        SetFullScreen(false);
        Main()->DestroyWindow();
    }
}

TEST_F(MainFrameCaptionTest, TheMenuBarShowsTheClientTitleAndThePageOnlyOverTheCaptionPictures) {
    struct Case {
        const char* name;
        bool mid;
        bool caption;
        bool mainText;
        bool subTitle;
    };
    // The titles appear in the second case alone: the middle and side pictures are there and no
    // caption picture is. The set of files grows from case to case, so a file left by an earlier
    // pass is one the later case wants anyway.
    for (const Case& c : {Case{"background only", false, false, false, false}, Case{"frame", true, false, true, true},
                          Case{"caption picture", true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        app_.WriteProfileString("CLIENT_TITLE", "POSTFIX_TITLE", "测试终端");
        const CString settings = GetAppPath(kPathSetting);
        // The folder has to exist before the picture can be written into it.
        CreateFolderPath(GetFaceFolder(kBarSkinFace) + "images\\", TRUE);
        WritePicture(GetSkinImagePath("menu_back.bmp", kBarSkinFace), RGB(0, 128, 0));
        if (c.mid) {
            WritePicture(settings + "title_Mid.bmp", RGB(0, 0, 200));
            WritePicture(settings + "title_LeftRight.bmp", RGB(200, 0, 0));
        }
        if (c.caption) WritePicture(settings + "title_Caption.bmp", RGB(200, 200, 0));
        // The main window was started before these files existed, so the pictures have to be
        // looked up afresh.
        ResetCaptionPictures();
        OpenPage("测试页", "");
        const std::vector<std::string> texts = MenuBarTexts();
        EXPECT_EQ(HasText(texts, "测试终端"), c.mainText);
        EXPECT_EQ(HasSubTitle(texts), c.subTitle);
        Main()->DestroyWindow();
    }
}

TEST_F(MainFrameCaptionTest, WithoutSkinPicturesTheMenuBarKeepsTheMenuFace) {
    ASSERT_TRUE(Start());
    Pump();
    CExtMenuControlBar& bar = Main()->GetMenuBar();
    CRect client;
    bar.GetClientRect(&client);
    // Sampled 3 pixels from the right edge at half height, clear of the menu texts at the left.
    EXPECT_EQ(ScreenPixel(bar.m_hWnd, CPoint(client.right - 3, client.Height() / 2)), ::GetSysColor(COLOR_MENU));
}

TEST_F(MainFrameCaptionTest, TheMenuBarDragsARestoredWindowAndADoubleClickMaximisesIt) {
    ASSERT_TRUE(Start());
    Main()->ShowWindow(SW_RESTORE);
    Main()->MoveWindow(100, 100, 600, 400);
    CExtMenuControlBar& bar = Main()->GetMenuBar();
    CRect free = bar.GetTitleButtonArea();
    ASSERT_FALSE(free.IsRectEmpty());
    const CPoint at = free.CenterPoint();
    // The window stands at 100, 100, so a drag by 30, 20 must leave its corner at 130, 120.
    Drag(bar.m_hWnd, at, at + CSize(30, 20));
    CRect window;
    Main()->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(130, 120));
    // The same point still fits after the move, because it is given in the bar's own client
    // coordinates.
    DoubleClick(bar.m_hWnd, at);
    EXPECT_TRUE(Main()->IsZoomed());
}

// The buttons of section "Top" stand at the right end of the menu bar's
// free part: a click runs the button's command for the main window, the
// pointer shows its hover picture until it leaves the bar, and a double
// click on it is no caption double click.
TEST_F(MainFrameCaptionTest, TheMenuBarCarriesTheTopTitleButtonsAndRunsTheirCommands) {
    CreateFolderPath(GetTitlePictureFolder(), TRUE);
    WritePicture(GetTitlePictureFolder() + "about.bmp", RGB(200, 0, 0));
    // The hover picture is named after the normal one with a second ".bmp" added.
    WritePicture(GetTitlePictureFolder() + "about.bmp.bmp", RGB(250, 250, 0));
    // Written before Start, since the buttons are read when the bar is made. 57664 is
    // ID_APP_ABOUT, the command the click has to run.
    ASSERT_TRUE(plat::ReplaceFileContents(GetTitleButtonFile().str(), "[Top]\na=about.bmp,0,57664,,,关于\n"));
    ASSERT_TRUE(Start());
    Main()->ShowWindow(SW_RESTORE);
    Pump();
    CExtMenuControlBar& bar = Main()->GetMenuBar();
    bar.UpdateWindow();
    const CRect free = bar.GetTitleButtonArea();
    ASSERT_GT(free.Width(), 8);
    // The picture is 8 pixels wide and stands at the right end, so 4 pixels in from the edge falls
    // on its middle.
    const CPoint button(free.right - 4, free.top + free.Height() / 2);
    EXPECT_EQ(ScreenPixel(bar.m_hWnd, button), RGB(200, 0, 0));

    Move(bar.m_hWnd, button);
    // Painting is otherwise left to the message loop. Forcing it here makes the pixel read next
    // show the new state.
    bar.UpdateWindow();
    EXPECT_EQ(ScreenPixel(bar.m_hWnd, button), RGB(250, 250, 0)) << "under the pointer";
    bar.SendMessage(WM_MOUSELEAVE);
    bar.UpdateWindow();
    EXPECT_EQ(ScreenPixel(bar.m_hWnd, button), RGB(200, 0, 0)) << "the pointer left";

    // Forgets dialogs from starting up, so that the list holds what the click opened and nothing
    // else.
    dialogs_.clear();
    Click(bar.m_hWnd, button);
    EXPECT_EQ(dialogs_, std::vector<UINT>{26106});
    DoubleClick(bar.m_hWnd, button);
    // The window was restored above, and a double click beside the button would have maximised it.
    EXPECT_FALSE(Main()->IsZoomed());
}

TEST_F(MainFrameCaptionTest, ThePageCaptionIsNameAndTextAndAnEmptyTextShowsTheViewsTitleUnlessKept) {
    ASSERT_TRUE(Start());
    FixturePageFrame* page = OpenPage("自选股", "上证指数");
    ASSERT_EQ(GetActiveChildFrame(), page);
    // Reads the text anew at every call, because the frame's own text and the page caption can
    // differ, as the kept empty text below shows.
    const auto frameText = [page] {
        CString text;
        page->GetWindowText(text);
        return text;
    };
    UpdateMainFrameTitle("日线", FALSE);
    EXPECT_EQ(page->GetPageCaption(), "自选股-日线");
    EXPECT_EQ(frameText(), "自选股-日线") << "the frame's own caption and window-list entry";
    // An empty text with FALSE falls back on the title of the page's view; with TRUE, as further
    // down, it stays empty and the frame's text is left alone.
    UpdateMainFrameTitle("", FALSE);
    EXPECT_EQ(page->GetPageCaption(), "自选股-上证指数");
    UpdateMainFrameTitle("", TRUE);
    EXPECT_EQ(page->GetPageCaption(), "");
    EXPECT_EQ(frameText(), "自选股-上证指数") << "no caption keeps the last";
    // With no name the dash is dropped too, so the text stands by itself.
    page->m_entry.name.Empty();
    UpdateMainFrameTitle("日线", FALSE);
    EXPECT_EQ(page->GetPageCaption(), "日线");

    // A table without a title of its own (报表分析) is named alone, not
    // followed by a dash and the blanks of its title.
    FixturePageFrame* untitled = OpenPage("报表分析", " ");
    ASSERT_EQ(GetActiveChildFrame(), untitled);
    UpdateMainFrameTitle("", FALSE);
    EXPECT_EQ(untitled->GetPageCaption(), "");
}

// The chosen folder always comes back ending in one "\", also when its
// name ends in a character whose second byte is 0x5C (淺 is 9C 5C).
TEST_F(MainFrameCaptionTest, TheChosenFolderEndsInOneSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Z:\\tmp\\导出", "Z:\\tmp\\导出\\"},
        {"Z:\\tmp\\淺", "Z:\\tmp\\淺\\"},
        {"Z:\\", "Z:\\"},
    };
    for (const auto& [picked, expected] : cases) {
        // Answers the folder dialog in place of a user. The hook lasts for one pass of the loop,
        // so each path gets its own.
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            std::strcpy(static_cast<BROWSEINFO*>(request.record)->pszDisplayName, picked.c_str());
            return IDOK;
        });
        EXPECT_EQ(std::string(BrowseForFolder("请选择目录。", BIF_EDITBOX).GetString()), expected) << picked;
    }
}

}  // namespace
}  // namespace shelltest
