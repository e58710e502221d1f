/*
 * Checks the dialog bars around a page frame: the status bar with its hypertext area, the
 * right-hand bar with its view, the main command column and the page caption bar. Bars mostly come
 * from the shell's factory calls; the page then lays them out, and the tests compare rectangles in
 * the page's client coordinates, screen pixels or stored settings. Options and stored widths are
 * written before the bar that depends on them is made. The right bar learns its market from a view
 * defined here, whose static market type the tests set before telling the bar that the market
 * changed.
 */
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/win/PaintApi.h"
#include "shell/SettingsColourApi.h"
#include "platform/win/WinStyles.h"
#include "shell/CDlgToolBarMain.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/CPageCaptionBar.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/HypertextArea.h"
#include "shell/RightBarView.h"
#include "tests/shell/PageFrameFixture.h"
#include "widgets/CDialogBarBase.h"

// The right-hand bar's view, as the layers above the shell make it.
class CViewRight : public CView, public RightBarView {
    DECLARE_DYNCREATE(CViewRight)
public:
    // Static because the bar makes the view itself: a test can set the market without holding the
    // view, even before one exists.
    static WORD s_marketType;
    void OnDraw(CDC*) override {}
    WORD GetCurrentMarketType() override { return s_marketType; }
    void OnPageStock(BOOL, int, WORD) override {}
    BOOL RunViewCommand(UINT) override { return TRUE; }
    void LinkOwnerView(CWnd*) override {}
};
WORD CViewRight::s_marketType = 0;
IMPLEMENT_DYNCREATE(CViewRight, CView)
REGISTER_CLASS_ROLE(CViewRight, ClassRole::kRightView);

namespace shelltest {
namespace {

constexpr char kOptions[] = "选项";

class FrameBarsTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        // The value is shared by the whole process, so a market set by an earlier test would
        // otherwise choose the width in the next one.
        CViewRight::s_marketType = 0;
    }

    static void SetOption(LPCTSTR key, LPCTSTR value) { IniWriteString(kOptions, key, value, GetOptionsFilePath()); }

    // A window's rectangle in the page's client coordinates.
    CRect InPage(CWnd* wnd) const {
        // GetWindowRect answers in screen coordinates; converting the whole rectangle lets a bar
        // be compared directly with the page's client rectangle, wherever the page stands on the
        // screen.
        CRect rect;
        wnd->GetWindowRect(&rect);
        page_->ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(FrameBarsTest, AHypertextHeightOf60MakesAnEightyPixelStatusBarWithTheLineBelowTheArea) {
    // The stored 60 is the height of the area alone. The 20-pixel status line is added to it,
    // which gives the 80 checked below.
    SetOption("是否使用超文本状态条_资讯浏览", "60");
    CWnd* slot = nullptr;
    ASSERT_TRUE(CreateFrameStatusBar(page_, &slot));
    page_->RecalcLayout();
    auto* bar = dynamic_cast<CDlgToolBarStatus*>(page_->bars.Find(CDlgToolBarBase::kStatusBarId));
    ASSERT_TRUE(bar && slot);
    EXPECT_EQ(bar->GetDlgCtrlID(), -1);
    CRect client;
    page_->GetClientRect(&client);
    EXPECT_EQ(InPage(bar), CRect(0, client.bottom - 80, client.right, client.bottom));
    // The line reaches 3 pixels past the bar's client area above and below;
    // the area is what the bar's top border leaves above it.
    CRect barClient;
    bar->GetClientRect(&barClient);
    const CRect area = InPage(bar->GetHypertextArea());
    const CRect line = InPage(slot);
    // The 3 pixels at each end make the line overlap the area above it and run over the page's
    // bottom edge.
    EXPECT_EQ(line, CRect(0, area.bottom - 3, barClient.right, client.bottom + 3));
    EXPECT_EQ(area.Height(), barClient.Height() - 20);
    EXPECT_EQ(slot, bar->GetStatusWindow());
    // The bar keeps the address of the caller's slot and clears it when its window goes, so the
    // variable passed in has to live as long as the bar.
    bar->DestroyWindow();
    EXPECT_EQ(slot, nullptr);
}

TEST_F(FrameBarsTest, TheHypertextAreaAtLineHeightAndWithoutTheOptionTheBarIsTwentyPixels) {
    // Two ways to a bar of 20 pixels: with "60" the area exists but the _MAX option of 0 keeps it
    // at line height, with "0" no area is made at all.
    for (LPCTSTR height : {"60", "0"}) {
        SCOPED_TRACE(height);
        SetOption("是否使用超文本状态条_资讯浏览", height);
        SetOption("是否使用超文本状态条_资讯浏览_MAX", "0");
        CWnd* slot = nullptr;
        ASSERT_TRUE(CreateFrameStatusBar(page_, &slot));
        auto* bar = dynamic_cast<CDlgToolBarStatus*>(page_->bars.Find(CDlgToolBarBase::kStatusBarId));
        EXPECT_EQ(bar->m_sizeDefault.cy, 20);
        EXPECT_EQ(bar->GetHypertextArea() != nullptr, height[0] != '0');
        bar->DestroyWindow();
    }
}

TEST_F(FrameBarsTest, TheStatusAddressReplacesEveryMessageIdAndAPlainAddressShowsAsItIs) {
    struct Case {
        LPCTSTR address;
        const char* shown;
    };
    for (const Case& c : {Case{"http://i.example/%msgid%/a?m=%msgid%", "http://i.example/42/a?m=42"},
                          Case{"http://i.example/news", "http://i.example/news"}}) {
        SetOption("是否使用超文本状态条_资讯浏览", "40");
        SetOption("是否使用超文本状态条_资讯浏览_URL", c.address);
        auto* bar = dynamic_cast<CDlgToolBarStatus*>(CreateFrameDialogBar(page_->bars, page_, 4100));
        ASSERT_TRUE(bar);
        // The area is made by hand here, because this bar comes from the general factory and not
        // from CreateFrameStatusBar.
        ASSERT_TRUE(bar->CreateHypertextArea(2));
        auto* area = dynamic_cast<CMainFrmTopTitle*>(bar->GetHypertextArea());
        ASSERT_TRUE(area);
        EXPECT_EQ(area->GetAddress(), c.address);
        // GetAddress above still holds the placeholders; the id is filled in when the information
        // is shown, so both %msgid% in the first case become 42.
        bar->ShowStatusInfo(42);
        EXPECT_EQ(area->GetSiteText(), c.shown);
        bar->DestroyWindow();
    }
}

TEST_F(FrameBarsTest, TheRightBarTakesTheStoredWidthOfAMarketClassAndGivesANewClassTheCurrentOne) {
    // Without a profile of the application's own, the program's.
    const CString profile = CDlgToolBarRight::WidthTableFile();
    EXPECT_EQ(profile, GetAppPath(kPathSetting) + "JolenStar.ini");
    const std::int32_t stored[2] = {300, 200};
    // The key is the market class in decimal: 4096 is 0x1000, the class of market 0x1101. The
    // first of the two stored numbers is the width.
    WriteIniStruct("右小图宽度", "4096", stored, sizeof stored, profile);
    auto* bar = dynamic_cast<CDlgToolBarRight*>(CreateFrameDialogBar(page_->bars, page_, 4096));
    ASSERT_TRUE(bar && bar->GetView());
    page_->RecalcLayout();
    EXPECT_EQ(InPage(bar).Width(), CDlgToolBarRight::kWidth);
    CViewRight::s_marketType = 0x1101;
    bar->OnMarketChanged(0);
    EXPECT_EQ(InPage(bar).Width(), 300);
    // Class 0x2000 has no stored width, so it takes over the 300 in use. 0x2105 below belongs to
    // the same class and gets the same answer.
    CViewRight::s_marketType = 0x2001;
    bar->OnMarketChanged(0);
    EXPECT_EQ(InPage(bar).Width(), 300);
    EXPECT_EQ(bar->GetWidthFor(0x2105).cx, 300);
    // Destroying the bar writes the table back, so the file may be read only after this. The new
    // class is then found under 8192, which is 0x2000.
    bar->DestroyWindow();
    std::int32_t saved[2] = {};
    ReadIniStruct("右小图宽度", "8192", saved, sizeof saved, profile);
    EXPECT_EQ(saved[0], 300);
}

// The bar grows by what its view lacks for the tables, and keeps that
// width for the market class; nothing lacking changes nothing.
TEST_F(FrameBarsTest, TheRightBarWidensByWhatItsViewLacks) {
    auto* bar = dynamic_cast<CDlgToolBarRight*>(CreateFrameDialogBar(page_->bars, page_, 4096));
    ASSERT_TRUE(bar && bar->GetView());
    page_->RecalcLayout();
    for (const int lacking : {0, -30}) {
        bar->Widen(lacking);
        EXPECT_EQ(InPage(bar).Width(), CDlgToolBarRight::kWidth) << lacking;
    }
    bar->Widen(40);
    EXPECT_EQ(InPage(bar).Width(), CDlgToolBarRight::kWidth + 40);
    // The market type is still 0 here, so the widened value is kept under class 0.
    EXPECT_EQ(bar->GetWidthFor(0).cx, CDlgToolBarRight::kWidth + 40);
    bar->DestroyWindow();
}

// The right bar's border beside the chart is painted in the background
// colour: nothing of the page shown before shows through it.
TEST_F(FrameBarsTest, TheRightBarPaintsItsBorderInTheBackgroundColour) {
    // A colour the bar is not expected to use: wherever it still shows inside the bar, the bar
    // left a pixel unpainted.
    constexpr COLORREF kShownBefore = RGB(255, 0, 255);
    {
        CRect all;
        page_->GetClientRect(&all);
        CClientDC before(page_);
        before.FillSolidRect(&all, kShownBefore);
    }
    auto* bar = dynamic_cast<CDlgToolBarRight*>(CreateFrameDialogBar(page_->bars, page_, 4096));
    ASSERT_TRUE(bar && bar->GetView());
    page_->RecalcLayout();
    // RDW_FRAME includes the border outside the client area, and RDW_UPDATENOW paints before the
    // call returns, so the pixels can be read at once.
    bar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CRect window = InPage(bar);
    CRect client;
    bar->GetClientRect(&client);
    bar->ClientToScreen(&client);
    page_->ScreenToClient(&client);
    // Without a border the loop below would run zero times and prove nothing.
    ASSERT_GT(client.left, window.left) << "a border beside the chart";
    ASSERT_EQ(ScreenPixel(page_->m_hWnd, {window.left - 1, window.top}), kShownBefore) << "the page beside the bar";
    for (int x = window.left; x < client.left; ++x) {
        // Every seventh row is enough to sample the border from top to bottom.
        for (int y = window.top; y < window.bottom; y += 7) {
            ASSERT_EQ(ScreenPixel(page_->m_hWnd, {x, y}), SettingsColour(kBackgroundColourItem)) << x << "," << y;
        }
    }
    bar->DestroyWindow();
}

TEST_F(FrameBarsTest, TheMainBarIsAThirtyPixelColumnOfTheElevenMainCommandsMadeOnceWhileItsWindowLasts) {
    auto* bar = dynamic_cast<CDlgToolBarMain*>(CreateFrameDialogBar(page_->bars, page_, 4098));
    ASSERT_TRUE(bar);
    // Asking again for the same id while the window lives returns the bar already in the table.
    EXPECT_EQ(CreateFrameDialogBar(page_->bars, page_, 4098), bar);
    page_->RecalcLayout();
    CRect client;
    page_->GetClientRect(&client);
    EXPECT_EQ(InPage(bar), CRect(0, 0, 30, client.bottom));
    EXPECT_EQ(bar->GetStrip().GetButtonCount(), 11);
    EXPECT_EQ(bar->GetStrip().m_commands.front(), 29878u);
    EXPECT_EQ(bar->GetStrip().GetDlgCtrlID(), 28598);
    // A bar whose window went is made again.
    const HWND first = bar->m_hWnd;
    bar->DestroyWindow();
    CDlgToolBarBase* again = CreateFrameDialogBar(page_->bars, page_, 4098);
    ASSERT_TRUE(again);
    EXPECT_NE(again->m_hWnd, first);
    EXPECT_EQ(page_->bars.Find(4098), again);
}

TEST_F(FrameBarsTest, ADoubleClickOnThePageCaptionBarMakesThePageFillTheWorkspace) {
    auto* caption = new CPageCaptionBar;
    // The bar then deletes itself together with its window, which is why nothing here deletes it.
    caption->m_bAutoDelete = TRUE;
    ASSERT_TRUE(caption->Create(page_, CPageCaptionBar::kTemplate, WS_CHILD | WS_VISIBLE | CPageCaptionBar::kStyle,
                                CPageCaptionBar::kTemplate));
    page_->RecalcLayout();
    Pump();
    DoubleClick(caption->m_hWnd, {20, 5});
    EXPECT_EQ(page_->workspaceFills, 1);
}

}  // namespace
}  // namespace shelltest
