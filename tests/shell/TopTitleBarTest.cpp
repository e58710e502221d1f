/*
 * Checks the main frame's top title bar: loading its button groups from a text file, laying them
 * out, painting them, following the pointer and running what a click asks for. The pictures are
 * solid colours, so one pixel tells which of them was painted. A test writes the button file first
 * and then calls MakeBar, which creates, lays out and paints the bar; after that it reads button
 * rectangles, screen pixels and the recorded page and desktop calls.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/base/CRect.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/HtmlLinkRecord.h"
#include "messages/RegisteredMessages.h"
#include "tests/shell/PageFrameFixture.h"
#include "tests/support/ui/SolidImages.h"

namespace shelltest {
namespace {

constexpr COLORREF kTitleRed = RGB(200, 0, 0);
constexpr COLORREF kTitleBlue = RGB(0, 0, 200);
constexpr COLORREF kTitleGreen = RGB(0, 160, 0);
constexpr COLORREF kTitleHover = RGB(250, 250, 0);

// A solid picture of the size in the title pictures' folder.
void WriteTitlePicture(const char* name, int width, int height, COLORREF colour) {
    CreateFolderPath(GetTitlePictureFolder(), TRUE);
    ASSERT_TRUE(testsupport::WriteSolidBitmap((GetTitlePictureFolder() + name).GetString(), width, height, colour));
}

void WriteTitleButtons(const std::string& text) {
    ASSERT_TRUE(plat::ReplaceFileContents(GetTitleButtonFile().GetString(), text));
}

class TopTitleBarTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        desktop_ = std::make_shared<plat::HeadlessDesktop>();
        // Links opened by a button are recorded by this desktop, so no browser starts during the
        // tests.
        plat::Desktop::Install(desktop_);
        WriteTitlePicture("left.bmp", 30, 20, kTitleRed);
        // A hover picture is found by adding .bmp to the picture's full name, here left.bmp.bmp.
        // The other pictures have none.
        WriteTitlePicture("left.bmp.bmp", 30, 20, kTitleHover);
        WriteTitlePicture("mid", 10, 10, kTitleGreen);
        WriteTitlePicture("right.bmp", 16, 24, kTitleBlue);
    }
    void TearDown() override {
        // The bar is a child of the main frame, so it goes before the base class tears the frame
        // down.
        bar_.reset();
        PageFrameTest::TearDown();
    }
    void MakeBar() {
        bar_ = std::make_unique<CMainFrmTopTitle>(CMainFrmTopTitle::kTitleBarMode);
        ASSERT_TRUE(bar_->Create(main_, CMainFrmTopTitle::kTemplate, WS_CHILD | WS_VISIBLE | 0x2830,
                                 CMainFrmTopTitle::kTemplate));
        // The layout gives the bar its final size, so the client rectangle is read after it.
        // UpdateWindow then paints at once, so pixels can be checked without running the message
        // loop.
        main_->RecalcLayout();
        bar_->GetClientRect(&client_);
        bar_->UpdateWindow();
    }
    static const TitleButton& ButtonOf(TitleButtonGroup& group, std::size_t i) { return *group.Buttons().at(i); }

    std::shared_ptr<plat::HeadlessDesktop> desktop_;
    std::unique_ptr<CMainFrmTopTitle> bar_;
    CRect client_;
};

TEST_F(TopTitleBarTest, ButtonsComeFromTheirSectionsWithTheirPicturesAndTexts) {
    WriteTitleButtons(
        "[Left]\n"
        "a=left.bmp,0,7,text one,text two,the tip,text four\n"
        "b=missing.bmp,0,8\n"
        "c=left.bmp,0\n"
        "d=mid,2,9\n"
        "[Right]\n"
        "r=right.bmp,0,30022,,,切换\n");
    TitleButtonGroup group;
    group.LoadButtonGroup("Left");
    ASSERT_EQ(group.Buttons().size(), 2u) << "a missing picture and a line of two fields are left out";
    const TitleButton& first = ButtonOf(group, 0);
    EXPECT_EQ(first.command, 7);
    EXPECT_EQ(first.text1, "text one");
    EXPECT_EQ(first.text2, "text two");
    EXPECT_EQ(first.tip, "the tip");
    EXPECT_EQ(first.text4, "text four");
    EXPECT_NE(first.hoverPicture.m_hObject, nullptr);
    const TitleButton& second = ButtonOf(group, 1);
    EXPECT_EQ(second.flags, TitleButton::kPopupMenu);
    EXPECT_EQ(second.PictureSize(), CSize(10, 10)) << "a name without extension is the file of exactly that name";
    EXPECT_EQ(second.hoverPicture.m_hObject, nullptr);
    // The group's size is that of the larger picture, 30 by 20, although the one loaded last is 10
    // by 10.
    EXPECT_EQ(group.ButtonSize(), CSize(30, 20));

    TitleButtonGroup right;
    right.LoadButtonGroup("Right");
    ASSERT_EQ(right.Buttons().size(), 1u);
    // Empty fields keep their place, so the text after two empty ones is still the third, the tip.
    EXPECT_EQ(ButtonOf(right, 0).tip, "切换");

    // Without the file a group loads as empty, and the caller gets no failure to handle.
    ASSERT_TRUE(DeleteFile(GetTitleButtonFile()));
    TitleButtonGroup none;
    none.LoadButtonGroup("Left");
    EXPECT_TRUE(none.Buttons().empty());
}

// A button's picture is a file of the pictures' folder: one named by a
// path, even to a picture that is there, is left out with its button.
TEST_F(TopTitleBarTest, AButtonWhosePictureIsNamedByAPathIsLeftOut) {
    ASSERT_TRUE(testsupport::WriteSolidBitmap((GetAppFolder() + "outside.bmp").GetString(), 8, 8, kTitleRed));
    // Both kinds of separator are tried, and line c shows that loading carries on after a refused
    // button.
    WriteTitleButtons("[Left]\na=..\\..\\..\\outside.bmp,0,1\nb=../../../outside.bmp,0,2\nc=left.bmp,0,3\n");
    TitleButtonGroup group;
    group.LoadButtonGroup("Left");
    ASSERT_EQ(group.Buttons().size(), 1u);
    EXPECT_EQ(ButtonOf(group, 0).command, 3);
}

TEST_F(TopTitleBarTest, TheGroupsAreLaidOutLeftMiddleAndRight) {
    WriteTitleButtons(
        "[Left]\na=left.bmp,0,1\nb=left.bmp,0,2\n"
        "[Middle]\nm=mid,0,3\n"
        "[Right]\nr=right.bmp,0,4\ns=right.bmp,0,5\n");
    MakeBar();
    const int right = client_.right;
    const int h = client_.Height();
    EXPECT_EQ(ButtonOf(bar_->LeftGroup(), 0).rect, CRect(0, (h - 20) / 2, 30, (h - 20) / 2 + 20))
        << "centred in the bar's height";
    // The first button ends at 30 and one pixel is left free, so the second starts at 31 and ends
    // at 61.
    EXPECT_EQ(ButtonOf(bar_->LeftGroup(), 1).rect.left, 31) << "a pixel apart";
    const CRect middle = ButtonOf(bar_->MiddleGroup(), 0).rect;
    // The middle group begins at 61, directly at that end with no free pixel. Its picture is 10
    // high beside buttons of 20, so it sits (20 - 10) / 2 = 5 lower.
    EXPECT_EQ(middle, CRect(61, (h - 20) / 2 + 5, 71, (h - 20) / 2 + 15)) << "after the left buttons, centred on them";
    // The right group is placed from the bar's right edge inwards: the last button takes the 16
    // pixels up to the edge, and the one before it ends a pixel earlier, at right - 17.
    EXPECT_EQ(ButtonOf(bar_->RightGroup(), 1).rect, CRect(right - 16, (h - 24) / 2, right, (h - 24) / 2 + 24));
    EXPECT_EQ(ButtonOf(bar_->RightGroup(), 0).rect.right, right - 17);
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {5, h / 2}), kTitleRed);
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {right - 5, h / 2}), kTitleBlue);
}

// The border strip under the client area is the bar's: it takes the face,
// never what was on the screen there before.
TEST_F(TopTitleBarTest, TheBorderStripUnderTheBarTakesTheFace) {
    MakeBar();
    CRect window;
    bar_->GetWindowRect(&window);
    ASSERT_GT(window.Height(), client_.Height()) << "a border below";
    // A rectangle's bottom lies just outside it, so client_.bottom is the first pixel row of the
    // border.
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {client_.Width() / 2, client_.bottom}), ::GetSysColor(COLOR_3DFACE));
}

TEST_F(TopTitleBarTest, WithoutLeftButtonsTheMiddleGroupStartsAtTheLeftEdgeWithNoHeight) {
    WriteTitleButtons("[Middle]\nm=mid,0,3\n");
    MakeBar();
    // The middle group takes its height from the left buttons. Without them it is 0 high but still
    // spans the bar, and its button is placed all the same.
    EXPECT_EQ(bar_->MiddleGroup().Area(), CRect(0, 0, client_.right, 0));
    EXPECT_EQ(ButtonOf(bar_->MiddleGroup(), 0).rect.left, 0);
}

TEST_F(TopTitleBarTest, TheButtonUnderThePointerShowsItsHoverPictureUntilThePointerLeaves) {
    WriteTitleButtons("[Left]\na=left.bmp,0,1\nb=mid,0,2\n");
    MakeBar();
    const int top = (client_.Height() - 20) / 2;
    Move(bar_->m_hWnd, {5, top + 2});
    bar_->UpdateWindow();
    EXPECT_NE(ButtonOf(bar_->LeftGroup(), 0).flags & TitleButton::kPointerOver, 0);
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {5, top + 2}), kTitleHover);
    // The second button starts at 31, so x = 32 is inside it and the first has to drop its hover
    // state.
    Move(bar_->m_hWnd, {32, top + 2});
    bar_->UpdateWindow();
    EXPECT_EQ(ButtonOf(bar_->LeftGroup(), 0).flags & TitleButton::kPointerOver, 0);
    // This is the button's corner pixel, which the frame covers and which shows the picture's own
    // green again once the pointer has left.
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {31, top}), RGB(255, 0, 0)) << "no hover picture: a red frame";
    bar_->SendMessage(WM_MOUSELEAVE);
    bar_->UpdateWindow();
    EXPECT_EQ(ButtonOf(bar_->LeftGroup(), 1).flags & TitleButton::kPointerOver, 0);
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {31, top}), kTitleGreen);
}

TEST_F(TopTitleBarTest, ButtonsRunTheirCommandsAndLinks) {
    WriteTitleButtons(
        "[Left]\n"
        "dead=left.bmp,128,0,100,http://info.example/a\n"
        "page=left.bmp,128,1,100,http://info.example/p?u=%username%\n"
        "stock=left.bmp,128,1,-104,600000.1101\n"
        "web=left.bmp,128,1,101,http://info.example/w\n");
    MakeBar();
    // The call log is shared and may already hold entries from creating the bar; the comparison
    // below is for the clicks alone.
    PageCalls().clear();
    // The four buttons are 30 wide and a pixel apart, so they start at 0, 31, 62 and 93, and each
    // click lands 5 pixels inside one.
    for (int x : {5, 36, 67, 98}) Click(bar_->m_hWnd, {x, client_.Height() / 2});
    // The first text selects the action: 100 and -104 lead to a call on the page, the latter with
    // its code and market split at the dot, while 101 hands the address to the desktop.
    EXPECT_EQ(PageCalls(), (std::vector<std::string>{"drag 4115 4115 http://info.example/p?u=",
                                                     "drag 4114 4114 600000,1101"}))
        << "a button of command 0 is never hit";
    EXPECT_EQ(desktop_->Calls(), (std::vector<std::string>{"OpenUri http://info.example/w"}));

    // A record whose action is not known and a null record are both answered with 0 and cause no
    // page call.
    const HtmlLinkRecord unknown{"7", "http://info.example/x"};
    EXPECT_EQ(bar_->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(&unknown)), 0);
    EXPECT_EQ(bar_->SendMessage(g_msgHtmlClickUrl, 0, 0), 0);
    EXPECT_EQ(PageCalls().size(), 2u);

    const HWND target = MakeTopLevel();
    TitleButton command;
    command.command = 30022;
    // A plain button needs neither group nor picture to run: its command is sent to the window as
    // WM_COMMAND.
    command.RunButtonAction(CWnd::FromHandle(target), 0, 0);
    ASSERT_EQ(Records(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Records(WM_COMMAND)[0].wParam, 30022u);
    // With the page group flag the same command is not sent, so the count below stays at the one
    // message from before.
    command.flags = TitleButton::kPageGroup;
    EXPECT_EQ(command.RunButtonAction(CWnd::FromHandle(target), 0, 0), 0);
    EXPECT_EQ(Records(WM_COMMAND).size(), 1u);
}

}  // namespace
}  // namespace shelltest
