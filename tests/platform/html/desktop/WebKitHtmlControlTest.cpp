/*
 * Runs the WebKit HTML control against a live X display and checks both sides of it: the events
 * that reach the recording host and what the view and its DOM report. Pages come from files,
 * strings and registered resources and load asynchronously, so the tests wait for a log line, a
 * title or a text before they check state. Pointer and keyboard input is sent with xdotool. Where
 * the host must see messages before the view does, the test runs its own message loop through
 * PumpUntil instead of WaitUntil.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "platform/gtk/GtkBackend.h"
#include "platform/html/HtmlDom.h"
#include "platform/html/HtmlResources.h"
#include "platform/html/webkit/WebKitHtmlControl.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/InputRouter.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"
#include "tests/support/ui/WaitUntil.h"

namespace htmldesktoptest {
namespace {

constexpr LPCSTR kFrameClass = "WebKitTestFrame";
// The program folder's page with one link, and the page it links to.
const std::string kFirstPage = "C:\\JolenStar\\信息\\首页.htm";
const std::string kSecondPage = "C:\\JolenStar\\信息\\第二页.htm";

// A WebKit view in a window of ours on the test's X display, showing a
// GBK page of the program folder with one link.
class WebKitHtmlControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Keeps GTK from starting its accessibility bridge; it has to be in the environment before
        // SetUp connects to GTK.
        setenv("NO_AT_BRIDGE", "1", 1);
        // The static makes the registration happen once per process: a repeated run of the suite
        // would otherwise register the same class name again and fail.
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
        // Has to come before HtmlControl::Create below, which makes its view with whatever factory
        // is installed at that moment.
        ASSERT_TRUE(plat::WebKitHtmlControl::InstallForDesktop());
        frame_ = CreateWindowEx(0, kFrameClass, "html", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480, HWND(),
                                HMENU(), HINSTANCE{}, nullptr);
        ASSERT_TRUE(frame_);
        view_ = plat::HtmlControl::Create(frame_, {0, 0, 600, 400}, 10163, events_);
        ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\信息\\"));
        // With no body margin and a block link 100 pixels high, view points in the top 100 rows
        // hit the link, such as the (40, 40) used by the pointer test.
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\信息\\首页.htm",
                                              "<html><head><title>首页</title></head><body style=\"margin:0\">"
                                              "<a href=\"第二页.htm\" style=\"display:block;height:100px\">下一页</a>"
                                              "<p>今日要闻</p></body></html>"));
        ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\信息\\第二页.htm", "<title>第二页</title><p>二</p>"));
    }

    void TearDown() override {
        // The view goes first, while the frame that holds its window still exists.
        view_.reset();
        if (frame_) DestroyWindow(frame_);
        // The factory outlives the fixture, so it is taken out here, or later tests in the process
        // would still get WebKit views.
        plat::HtmlControl::InstallFactory({});
    }

    // Where a point of the view lies on the X screen.
    POINT ScreenPoint(POINT client) const {
        // Converts in place; `client` is a copy, so the caller's point is unchanged.
        ClientToScreen(view_->Window(), &client);
        return client;
    }

    // Runs the thread's messages through `filter`, as a host's
    // pre-translation, until done() holds or ten seconds pass.
    static bool PumpUntil(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter) {
        // 2000 rounds of 5 ms make the ten seconds; time spent handling messages comes on top.
        for (int round = 0; round < 2000; ++round) {
            MSG msg;
            // Empties the queue before done() is asked, so the condition sees the effect of the
            // messages that were already waiting.
            while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
                // An empty filter lets everything through. A filter gets the message by reference,
                // so one that changes it and returns false sends the changed message on to the
                // view.
                if (filter && filter(msg)) continue;
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Shows the page with the link and waits until the host has heard of
    // both its end and its title, which arrive in either order.
    void LoadFirstPage() {
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
        ASSERT_TRUE(view_->Navigate(kFirstPage.c_str()));
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return events_.Has("complete " + kFirstPage) && events_.Has("title 首页"); }, "the first page"))
            << events_.Joined();
    }

    // The host's first event naming `url`; empty before there is one.
    std::string FirstEventAbout(const std::string& url) const {
        for (const auto& line : events_.log) {
            if (line.find(url) != std::string::npos) return line;
        }
        return {};
    }

    // Goes through the shell and waits for xdotool to exit; a missing tool or a bad argument fails
    // the calling test. The return says only that the input was sent, so callers wait for its
    // effect afterwards.
    static void Xdo(const std::string& args) { ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args; }

    HWND frame_;
    htmltest::RecordingHtmlEvents events_;
    // Declared after events_, to which it reports, so it is destroyed before it.
    std::unique_ptr<plat::HtmlControl> view_;
};

TEST_F(WebKitHtmlControlTest, ALocalGbkPageLoadsAndALinkClickAsksTheHostFirst) {
    ASSERT_NO_FATAL_FAILURE(LoadFirstPage());
    EXPECT_EQ(view_->Title().str(), "首页");
    EXPECT_TRUE(view_->FindText("要闻"));
    const auto links = view_->Links();
    ASSERT_EQ(links.size(), 1u);
    // The link list gives the href as the page wrote it, while the events below name the resolved
    // path.
    EXPECT_EQ(links[0].href.str(), "第二页.htm");

    // Drops the first page's events, so that whatever is found next belongs to the click.
    events_.log.clear();
    ASSERT_TRUE(view_->ClickLink(0));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + kSecondPage); }, "the linked page"));
    // The earliest line that names the second page must be the question to the host; a "navigated"
    // or "complete" line in front of it would mean that the page moved before it asked.
    EXPECT_EQ(FirstEventAbout(kSecondPage), "before " + kSecondPage) << events_.Joined();
    EXPECT_TRUE(view_->CanGoBack());
}

TEST_F(WebKitHtmlControlTest, AClickTheHostCancelsKeepsThePage) {
    ASSERT_NO_FATAL_FAILURE(LoadFirstPage());
    events_.log.clear();
    // Part of the second page's path but not of the first's, so only the link's navigation is
    // cancelled.
    events_.refuse = "第二页";
    ASSERT_TRUE(view_->ClickLink(0));
    // Waits for any line about the second page, not just the expected one, so that a wrong first
    // event shows up in the comparison below instead of as a timeout.
    ASSERT_TRUE(
        testsupport::WaitUntil([&] { return !FirstEventAbout(kSecondPage).empty(); }, "the host's question"));
    EXPECT_EQ(FirstEventAbout(kSecondPage), "before " + kSecondPage) << events_.Joined();
    EXPECT_TRUE(view_->FindText("要闻")) << "still the first page";
    EXPECT_EQ(view_->Url().str(), kFirstPage);
}

TEST_F(WebKitHtmlControlTest, FilesOutsideTheProgramFolderAndOtherSchemesAreRefused) {
    const struct {
        const char* url;
        const char* code;
    } cases[] = {{"Z:\\etc\\hostname", "800C000E"}, {"ftp://host/x", "800C000D"}};
    for (const auto& c : cases) {
        events_.log.clear();
        // These are refused at once: Navigate returns false and the error is in the log with no
        // waiting.
        EXPECT_FALSE(view_->Navigate(c.url)) << c.url;
        EXPECT_TRUE(events_.Has(std::string("error ") + c.url + " " + c.code)) << events_.Joined();
    }
}

TEST_F(WebKitHtmlControlTest, AMissingFileShowsTheErrorPageUnlessTheHostCancels) {
    const std::string missing = "C:\\JolenStar\\信息\\没有.htm";
    events_.cancelErrors = true;
    // Navigate accepts the address of a missing file; the failure arrives later as an event,
    // unlike the refusals of the test above.
    ASSERT_TRUE(view_->Navigate(missing.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("error " + missing + " 800C0006"); }, "the error"))
        << events_.Joined();
    events_.cancelErrors = false;
    ASSERT_TRUE(view_->Navigate(missing.c_str()));
    // The log still holds the error line of the first attempt, so waiting for that line would
    // prove nothing; the title of the error page can only come from the second.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "无法显示网页"; }, "the error page"))
        << events_.Joined();
    // The view keeps the address that was asked for while it shows the error page.
    EXPECT_EQ(view_->Url().str(), missing);
}

TEST_F(WebKitHtmlControlTest, BuiltInPagesAndFilesOfAnyNameShowAsHtml) {
    plat::HtmlResources::Register(10045,
                                  "<title>添加账户</title><p>账户</p><a href=\"C:\\JolenStar\\Notice.cfg\">n</a>");
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\Notice.cfg", "<title>公告</title><p>最新公告</p>"));
    ASSERT_TRUE(view_->LoadFromResource(10045));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "添加账户"; }, "the built-in page"))
        << events_.Joined();
    EXPECT_EQ(view_->Url().str(), "res://JolenStar.exe/10045");
    // The file has no HTML extension; its title can be read only if the contents are parsed as a
    // page and not shown as plain text.
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\Notice.cfg"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "公告"; }, "the notice"))
        << events_.Joined();
    EXPECT_TRUE(view_->FindText("最新公告"));
}

TEST_F(WebKitHtmlControlTest, HistoryStatesAndTheLinkUnderThePointerReachTheHost) {
    const std::string first = "C:\\JolenStar\\信息\\首页.htm";
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    ASSERT_TRUE(view_->Navigate(first.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + first); }, "the first page"));
    // The link fills the top of the page.
    const POINT link = ScreenPoint({40, 40});
    // Moves without clicking, because the status text must come from hovering alone. The pointer
    // stays there, and the click below lands on the same link.
    Xdo("mousemove " + std::to_string(link.x) + " " + std::to_string(link.y));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return events_.Has("status " + second); }, "the status text"))
        << events_.Joined();
    Xdo("click 1");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + second); }, "the linked page"))
        << events_.Joined();
    EXPECT_TRUE(events_.Has("before " + second));
    EXPECT_TRUE(events_.Has("back on"));
    ASSERT_TRUE(view_->GoBack());
    // After one step back the view stands on the first of two pages: there is a page ahead and
    // none behind.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return events_.Has("forward on") && events_.Has("back off"); },
                                       "the states after going back"))
        << events_.Joined();
}

TEST_F(WebKitHtmlControlTest, ALinkToAnotherWindowOpensInTheViewTheHostGives) {
    ASSERT_TRUE(
        plat::ReplaceFileContents("C:\\JolenStar\\信息\\blank.htm", "<a href=\"第二页.htm\" target=_blank>新窗口</a>"));
    htmltest::RecordingHtmlEvents otherEvents;
    // A strip 40 pixels high below the first view, which ends at row 400. It has its own recorder,
    // so the events of the two views stay apart, and it is declared after that recorder so that it
    // is destroyed first.
    auto other = plat::HtmlControl::Create(frame_, {0, 400, 600, 440}, 2, otherEvents);
    // This is what the recorder returns from NewWindow, and so where the page with target=_blank
    // is to open.
    events_.newWindowView = other.get();
    const std::string page = "C:\\JolenStar\\信息\\blank.htm";
    ASSERT_TRUE(view_->Navigate(page.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + page); }, "the page"));
    ASSERT_TRUE(view_->ClickLink(0));
    const std::string second = "C:\\JolenStar\\信息\\第二页.htm";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return other->Title().str() == "第二页"; }, "the other view"))
        << events_.Joined() << otherEvents.Joined();
    EXPECT_TRUE(events_.Has("new window " + second));
    // The view with the link stays on its own page.
    EXPECT_EQ(view_->Url().str(), page);
}

TEST_F(WebKitHtmlControlTest, ElementsSelectionAndEditingCommandsWorkOnThePage) {
    view_->LoadHtml(
        "<html><head><style>BODY { font-size: 12pt }</style></head>"
        "<body><p class=x>今日要闻一则</p><img src=\"a.gif\"></body></html>");
    // A page loaded from a string completes under the address about:blank.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete about:blank"); }, "the page"));
    plat::HtmlDom& dom = view_->Dom();
    const auto paragraphs = dom.ElementsByTagName("p");
    ASSERT_EQ(paragraphs.size(), 1u);
    const auto p = paragraphs[0];
    EXPECT_EQ(dom.TagName(p).str(), "P");
    // Attributes are asked for by script name here, "className", while AttributeNames below lists
    // the markup name, "class". An attribute that is not set gives no value, as "align" shows.
    EXPECT_EQ(dom.Attribute(p, "className").value_or("none").str(), "x");
    EXPECT_FALSE(dom.Attribute(p, "align").has_value());
    EXPECT_EQ(dom.TagName(dom.NextElement(p)).str(), "IMG");
    EXPECT_TRUE(dom.SetStyleProperty(p, "margin-top", "1px"));
    EXPECT_EQ(dom.StyleProperty(p, "margin-top").str(), "1px");
    // The source has only a class; "style" is there because SetStyleProperty wrote the margin into
    // the element.
    EXPECT_EQ(dom.AttributeNames(p), (std::vector<CString>{"class", "style"}));
    EXPECT_FALSE(view_->Busy());
    EXPECT_EQ(dom.RuleSelectors(0), std::vector<CString>{"BODY"});
    EXPECT_TRUE(dom.AddRule(0, "TABLE", "border-collapse: collapse"));
    // The BODY rule of the page's style sheet plus the TABLE rule just added.
    EXPECT_EQ(dom.RuleSelectors(0).size(), 2u);
    EXPECT_TRUE(dom.InsertAdjacentHtml(p, plat::HtmlAdjacent::AfterEnd, "<hr>"));
    // The new element sits between the paragraph and the image, so the paragraph's next element
    // changes from IMG to HR.
    EXPECT_EQ(dom.TagName(dom.NextElement(p)).str(), "HR");

    view_->SetEditable(true);
    // The commands below work on the selection, so the text has to be selected first; the element
    // of the selection is the paragraph around it.
    ASSERT_TRUE(view_->SelectText("要闻"));
    const plat::HtmlSelection selection = dom.Selection();
    EXPECT_EQ(selection.kind, plat::HtmlSelectionKind::Text);
    EXPECT_EQ(selection.element, p);
    EXPECT_EQ(selection.text.str(), "要闻");
    EXPECT_TRUE(view_->ExecCommand("Bold", ""));
    EXPECT_TRUE(view_->QueryCommandState("Bold"));
    EXPECT_TRUE(view_->ExecCommand("FontSize", "7"));
    EXPECT_EQ(view_->QueryCommandValue("FontSize").str(), "7");
    // The size command wraps just the two selected characters, which shows that it left the rest
    // of the paragraph alone.
    EXPECT_NE(dom.InnerHtml(p).str().find("<font size=\"7\">要闻</font>"), std::string::npos) << dom.InnerHtml(p).str();
    ASSERT_TRUE(dom.SelectElement(dom.ElementsByTagName("img")[0]));
    EXPECT_EQ(dom.Selection().kind, plat::HtmlSelectionKind::Element);
    // True puts the caret at the end of the paragraph: the pasted markup is later found right
    // behind its last characters.
    ASSERT_TRUE(dom.PlaceCaret(p, true));
    EXPECT_EQ(dom.Selection().kind, plat::HtmlSelectionKind::Caret);
    EXPECT_TRUE(dom.PasteHtml("<i>新</i>"));
    EXPECT_NE(dom.InnerHtml(p).str().find("一则<i>新</i>"), std::string::npos) << dom.InnerHtml(p).str();

    // A new page: the earlier ids name nothing.
    view_->LoadHtml("<p>x</p>");
    // The log already has a "complete about:blank" line from the first page, so the wait looks at
    // the text instead.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Text().str() == "x"; }, "the next page"));
    EXPECT_EQ(dom.TagName(p).str(), "");
}

// The program's pages write colours as "RGB(r,g,b)" attributes; they show
// as those colours, not as the dark reds of legacy colour strings.
TEST_F(WebKitHtmlControlTest, RgbColourAttributesShowAsTheirColours) {
    // The values are unquoted but hold no spaces, so the parser takes each as one attribute. The
    // paragraph after the closing tag still ends up in the one body element.
    view_->LoadHtml("<BODY text=RGB(255,255,0) bgColor=RGB(0,0,0) ></body><P>正文<font color=RGB(0,128,0)>绿</font>");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete about:blank"); }, "the page"));
    plat::HtmlDom& dom = view_->Dom();
    const auto body = dom.ElementsByTagName("body");
    ASSERT_EQ(body.size(), 1u);
    // The page sets no style for this, so the value read is the colour the attribute resulted in.
    EXPECT_EQ(dom.StyleProperty(body[0], "color").str(), "rgb(255, 255, 0)");
    EXPECT_EQ(dom.StyleProperty(body[0], "background-color").str(), "rgb(0, 0, 0)");
    const auto font = dom.ElementsByTagName("font");
    ASSERT_EQ(font.size(), 1u);
    EXPECT_EQ(dom.StyleProperty(font[0], "color").str(), "rgb(0, 128, 0)");
}

TEST_F(WebKitHtmlControlTest, PageArchivesOpenAndPagesAreSavedAndPrinted) {
    // The body is GB2312 text in quoted-printable form: the title's four bytes D0 D0 C7 E9 must
    // come out as the two characters awaited below, so both the transfer encoding and the charset
    // have to be undone.
    ASSERT_TRUE(plat::ReplaceFileContents(
        "C:\\JolenStar\\信息\\1.mht",
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n--b\r\n"
        "Content-Type: text/html; charset=\"gb2312\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<title>=D0=D0=C7=E9</title><p>=C4=DA=C8=DD</p>\r\n--b--\r\n"));
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\1.mht"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return view_->Title().str() == "行情"; }, "the archive's page"))
        << events_.Joined();
    EXPECT_TRUE(view_->FindText("内容"));

    ASSERT_TRUE(view_->SaveAs("C:\\JolenStar\\saved.htm"));
    // A file that cannot be read becomes an empty string, which fails the searches below instead
    // of stopping the test here.
    const std::string saved = plat::ReadFileContents("C:\\JolenStar\\saved.htm").value_or("");
    EXPECT_NE(saved.find("charset=gbk"), std::string::npos) << saved;
    EXPECT_NE(saved.find("内容"), std::string::npos) << saved;

    EXPECT_FALSE(view_->Print(""));
    ASSERT_TRUE(view_->Print("C:\\JolenStar\\page.pdf"));
    // rfind with position 0 tries only the start of the text, so this asks whether the file begins
    // with the PDF signature.
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\page.pdf").value_or("").rfind("%PDF", 0), 0u);
}

// What the test's host does with a message before the view gets it:
// true eats it.
using HostFilter = std::function<bool(MSG&)>;

TEST_F(WebKitHtmlControlTest, KeysAndTheRightButtonPassTheHostBeforeThePage) {
    // The title is the page's way of answering: typing in the first field copies its value there,
    // focus on the second field writes "g" and the context menu handler writes "menu".
    ASSERT_TRUE(
        plat::ReplaceFileContents("C:\\JolenStar\\信息\\keys.htm",
                                  "<body style=\"margin:0\" oncontextmenu=\"document.title='menu'; return false\">"
                                  "<input id=f style=\"width:300px;height:40px\" oninput=\"document.title=this.value\">"
                                  "<input id=g onfocus=\"document.title='g'\"></body>"));
    const std::string page = "C:\\JolenStar\\信息\\keys.htm";
    ASSERT_TRUE(view_->Navigate(page.c_str()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return events_.Has("complete " + page); }, "the page"));
    const POINT field = ScreenPoint({20, 20});
    Xdo("mousemove " + std::to_string(field.x) + " " + std::to_string(field.y) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == view_->Window(); }, {})) << "a click gives the view the focus";

    // The host eats the character b, as a host that sends characters
    // elsewhere does.
    const HostFilter eatB = [](MSG& msg) { return msg.message == WM_CHAR && msg.wParam == 'b'; };
    Xdo("type abc");
    // The b is dropped before it is dispatched, so only a and c reach the field.
    EXPECT_TRUE(PumpUntil([&] { return view_->Title().str() == "ac"; }, eatB)) << view_->Title().str();
    EXPECT_TRUE(view_->FocusInTextInput());
    // Text handed in without key strokes goes into the same focused field, behind the "ac" already
    // there.
    plat::InputRouter::Text("行情");
    EXPECT_TRUE(PumpUntil([&] { return view_->Title().str() == "ac行情"; }, {})) << view_->Title().str();

    // The host turns an arrow into Tab.
    const HostFilter arrowToTab = [](MSG& msg) {
        // Returning false after the change lets the message go on, now as Tab, which moves the
        // focus to the second field and sets the title to "g".
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RIGHT) msg.wParam = VK_TAB;
        return false;
    };
    Xdo("key Right");
    EXPECT_TRUE(PumpUntil([&] { return view_->Title().str() == "g"; }, arrowToTab)) << view_->Title().str();

    events_.allowMenus = false;
    Xdo("click 3");
    // The host is asked even when it will say no; its question is the newest line in the log. The
    // log cannot be empty here, since the page's own events are in it.
    EXPECT_TRUE(PumpUntil([&] { return events_.log.back().rfind("menu ", 0) == 0; }, {}));
    events_.allowMenus = true;
    // The pointer has not moved since the first click. With menus allowed, the click goes on to
    // the page's handler.
    Xdo("click 3");
    EXPECT_TRUE(PumpUntil([&] { return view_->Title().str() == "menu"; }, {})) << view_->Title().str();
}

}  // namespace
}  // namespace htmldesktoptest
