/*
 * Checks how lists of research reports become HTML pages, first on ReportListPage alone and then
 * through the report window. The page tests feed it comma-separated answers and compare the rows
 * byte for byte. The window tests let a worker fetch such an answer from a local HTTP server,
 * after which the window writes a page file, hands it to the page frame or announces it, and
 * closes. Rights, profile and dialogs are global, so the fixture sets them up and TearDown puts
 * them back. The last test takes the server address from a sample login.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/CUserRights.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "info/CDlgAutoInfoPrompt.h"
#include "info/CQorReplaceText.h"
#include "info/service/CQorStockYjbg.h"
#include "info/service/ReportListPage.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"
#include "sample/SampleNews.h"
#include "server/SampleQuoteServer.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/SmallOpenSample.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/quoteserver/RawFrameClient.h"
#include "tests/support/ui/WaitUntil.h"

namespace {

using ReportDialog = CQorStockYjbg;
using testsupport::WaitUntil;

// The order is that of the struct: body, table, row, title cell, text cell, link cell. The
// fixture's template file lists its sections in the same order.
ReportListPage::Templates ReportTemplates() {
    return {"<html>@@@TITLE@@@|@@@CODE@@@</html>",
            "<table>@@@CODE@@@</table>",
            "<tr>@@@CODE@@@</tr>",
            "<th>@@@CODE@@@</th>",
            "<td class=@@@CLASS@@@>@@@CODE@@@</td>",
            "<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>"};
}

// Builds the expected cell from an address and a text that are already encoded and escaped; it
// changes neither, so callers write the finished form. The line break after the cell is part of
// the output.
std::string ReportLink(const char* rowClass, const std::string& address, const std::string& text) {
    return std::string("<td class=") + rowClass + "><a href=\"" + address + "\">" + text + "</a></td>\r\n";
}

std::string ReportCell(const char* rowClass, const std::string& text) {
    return std::string("<td class=") + rowClass + ">" + text + "</td>\r\n";
}

std::string ReportIcon(const char* kind) {
    return std::string("<IMG boder:none border=0 height=16 width=16 src=\"images\\图标") + kind + ".bmp\">";
}

// A wrong outcome is reported but does not stop the test, so the rows are returned and compared in
// either case.
std::string BuiltRows(ReportListPage& page, const char* answer) {
    CString rows;
    EXPECT_EQ(page.BuildRows(answer, rows), ReportListPage::Outcome::Built);
    return rows.str();
}

// The column name lx is found despite its spaces and small letters, and XX, which is not known,
// gives no column. WJ and LX go into the links instead of columns of their own.
TEST(ReportListPageTest, RowsTakeQuotedTitlesEscapedTextsEncodedLinksAlternateClassesAndTypeIcons) {
    ReportListPage page(ReportTemplates(), "http://r/f?wj=[WJ]", "http://r/a?wj=[WZWJ]&lx=[LX]", false);
    const std::string rows = BuiltRows(page,
                                   "WJ,BT,WZWJ, lx ,BBRQ,CC,XX\r\n"
                                   "\"A 1\",\"研究<报告>，上\",att1,3,2024-03-15,甲&乙,skip\r\n"
                                   "B2,\"二\",,,2024-03-14,丙,skip\r\n"
                                   "C3,三,att3,9,2024-03-13,丁,skip\r\n");
    const std::string header = "<tr><th>标题</th>\r\n<th>附件</th>\r\n<th>日期</th>\r\n<th>出处</th>\r\n</tr>";
    // The file "A 1" becomes A%201, both in the address and after the marker, where type 3 follows
    // it. Type 3 takes the DOC icon; the 9 of the third report takes PDF.
    const std::string first = "<tr>" + ReportLink("lb5", "http://r/f?wj=A%201&KXINFOKXURL&A%201&3", "研究&lt;报告&gt;，上") +
                              ReportLink("lb5", "http://r/a?wj=att1&lx=3&KXINFOKXURL&A%201&3", ReportIcon("DOC")) +
                              ReportCell("lb5", "2024-03-15") + ReportCell("lb5", "甲&amp;乙") + "</tr>\r\n";
    // Without an attachment the cell stays plain and empty, and a missing type is written as 0 in
    // the link.
    const std::string second = "<tr>" + ReportLink("lb6", "http://r/f?wj=B2&KXINFOKXURL&B2&0", "二") + ReportCell("lb6", "") +
                               ReportCell("lb6", "2024-03-14") + ReportCell("lb6", "丙") + "</tr>\r\n";
    const std::string third = "<tr>" + ReportLink("lb5", "http://r/f?wj=C3&KXINFOKXURL&C3&9", "三") +
                              ReportLink("lb5", "http://r/a?wj=att3&lx=9&KXINFOKXURL&C3&9", ReportIcon("PDF")) +
                              ReportCell("lb5", "2024-03-13") + ReportCell("lb5", "丁") + "</tr>\r\n";
    EXPECT_EQ(rows, header + first + second + third);
    // The title row counts too: one and three reports make 4.
    EXPECT_EQ(page.RowCount(), 4);
    EXPECT_EQ(page.Page("<tr/>", "研报检索").str(), "<html>研报检索|<table><tr/></table></html>");
}

// With four columns, "D4,第一行" has two values and takes the next line to make four, keeping the
// line break in the title. "E5,x" joined with "a,b,c,d" would make five, so E5 is dropped and the
// next line stands alone. The last line has no file and so gets no title cell at all.
TEST(ReportListPageTest, ABrokenLineGoesOnInTheNextUnlessTheJoinIsTooLongAndAnExpressLinkNamesTypeZero) {
    ReportListPage page(ReportTemplates(), "http://r/f?wj=[WJ]", CString(), true);
    const std::string rows = BuiltRows(page,
                                   "WJ,BT,BBRQ,CC\r\n"
                                   "D4,第一行\r\n续,2024-01-02,戊\r\n"
                                   "E5,x\r\na,b,c,d\r\n"
                                   ",无文件,2024,己\r\n");
    // The classes go by rows written: the dropped E5 takes no turn, so the report after D4 is lb6
    // and the last one lb5 again.
    const std::string expected =
        "<tr><th>标题</th>\r\n<th>日期</th>\r\n<th>出处</th>\r\n</tr>" "<tr>" +
        ReportLink("lb5", "http://r/f?wj=D4&KXINFOKXURL&D4&0", "第一行\r\n续") + ReportCell("lb5", "2024-01-02") +
        ReportCell("lb5", "戊") + "</tr>\r\n<tr>" + ReportLink("lb6", "http://r/f?wj=a&KXINFOKXURL&a&0", "b") + ReportCell("lb6", "c") +
        ReportCell("lb6", "d") + "</tr>\r\n<tr>" + ReportCell("lb5", "2024") + ReportCell("lb5", "己") + "</tr>\r\n";
    EXPECT_EQ(rows, expected);
}

// A placeholder in the server's text is text: only the templates' own are
// filled.
TEST(ReportListPageTest, PlaceholdersInTheServersTextStayAsTheyAre) {
    ReportListPage page(ReportTemplates(), "http://r/f?wj=[WJ]", CString(), false);
    const std::string rows = BuiltRows(page,
                                   "WJ,BT,CC,ZZ\r\n"
                                   "F6,@@@HREFADDRESS@@@,@@@CLASS@@@,@@@TITLE@@@\r\n");
    const std::string expected = "<tr><th>标题</th>\r\n<th>出处</th>\r\n<th>作者</th>\r\n</tr><tr>" +
                                 ReportLink("lb5", "http://r/f?wj=F6&KXINFOKXURL&F6&0", "@@@HREFADDRESS@@@") +
                                 ReportCell("lb5", "@@@CLASS@@@") + ReportCell("lb5", "@@@TITLE@@@") + "</tr>\r\n";
    EXPECT_EQ(rows, expected);
    // Page fills the title and the rows into its own templates but must not search the inserted
    // rows, or the author @@@TITLE@@@ would turn into the page's title.
    EXPECT_EQ(page.Page(rows.c_str(), "研报检索").str(), "<html>研报检索|<table>" + expected + "</table></html>");
}

// A report line or two each: how quoted values, broken lines and GBK link
// parts come out, also with separators at the edges of eight-byte words.
TEST(ReportListPageTest, QuotedValuesBrokenLinesAndGbkLinkPartsTakeTheirRules) {
    const std::string titleCc = "<tr><th>标题</th>\r\n<th>出处</th>\r\n<th>作者</th>\r\n</tr>";
    // Expects a first row, hence lb5, of type 0. The file must be passed in its percent-encoded
    // form, as it is used twice in the link.
    const auto row = [](const std::string& file, const std::string& title, const char* cc, const char* zz) {
        return "<tr>" + ReportLink("lb5", "http://r/f?wj=" + file + "&KXINFOKXURL&" + file + "&0", title) +
               ReportCell("lb5", cc) + ReportCell("lb5", zz) + "</tr>\r\n";
    };
    struct Case {
        const char* answer;
        std::string rows;
    };
    // A comma inside quotes belongs to the value, so "A,1" gives A%2C1. Doubled quotes stay
    // doubled and are escaped one by one. In W8 the quoted part of the third value becomes the
    // title and leaves its two quotes behind. Two quoted texts run together give file and title,
    // here A1 and T, and z moves up to 出处. W6 has too few values and no line to join, so its last
    // cells are empty. Links encode GBK bytes: 报告1 is B1 A8 B8 E6 and a plain 1.
    const Case cases[] = {
        {"WJ,BT,CC,ZZ\r\n\"A,1\",\"标题,逗号\",c,z\r\n", titleCc + row("A%2C1", "标题,逗号", "c", "z")},
        {"WJ,BT,CC,ZZ\r\nW2,\"他说\"\"好\"\"\",c,z\r\n",
         titleCc + row("W2", "他说&quot;&quot;好&quot;&quot;", "c", "z")},
        {"BT,WJ,CC,ZZ\r\n\"标,题\",W3,c,z\r\n", titleCc + row("W3", "标,题", "c", "z")},
        {"WJ,BT,CC,ZZ\r\n报告1,标题,c'x,z\r\n", titleCc + row("%B1%A8%B8%E61", "标题", "c&#39;x", "z")},
        {"WJ,BT,CC,ZZ\r\nW6,只有标题\r\n", titleCc + row("W6", "只有标题", "", "")},
        {"WJ,BT,CC,ZZ\r\nW8,标题,前\"引\"后,z\r\n", titleCc + row("W8", "引", "前&quot;&quot;后", "z")},
        {"WJ,BT,CC,ZZ\r\n\"A1\"\"T\",c,z\r\n", titleCc + row("A1", "T", "z", "")},
        {"WJ,BT,CC,ZZ\r\nW000001,T000000,CCCCCCC,Z\r\n", titleCc + row("W000001", "T000000", "CCCCCCC", "Z")},
        {"WJ,BT,CC,ZZ\r\nW00000,\"T,x\",C,\r\nW00001,T0000,C,Z\r\n",
         titleCc + row("W00000", "T,x", "C", "") +
             "<tr>" + ReportLink("lb6", "http://r/f?wj=W00001&KXINFOKXURL&W00001&0", "T0000") + ReportCell("lb6", "C") +
             ReportCell("lb6", "Z") + "</tr>\r\n"},
        {"WJ,BT,CC,ZZ\r\nW7,\"第一\r\n第二\",c,z\r\n", titleCc + row("W7", "第一\r\n第二", "c", "z")},
        {"WJ,BT,WZWJ,LX\r\nW5,T,附件 甲,12\r\n",
         "<tr><th>标题</th>\r\n<th>附件</th>\r\n</tr><tr>" + ReportLink("lb5", "http://r/f?wj=W5&KXINFOKXURL&W5&12", "T") +
             ReportLink("lb5", "http://r/a?wj=%B8%BD%BC%FE%20%BC%D7&lx=12&KXINFOKXURL&W5&12", ReportIcon("PDF")) +
             "</tr>\r\n"},
    };
    for (const Case& c : cases) {
        // An attachment address is given to each case, but only the last answer has a WZWJ column,
        // so only there does an attachment cell appear.
        ReportListPage page(ReportTemplates(), "http://r/f?wj=[WJ]", "http://r/a?wj=[WZWJ]&lx=[LX]", false);
        EXPECT_EQ(BuiltRows(page, c.answer), c.rows) << c.answer;
    }
}

// The page made in one go is the page around the rows, with the rows as
// often as the templates name them; without rows (no row template, no
// report) it is empty.
TEST(ReportListPageTest, APageMadeInOneGoHoldsTheRowsWhereverTheTemplatesNameThem) {
    constexpr char kAnswer[] = "WJ,BT,CC,ZZ\r\nW1,标题<一>,c,z\r\nW2,二,c,z\r\n";
    ReportListPage::Templates templates = ReportTemplates();
    templates.body = "<html>@@@CODE@@@|@@@TITLE@@@|@@@CODE@@@</html>";
    ReportListPage page(templates, "http://r/f?wj=[WJ]", CString(), false);
    CString text;
    EXPECT_EQ(page.BuildPage(kAnswer, "研报检索", text), ReportListPage::Outcome::Built);
    // The same object builds the rows a second time. They must come out alike, starting with the
    // title row and lb5 again.
    const std::string rows = BuiltRows(page, kAnswer);
    const std::string table = "<table>" + rows + "</table>";
    EXPECT_EQ(text.str(), "<html>" + table + "|研报检索|" + table + "</html>");
    // Two builds have run, yet the count is that of one: the title row and two reports. It starts
    // anew with each build.
    EXPECT_EQ(page.RowCount(), 3);

    ReportListPage bare({"<html>@@@CODE@@@</html>", "@@@CODE@@@", "", "", "", ""}, "f", CString(), false);
    // A leftover text shows that an empty result clears what the caller passed in.
    text = "old";
    // The blank second line is enough for the outcome Built, while a title line with nothing after
    // it gives NoTitles in the next test.
    EXPECT_EQ(bare.BuildPage("WJ,BT,CC,ZZ\r\n\r\n", "研报检索", text), ReportListPage::Outcome::Built);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(ReportListPage(ReportTemplates(), "f", CString(), false).BuildPage("WJ,BT\r\n", "t", text),
              ReportListPage::Outcome::NoTitles);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ReportListPageTest, AnswersWithoutReportsOrWithoutTitleAndFileColumnsGiveNoTitles) {
    // Five ways to fail: an empty answer, titles without a report, only three columns although WJ
    // and BT are there, no BT, and no WJ.
    for (const char* answer : {"", "WJ,BT,CC,ZZ\r\n", "WJ,BT,CC\r\n1,2,3\r\n", "WJ,CC,ZZ,PJ\r\n1,2,3,4\r\n",
                               "BT,CC,ZZ,PJ\r\n1,2,3,4\r\n"}) {
        ReportListPage page(ReportTemplates(), "f", "a", false);
        CString rows;
        EXPECT_EQ(page.BuildRows(answer, rows), ReportListPage::Outcome::NoTitles) << answer;
        EXPECT_TRUE(rows.IsEmpty());
    }
}

constexpr char kReportListPath[] = "/YCPJ/YJBGByCodes.aspx";
// Two reports without an LX column, so their links end in type 0. The comma in the first title is
// the full-width one and would not split the value even without quotes.
constexpr char kReportListText[] =
    "WJ,BT,BBRQ,CC\r\n\"9001\",\"晨会，纪要\",2024-03-15,研究所\r\n9002,周报,2024-03-14,研究所\r\n";

// A research-report window that cannot start its worker.
class WorkerlessYjbg : public CQorStockYjbg {
public:
    WorkerlessYjbg() : CQorStockYjbg(nullptr) {}

protected:
    // A null handle is what StartQuery takes for a worker that did not start.
    HANDLE StartWorker() override { return HANDLE(); }
};

// Serves the window tests with a local HTTP server, a profile, a template file and two stocks. The
// server is a member, so each test has its own answers and its own count of requests.
class ResearchReportTest : public infotest::HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        // Made here and not in the constructor, since the settings path is asked for after the
        // base SetUp. The global profile points at this member, so it must be unset before the
        // member goes.
        profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(&*profile_);
        // The window reads its templates from this file, each between its name in brackets and
        // [END]. Without it no page could be built, so a failed write stops the test.
        ASSERT_TRUE(plat::ReplaceFileContents(
            (GetAppPath(kPathSetting) + CQorReplaceText::kTemplateFile).GetString(),
            "[HTML_BODY]<html><title>@@@TITLE@@@</title>@@@CODE@@@</html>[END]\r\n"
            "[BODY_TABLE]<table>@@@CODE@@@</table>[END]\r\n[TABLE_TR]<tr>@@@CODE@@@</tr>[END]\r\n"
            "[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]\r\n[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]\r\n"
            "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]\r\n"));
        // The address before the path of each request. Tests empty it to see what the window does
        // without one.
        GetUserRights().text5 = server_.Url("").c_str();
        first_.code.SetCode("600000");
        second_.code.SetCode("000001");
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text.str());
            return IDYES;
        });
    }
    void TearDown() override {
        // Windows go first, while the hook, the profile and the server they may still use are in
        // place. Only then are the globals cleared.
        CloseStockYjbgDialogs();
        // FALSE asks only for a prompt that exists, so closing does not make one.
        if (CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, FALSE)) prompt->DestroyWindow();
        hook_.reset();
        CUserRights& rights = GetUserRights();
        rights.text5 = "";
        rights.value7 = rights.value8 = rights.value9 = rights.value10 = 0;
        SetApplicationProfile(nullptr);
        HtmlPageTest::TearDown();
    }

    // A new window of the mode querying both stocks.
    ReportDialog* Start(int mode) {
        ReportDialog* dialog = GetStockYjbgDialog(nullptr, TRUE);
        dialog->SetMode(mode);
        // The window gets pointers to the fixture's stocks, which outlive the query because
        // TearDown closes the windows first.
        dialog->StartQuery({&first_, &second_});
        return dialog;
    }
    static CString Status(const ReportDialog* dialog) {
        CString text;
        dialog->GetDlgItemText(ReportDialog::IDC_STATUS, text);
        return text;
    }
    static CString Button(const ReportDialog* dialog) {
        CString text;
        dialog->GetDlgItemText(IDOK, text);
        return text;
    }
    // Waits for the worker only. Callers run Pump afterwards, so that the window can take up the
    // result before its status is read.
    static ::testing::AssertionResult Ends(const ReportDialog* dialog) {
        return WaitUntil([dialog] { return dialog->IsWorkerDone(); }, "the query's end");
    }
    static std::string Read(const char* name) {
        // A missing file reads as a text of its own, which makes a comparison fail with a clear
        // message and cannot be mistaken for an empty file.
        return plat::ReadFileContents((GetAppPath(kPathSetting) + name).GetString()).value_or("<missing>");
    }

    std::optional<plat::AppProfile> profile_;
    std::optional<plat::ModalHook::Scope> hook_;
    testsupport::HttpTestServer server_;
    CStockInfo first_;
    CStockInfo second_;
    std::vector<std::string> boxes_;
};

// Follows one search from the stocks to the closed window: one request, one page file, one
// hand-over to the frame.
TEST_F(ResearchReportTest, ASearchFetchesTheListWritesItsPageHandsItToThePageFrameAndCloses) {
    server_.Answer(kReportListPath, testsupport::HttpAnswer::Plain(200, kReportListText));
    // This setting names a file for the raw answer, which is compared at the end with what the
    // server sent.
    profile_->WriteProfileString(ReportDialog::kUrlSection, "DataFile", "raw.txt");
    SearchStockReports({&first_, &second_});
    ReportDialog* dialog = GetStockYjbgDialog(nullptr, FALSE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMode(), ReportDialog::kModeSearch);
    // The window closes by itself once the page is handed over. The test reads the dialog
    // afterwards, so the object has to outlive its window.
    ASSERT_TRUE(WaitUntil([dialog] { return !::IsWindow(dialog->m_hWnd); }, "the window's close"));

    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, "/YCPJ/YJBGByCodes.aspx?codes=600000,000001&topcount=20");
    const CString page = GetAppPath(kPathSetting) + "SearChHtml.html";
    EXPECT_EQ(frame_->handed, std::vector<std::string>{"drag 4105 -1 " + page.str()});
    const std::string html = Read("SearChHtml.html");
    EXPECT_EQ(html.find("<html><title>研报检索</title><table><tr><th>标题</th>"), 0u) << html;
    // The type after the second 9001 is 0, because the answer has no LX column.
    EXPECT_NE(html.find("<a href=\"" + server_.Url("/YCPJ/YCPJYW.aspx?wjs=9001&KXINFOKXURL&9001&0") +
                        "\">晨会，纪要</a>"),
              std::string::npos)
        << html;
    EXPECT_EQ(dialog->GetRowCount(), 3);
    EXPECT_EQ(Read("raw.txt"), kReportListText);
}

// Runs three failures through new windows: no address, a path the server does not know, and an
// answer with titles but no reports. None hands over a page, and the window stays for another try.
TEST_F(ResearchReportTest, FailuresEndTheQueryWithTheirStatusAndLeaveTheWindowOpen) {
    struct Case {
        const char* path;
        testsupport::HttpAnswer answer;
        const char* base;
        const char* status;
    };
    const std::vector<Case> cases = {
        {kReportListPath, testsupport::HttpAnswer::Plain(200, kReportListText), "", "获取URL失败！"},
        {"/elsewhere", testsupport::HttpAnswer::Plain(200, kReportListText), nullptr, "获取数据失败！"},
        {kReportListPath, testsupport::HttpAnswer::Plain(200, "WJ,BT,CC,ZZ\r\n"), nullptr, "没有相应的标题数据！"},
    };
    for (const Case& one : cases) {
        server_.Answer(one.path, one.answer);
        // Null stands for the server's own address; an empty text is a case in itself, which ends
        // before a request can be made.
        GetUserRights().text5 = one.base != nullptr ? CString(one.base) : CString(server_.Url("").c_str());
        ReportDialog* dialog = Start(ReportDialog::kModeReports);
        ASSERT_TRUE(Ends(dialog));
        Pump();
        EXPECT_EQ(Status(dialog), one.status);
        EXPECT_EQ(Button(dialog), "开始");
        EXPECT_EQ(dialog->GetState(), ReportDialog::kIdle);
        EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
        // The server keeps its answers between the cases. Without this the list of the first case
        // would still be served in the second, which needs the path to fail.
        server_.Answer(one.path, testsupport::HttpAnswer::Plain(404));
    }
    EXPECT_TRUE(frame_->handed.empty());
}

TEST_F(ResearchReportTest, AStoppedQueryKeepsTheWindowAndAQueryClosedMidwayEndsThenClosesItShowingNoPage) {
    auto gate = std::make_shared<plat::SignalFd>();
    testsupport::HttpAnswer slow = testsupport::HttpAnswer::Plain(200, kReportListText);
    // With a pause after 0 bytes the answer is held at its start until the gate is raised, so the
    // query is certain to be running while the buttons are pressed.
    slow.pauseAfter = 0;
    slow.gate = gate;
    server_.Answer(kReportListPath, slow);

    ReportDialog* stopped = Start(ReportDialog::kModeReports);
    EXPECT_EQ(Button(stopped), "停止");
    // Waiting for the request makes sure that the worker has reached the server before the query
    // is stopped.
    ASSERT_TRUE(WaitUntil([this] { return !server_.Requests().empty(); }, "the request"));
    stopped->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes_, std::vector<std::string>{"是否停止?"});
    // The button offers a new start at once, although the worker still waits for its answer; the
    // state shows kStopAsked until that worker has ended.
    EXPECT_EQ(Button(stopped), "开始");
    EXPECT_EQ(stopped->GetState(), ReportDialog::kStopAsked);
    // Has to come before the wait for the worker, which cannot finish while the answer is held.
    gate->Raise();
    ASSERT_TRUE(Ends(stopped));
    Pump();
    EXPECT_EQ(stopped->GetState(), ReportDialog::kIdle);
    EXPECT_TRUE(::IsWindow(stopped->m_hWnd));
    // The full list did arrive after the gate opened, but a stopped query drops it.
    EXPECT_TRUE(frame_->handed.empty());

    // A page of an earlier query is not shown for one given up.
    ASSERT_TRUE(plat::ReplaceFileContents((GetAppPath(kPathSetting) + "GgyjHtml.html").GetString(), "<html/>"));
    // The first gate has been raised already, so the second query needs a fresh one to be held in
    // turn.
    auto secondGate = std::make_shared<plat::SignalFd>();
    slow.gate = secondGate;
    server_.Answer(kReportListPath, slow);
    ReportDialog* closed = Start(ReportDialog::kModeReports);
    ASSERT_TRUE(WaitUntil([this] { return server_.Requests().size() == 2; }, "the second request"));
    closed->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Closing is put off while the worker runs, as the worker still needs the window's object. The
    // window goes once the worker has ended.
    EXPECT_TRUE(::IsWindow(closed->m_hWnd)) << "the query runs on";
    EXPECT_EQ(closed->GetState(), ReportDialog::kCloseAsked);
    secondGate->Raise();
    ASSERT_TRUE(WaitUntil([closed] { return !::IsWindow(closed->m_hWnd); }, "the close"));
    EXPECT_TRUE(frame_->handed.empty());
    // The old file is unchanged, so the query given up wrote no page of its own over it.
    EXPECT_EQ(Read("GgyjHtml.html"), "<html/>");
}

TEST_F(ResearchReportTest, AWorkerThatCannotStartEndsTheQueryAndNoStocksSayNothingToSearch) {
    WorkerlessYjbg dialog;
    dialog.StartQuery({&first_});
    // A failed start is told in the status line only; boxes_ later holds just the one text about
    // missing stocks.
    EXPECT_EQ(Status(&dialog), "启动查询失败！");
    EXPECT_EQ(Button(&dialog), "开始");
    EXPECT_EQ(dialog.GetState(), ReportDialog::kIdle);
    // A list of nothing but null pointers counts as no stocks. The window is then gone, though the
    // object on the stack remains.
    dialog.StartQuery({nullptr});
    EXPECT_EQ(boxes_, std::vector<std::string>{"没有要检索的股票信息！"});
    EXPECT_FALSE(::IsWindow(dialog.m_hWnd));
}

// The express window works unseen and raises a prompt instead of showing its page. Two stocks go
// in, but the request names one code and topcount=5, as the rights allow.
TEST_F(ResearchReportTest, AHiddenExpressQueryAnnouncesItsReportsAndTheStockLimitHolds) {
    server_.Answer("/YCPJ/GSGGBycodes.aspx", testsupport::HttpAnswer::Plain(200, kReportListText));
    GetUserRights().value7 = 1;
    GetUserRights().value9 = 5;
    // Without an address in the rights, the settings' one.
    GetUserRights().text5 = "";
    // The address is taken from here only because the rights have none. With neither of the two
    // the query ends with 获取URL失败！, as the failure test shows.
    profile_->WriteProfileString(ReportDialog::kUrlSection, "BaseUrl", server_.Url("").c_str());
    ReportDialog* dialog = Start(ReportDialog::kModeExpress);
    ASSERT_TRUE(WaitUntil([dialog] { return !::IsWindow(dialog->m_hWnd); }, "the window's close"));
    EXPECT_EQ(server_.Requests()[0].target, "/YCPJ/GSGGBycodes.aspx?codes=600000&topcount=5");
    const CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, FALSE);
    ASSERT_NE(prompt, nullptr);
    // Two reports are counted; the title row, which GetRowCount includes, is not.
    EXPECT_EQ(prompt->GetTitleText(), "获取信息速递2条,点击打开信息速递！");
    EXPECT_TRUE(frame_->handed.empty()) << "announced, not shown";
    // The page is written all the same, ready for a click on the prompt.
    EXPECT_NE(Read("XxsdHtml.html").find("&KXINFOKXURL&9001&0"), std::string::npos);
}

// The sample quote server names its report site in the rights of its login
// answer: the window lists a share's reports from there, and the link of a
// report opens its page.
TEST_F(ResearchReportTest, TheSampleServersLoginNamesItsReportSiteWhoseReportsTheWindowListsAndOpens) {
    constexpr DWORD kWaitMs = 10000;
    constexpr std::size_t kLoginTextAt = 24;
    // The sample has to be written before the server is made from the same settings.
    ASSERT_TRUE(SampleMarket::Generate(testsupport::SmallOpenSample(), nullptr).written);
    SampleQuoteServer quotes(testsupport::SmallOpenSample(), {});
    testsupport::RawFrameClient client(quotes.Port());
    const std::string login = client.LogIn(kWaitMs);
    // The text begins at byte 24 of the login answer. The check also keeps substr in range, which
    // would throw on a shorter answer.
    ASSERT_GT(login.size(), kLoginTextAt);
    CUserRights& rights = GetUserRights();
    rights.text5 = "";
    TakeReportServerAddress(std::string_view(login).substr(kLoginTextAt));
    const CString site = rights.text5;
    // The port differs from run to run, so only the start of the address can be compared.
    EXPECT_EQ(site.str().rfind("http://127.0.0.1:", 0), 0u) << site.str();
    TakeReportServerAddress("[其他]\r\na=1\r\n");
    EXPECT_EQ(rights.text5, site) << "no rights, no change";
    // A rights section without a report server clears the address, unlike a text without that
    // section, which leaves it alone. The saved address is put back for the query below.
    TakeReportServerAddress("[用户权限]\r\n限制查看=\r\n");
    EXPECT_TRUE(rights.text5.IsEmpty()) << "rights without a report server";
    rights.text5 = site;

    // Copied by value, because the news object it is taken from lives only to the end of this
    // statement.
    const SampleNews::Item report =
        SampleNews(SampleModel(testsupport::SmallOpenSample())).Items(SampleNews::kResearchReports).front();
    // The query asks for this report's own share, so that its title is sure to be among the rows.
    first_.code.SetCode(report.code.c_str());
    ReportDialog* dialog = Start(ReportDialog::kModeReports);
    ASSERT_TRUE(WaitUntil([dialog] { return !::IsWindow(dialog->m_hWnd); }, "the window's close"));
    const CString page = GetAppPath(kPathSetting) + "GgyjHtml.html";
    EXPECT_EQ(frame_->handed, std::vector<std::string>{"drag 4105 -1 " + page.str()});
    const std::string html = Read("GgyjHtml.html");
    EXPECT_NE(html.find(">" + report.title + "</a>"), std::string::npos) << html;
    const std::size_t href = html.find("<a href=\"");
    ASSERT_NE(href, std::string::npos) << html;
    // Skips the 9 characters of the opening tag up to the quote; the link then runs to the next
    // quote.
    const std::size_t from = href + 9;
    const std::string link = html.substr(from, html.find('"', from) - from);
    EXPECT_EQ(link.rfind(site.str() + "/YCPJ/YCPJYW.aspx?wjs=", 0), 0u) << link;
    const std::string opened = CQorReplaceText::GetFromWeb(link.c_str(), CString(), FALSE, HWND(), TRUE).str();
    // The title is cut from the same first link, because the first row need not be the report
    // chosen above. The opened page must begin with that title in 【】.
    const std::size_t title = html.find('>', html.find("<a href=\"")) + 1;
    EXPECT_EQ(opened.rfind("【" + html.substr(title, html.find("</a>", title) - title) + "】", 0), 0u) << opened;
}

}  // namespace
