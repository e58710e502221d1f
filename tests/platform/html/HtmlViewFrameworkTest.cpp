/*
 * Drives a CHtmlView through its life with a real parent window: creation, resizing, navigation
 * with a target and posted data, a refused navigation and a page from a registered resource. The
 * view's overrides write to a log, and the first test compares that log as a whole, so both the
 * events and their order count. The second test swaps the control factory for one that yields
 * nothing and checks that creation then fails cleanly. That factory is shared state, so it has to
 * be reset before the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CDocument.h"
#include "platform/base/CRect.h"
#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlResources.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"

namespace htmltest {
namespace {

// A page view that notes its events and refuses the URLs holding "stop".
class RecordingHtmlView : public CHtmlView {
public:
    void OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR target, const std::string& posted, LPCTSTR,
                           BOOL* cancel) override {
        // The target and the posted data are added only when present, so a plain navigation logs
        // "before C:\JolenStar\stop.htm" and one with both ends in " target frame post a=1".
        log.push_back("before " + std::string(url) + (*target ? std::string(" target ") + target : "") +
                      (posted.empty() ? "" : " post " + posted));
        *cancel = std::string(url).find("stop") != std::string::npos;
    }
    void OnDocumentComplete(LPCTSTR url) override { log.push_back("complete " + std::string(url)); }

    std::vector<std::string> log;
};

class HtmlViewFrameworkTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = CWnd::FromHandle(MakeTopLevel());
        plat::ReplaceFileContents("C:\\JolenStar\\page.htm", "<title>page</title><p>text</p>");
    }

    CWnd* parent_ = nullptr;
};

TEST_F(HtmlViewFrameworkTest, TheViewsControlFillsItAndTellsItsMembersWhatHappens) {
    auto* view = new RecordingHtmlView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), parent_, 5));
    // The new size differs from the one given to Create, so the check below holds only if the
    // control follows a later resize of the view.
    view->MoveWindow(CRect(0, 0, 240, 120), TRUE);
    CRect control;
    ::GetClientRect(view->GetBrowser()->Window(), &control);
    EXPECT_EQ(control.Size(), CSize(240, 120));
    view->Navigate("C:\\JolenStar\\page.htm", 0, "frame", nullptr, "a=1");
    // The URL contains "stop", so the override cancels it: the location stays at page.htm and no
    // "complete" line follows.
    view->Navigate("C:\\JolenStar\\stop.htm");
    EXPECT_EQ(view->GetLocationURL(), "C:\\JolenStar\\page.htm");
    EXPECT_EQ(view->log, (std::vector<std::string>{"before C:\\JolenStar\\page.htm target frame post a=1",
                                                   "complete C:\\JolenStar\\page.htm",
                                                   "before C:\\JolenStar\\stop.htm"}));
    plat::HtmlResources::Register(9001, "<p>built in</p>");
    EXPECT_TRUE(view->LoadFromResource(9001));
    EXPECT_EQ(view->GetLocationURL(), plat::HtmlResources::Url(9001));
}

TEST_F(HtmlViewFrameworkTest, AViewWhoseControlCannotBeMadeLeavesNoWindow) {
    plat::HtmlControl::InstallFactory([](HWND, const RECT&, UINT, plat::HtmlEvents&) {
        return std::unique_ptr<plat::HtmlControl>();
    });
    auto* view = new RecordingHtmlView;
    EXPECT_FALSE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), parent_, 5));
    // Takes the failing factory out again for later tests. The check before it is an EXPECT, so
    // this line runs even when that check fails.
    plat::HtmlControl::InstallFactory({});
    EXPECT_EQ(::GetWindow(parent_->m_hWnd, GW_CHILD), HWND());
}

}  // namespace
}  // namespace htmltest
