#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gtk/GtkBackend.h"
#include "platform/html/WebKitHtmlControl.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"
#include "tests/support/ui/WaitUntil.h"

namespace htmldesktoptest {
namespace {

constexpr LPCSTR kFrameClass = "WebKitTestFrame";

// A WebKit view in a window of ours on the test's X display, showing a
// GBK page of the program folder with one link.
class WebKitHtmlControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("NO_AT_BRIDGE", "1", 1);
        static const bool registered = [] {
            WNDCLASS cls{};
            cls.lpfnWndProc = DefWindowProc;
            cls.lpszClassName = kFrameClass;
            return RegisterClass(&cls) != 0;
        }();
        ASSERT_TRUE(registered);
    }

    void SetUp() override {
        plat::Clock::InstallReal();
        const auto backend = plat::GtkBackend::Connect();
        ASSERT_TRUE(backend) << "no X display";
        plat::Backend::Install(backend);
        ASSERT_TRUE(plat::WebKitHtmlControl::InstallForDesktop());
        frame_ = CreateWindowEx(0, kFrameClass, "html", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480,
                                      HWND(), HMENU(), HINSTANCE{}, nullptr);
        ASSERT_TRUE(frame_);
        view_ = plat::HtmlControl::Create(frame_, {0, 0, 600, 400}, 10163, events_);
        ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\信息\\"));
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\信息\\首页.htm",
                                              "<html><head><title>首页</title></head><body><p>今日要闻</p>"
                                              "<a href=\"第二页.htm\">下一页</a></body></html>"));
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\信息\\第二页.htm", "<title>第二页</title><p>二</p>"));
    }

    void TearDown() override {
        view_.reset();
        if (frame_) DestroyWindow(frame_);
        plat::HtmlControl::InstallFactory({});
    }

    HWND frame_;
    htmltest::RecordingHtmlEvents events_;
    std::unique_ptr<plat::HtmlControl> view_;
};

TEST_F(WebKitHtmlControlTest, ALocalGbkPageLoadsAndALinkClickAsksTheHostFirst) {
    const std::string first = "C:\\JolenStar\\信息\\首页.htm";
    ASSERT_TRUE(view_->Navigate(first.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + first); }, "the first page"))
        << events_.Joined();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "首页"; }, "the title", 3000))
        << events_.Joined();
    EXPECT_TRUE(view_->FindText("要闻"));
    const auto links = view_->Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].href.str(), "第二页.htm");

    events_.log.clear();
    ASSERT_TRUE(view_->ClickLink(0));
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + second); }, "the linked page"));
    EXPECT_EQ(events_.log.front(), "before " + second);
    EXPECT_TRUE(view_->CanGoBack());
}

TEST_F(WebKitHtmlControlTest, AClickTheHostCancelsKeepsThePage) {
    const std::string first = "C:\\JolenStar\\信息\\首页.htm";
    ASSERT_TRUE(view_->Navigate(first.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("title 首页"); }, "the first page"));
    events_.log.clear();
    events_.refuse = "第二页";
    ASSERT_TRUE(view_->ClickLink(0));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !events_.log.empty(); }, "the host's question"));
    EXPECT_EQ(events_.log.front(), "before C:\\JolenStar\\信息\\第二页.htm");
    EXPECT_TRUE(view_->FindText("要闻")) << "still the first page";
    EXPECT_EQ(view_->Url().str(), first);
}

TEST_F(WebKitHtmlControlTest, FilesOutsideTheProgramFolderAndOtherSchemesAreRefused) {
    for (const char* url : {"Z:\\etc\\hostname", "ftp://host/x"}) {
        events_.log.clear();
        EXPECT_FALSE(view_->Navigate(url)) << url;
        EXPECT_TRUE(events_.Has(std::string("error ") + url)) << url;
    }
}

}  // namespace
}  // namespace htmldesktoptest
