/*
 * Fetches lists from a local web server through CQorReplaceText and checks the returned text, the
 * target file, the progress notices, the message boxes and the run log. A fetch either delivers
 * the whole body or returns an empty string, and a failed one leaves no partial list in the file.
 * The remaining tests cover the text helpers: saving a text, cutting sections out of a template
 * file, splitting and replacing. The files lie in the setting folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "info/CQorReplaceText.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/UiTest.h"

namespace infotest {
namespace {

constexpr char kReportList[] = "WJ,BT,BBRQ,CC\r\n101,\"研究，报告\",2024-03-15,澄岭\r\n";

// A missing file reads as <missing>, so it cannot be mistaken for an empty one.
std::string ReadBack(const CString& path) { return plat::ReadFileContents(path.GetString()).value_or("<missing>"); }

CString RunLogText() { return CString(ReadBack(GetAppPath(kPathSetting) + "runlog.dat")); }

class ReplaceTextTest : public testsupport::UiTest {
protected:
    // The fetch's result, with the message boxes it showed noted.
    CString Fetch(const CString& url, const CString& file = CString(), BOOL withText = TRUE, HWND progress = HWND()) {
        // Message boxes are answered with IDOK and their texts added to boxes_, which collects
        // them over all fetches of a test. Without an answer a box would wait for a user.
        plat::ModalHook::Scope answers([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text);
            return IDOK;
        });
        return CQorReplaceText::GetFromWeb(url, file, TRUE, progress, withText);
    }

    CString SettingFile(const char* name) const { return GetAppPath(kPathSetting) + name; }

    testsupport::HttpTestServer server_;
    std::vector<CString> boxes_;
};

TEST_F(ReplaceTextTest, AListIsFetchedWholeIntoTheFileWithItsProgressAndAskedForAsAnyClient) {
    server_.Answer("/YCPJ/list.aspx", testsupport::HttpAnswer::Plain(200, kReportList));
    // The progress notices: received and total lengths.
    std::vector<std::pair<LONG, LONG>> notices;
    const HWND window = MakeTopLevel();
    Handle(window, g_msgProgressNotice, [&notices](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        notices.emplace_back(static_cast<LONG>(wParam), static_cast<LONG>(lParam));
        return 0;
    });
    const CString file = SettingFile("list.txt");
    // The file starts with other content, so the check below also shows that the new list replaces
    // it and is not appended.
    ASSERT_TRUE(plat::ReplaceFileContents(file.GetString(), "an older list"));

    EXPECT_EQ(Fetch(server_.Url("/YCPJ/list.aspx?codes=600000").c_str(), file, TRUE, window), CString(kReportList));
    EXPECT_EQ(ReadBack(file), kReportList);
    ASSERT_FALSE(notices.empty());
    // The array's size includes the closing zero, which is not part of the body.
    const LONG total = static_cast<LONG>(sizeof kReportList - 1);
    // The last notice has to report the whole length as received, while the total is the same in
    // each notice.
    EXPECT_EQ(notices.back().first, total);
    for (const auto& [received, told] : notices) EXPECT_EQ(told, total);
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/YCPJ/list.aspx?codes=600000");
    EXPECT_EQ(server_.Requests()[0].Header("Accept"), "*/*   User-Agent:HttpClient");

    EXPECT_EQ(Fetch(("URL: " + server_.Url("/YCPJ/list.aspx")).c_str(), CString(), FALSE), CString("1"))
        << "a URL: prefix and its blank are dropped; without the text the answer is 1";
    EXPECT_TRUE(boxes_.empty());
}

// A refused answer must be recognised before the target file is touched, since the file has to
// keep its old content.
TEST_F(ReplaceTextTest, RedirectsRefusalsErrorPagesAndUnstatedLengthsGiveNothingAndLeaveTheFile) {
    struct Case {
        const char* path;
        testsupport::HttpAnswer answer;
    };
    testsupport::HttpAnswer chunked = testsupport::HttpAnswer::Plain(200, kReportList);
    // A chunked answer states no total length, and a fetch without a known length gives nothing,
    // although the status is 200 and the body is complete.
    chunked.chunked = true;
    const std::vector<Case> cases = {
        {"/moved", testsupport::HttpAnswer::Redirect(301, "/list")},
        {"/found", testsupport::HttpAnswer::Redirect(302, "/list")},
        {"/other", testsupport::HttpAnswer::Redirect(303, "/list")},
        {"/refused", testsupport::HttpAnswer::Plain(401, "who are you")},
        {"/missing", testsupport::HttpAnswer::Plain(404, "<html>not found</html>")},
        {"/broken", testsupport::HttpAnswer::Plain(500, "<html>server error</html>")},
        {"/chunked", chunked},
    };
    // The redirects' target really exists, so following one would return the list. It would also
    // show in the request count: three followed redirects make 10 requests instead of 7.
    server_.Answer("/list", testsupport::HttpAnswer::Plain(200, kReportList));
    const CString file = SettingFile("kept.txt");
    ASSERT_TRUE(plat::ReplaceFileContents(file.GetString(), "kept"));
    for (const Case& one : cases) {
        server_.Answer(one.path, one.answer);
        EXPECT_EQ(Fetch(server_.Url(one.path).c_str(), file), CString()) << one.path;
        EXPECT_EQ(ReadBack(file), "kept") << one.path;
    }
    EXPECT_TRUE(boxes_.empty()) << "none of these says anything";
    EXPECT_EQ(server_.Requests().size(), cases.size()) << "no redirect is followed";
}

TEST_F(ReplaceTextTest, AMalformedAddressOrAnUnwritableFileSaysSoAndABrokenTransferIsLogged) {
    EXPECT_EQ(Fetch("http"), CString());
    EXPECT_EQ(Fetch("ftp://127.0.0.1/list"), CString());
    EXPECT_EQ(Fetch("http://"), CString());
    server_.Answer("/list", testsupport::HttpAnswer::Plain(200, kReportList));
    EXPECT_EQ(Fetch(server_.Url("/list").c_str(), SettingFile("no such folder\\list.txt")), CString());
    // The boxes come in the order of the four calls: an address too short to have a scheme part, a
    // foreign scheme, an address without a host, and a file in a folder that does not exist.
    EXPECT_EQ(boxes_, (std::vector<CString>{"URL格式错误！", "URL出错!", "URL出错!", "无法创建文件,文件是否打开?"}));

    testsupport::HttpAnswer cut = testsupport::HttpAnswer::Plain(200, kReportList);
    // The server stops after 10 bytes, short of the full body, so the transfer breaks off in the
    // middle.
    cut.cutAfter = 10;
    server_.Answer("/cut", cut);
    const CString file = SettingFile("cut.txt");
    EXPECT_EQ(Fetch(server_.Url("/cut").c_str(), file), CString());
    EXPECT_FALSE(plat::PathExists(file.GetString())) << "a broken body is not kept as the list";
    EXPECT_GE(RunLogText().Find("CQorReplaceText::GetFromWeb other Exception: "), 0);
    // The log text is fixed down to the source name and the number 438; a change to either in the
    // logging call needs a change here.
    EXPECT_GE(RunLogText().Find("文件：QorReplaceText 行：438"), 0);
}

// The result is 1 for a saved text and 0 for a failure. A second save replaces the first, and a
// missing folder is not created.
TEST_F(ReplaceTextTest, ATextIsSavedWholeOrNotAtAll) {
    const CString file = SettingFile("page.html");
    EXPECT_EQ(SaveTextToFile("<html>一</html>", file), 1);
    EXPECT_EQ(SaveTextToFile("<html>二</html>", file), 1);
    EXPECT_EQ(ReadBack(file), "<html>二</html>");
    EXPECT_EQ(SaveTextToFile("x", SettingFile("no such folder\\page.html")), 0);
}

// A section is the text between its tag and the next [END], with inner line breaks kept and the
// text between sections ignored. An unknown tag, a missing [END] and a missing file all give an
// empty string.
TEST_F(ReplaceTextTest, TemplateSectionsEndAtTheFirstEndAfterTheirTag) {
    ASSERT_TRUE(plat::ReplaceFileContents(
        (GetAppPath(kPathSetting) + CQorReplaceText::kTemplateFile).GetString(),
        "[TABLE_TR]<tr>\r\n@@@CODE@@@</tr>[END]\r\n[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]\r\n"
        "[HTML_BODY]<html>@@@TITLE@@@"));
    EXPECT_EQ(CQorReplaceText::GetTemplateSection("[TABLE_TR]"), CString("<tr>\r\n@@@CODE@@@</tr>"));
    EXPECT_EQ(CQorReplaceText::GetTemplateSection("[TABLE_CODETD]"),
              CString("<td class=@@@CLASS@@@>@@@CODE@@@</td>"));
    EXPECT_EQ(CQorReplaceText::GetTemplateSection("[HTML_BODY]"), CString()) << "no [END] after the tag";
    EXPECT_EQ(CQorReplaceText::GetTemplateSection("[BODY_TABLE]"), CString());
    EXPECT_EQ(CQorReplaceText::GetTemplateSection("[TABLE_TR]", SettingFile("missing.dat")), CString());
}

// An empty piece is kept at the start and in the middle but dropped at the end: "a,,b," gives "a",
// "" and "b", so 3. A text without the separator gives no items at all, not itself as the only
// one.
TEST_F(ReplaceTextTest, SplittingAndReplacingFollowTheirRules) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<CString> items;
    };
    const std::vector<Case> cases = {
        {"a,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {"ab", ",", {}},
        {",", ",", {}},
        {"a", "ab", {}},
        {"一\r\n二\r\n", "\r\n", {"一", "二"}},
    };
    for (const Case& one : cases) {
        // The list starts with an old item, which has to be gone even when the split finds
        // nothing.
        std::vector<CString> items{"old"};
        EXPECT_EQ(CQorReplaceText::SplitString(one.text, one.separator, items), static_cast<int>(one.items.size()))
            << one.text;
        EXPECT_EQ(items, one.items) << one.text;
    }
    EXPECT_EQ(CQorReplaceText::ReplaceText("@@@CODE@@@|@@@CODE@@@", "@@@CODE@@@", "股"), CString("股|股"));
    // An empty search text matches nothing and leaves the text as it is.
    EXPECT_EQ(CQorReplaceText::ReplaceText("x", "", "y"), CString("x"));
    EXPECT_EQ(CQorReplaceText::ReplaceText("", "x", "y"), CString());
}

}  // namespace
}  // namespace infotest
