/*
 * Builds a made-up report list once, then has two closures turn that same text into HTML, one
 * through a ReportListPage and one through a plain loop. Each leaves its last result in a variable
 * outside the timed part, and after the timing the plain rows must be found in the page as one
 * unbroken run. So the templates given to ReportListPage and the strings in PlainRows have to
 * change together.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "info/service/ReportListPage.h"
#include "platform/base/CString.h"
#include "platform/net/UrlEncodingApi.h"
#include "tests/support/AlternatingRatio.h"

// A report list of the report web server turned into its table page
// against a hand-written loop that cuts the same lines and appends the
// same data rows (the page must hold them byte for byte). The row count is
// the argument.
namespace reportpagebench {

// Starts with the bracket that closes the cell's opening tag, since PlainRows writes the class
// name, lb5 or lb6, just before it.
constexpr char kLinkOpen[] = "><a href=\"http://r/f?wj=";
constexpr char kCellClose[] = "</td>\r\n";

ReportListPage::Templates BenchTemplates() {
    return {"<html>@@@TITLE@@@@@@CODE@@@</html>",
            "<table>@@@CODE@@@</table>",
            "<tr>@@@CODE@@@</tr>",
            "<th>@@@CODE@@@</th>",
            "<td class=@@@CLASS@@@>@@@CODE@@@</td>",
            "<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>"};
}

// Quoted titles with commas and text to escape, as the server writes them.
std::string ReportList(int rows) {
    std::string answer = "WJ,BT,BBRQ,CC,ZZ\r\n";
    for (int row = 0; row < rows; ++row) {
        const std::string id = std::to_string(100000 + row);
        answer += "\"" + id + "\",\"晨会纪要<" + id + ">，盘前要点\",2024-03-15,研究所&总部,分析师\r\n";
    }
    return answer;
}

// Works byte by byte without cutting Chinese characters: the second byte of a GBK pair is 0x40 or
// above, and the five characters replaced all lie below that.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
}

// The floor: the same data rows appended line by line, no templates.
std::string PlainRows(const std::string& answer) {
    std::string out;
    bool odd = true;
    // Steps over the header line. The cuts below rely on what ReportList writes: each row ends in
    // CR LF, and its id and title are quoted with no quotes inside.
    std::size_t at = answer.find("\r\n") + 2;
    while (at < answer.size()) {
        const std::size_t end = answer.find("\r\n", at);
        const std::string_view line(answer.data() + at, end - at);
        const std::size_t idEnd = line.find('"', 1);
        const std::size_t titleStart = line.find('"', idEnd + 1) + 1;
        const std::size_t titleEnd = line.find('"', titleStart);
        const std::string id = plat::EncodeUrlPart(line.substr(1, idEnd - 1));
        const char* cellOpen = odd ? "<td class=lb5>" : "<td class=lb6>";
        out += "<tr><td class=";
        out += odd ? "lb5" : "lb6";
        out += kLinkOpen;
        out.append(id).append("&KXINFOKXURL&").append(id).append("&0\">");
        AppendEscaped(out, line.substr(titleStart, titleEnd - titleStart));
        out += "</a></td>\r\n";
        // titleEnd is at the closing quote, so two more passes the quote and the comma and lands
        // on the date.
        std::size_t field = titleEnd + 2;
        // The last field finds no comma, so it is cut at the line's end and the next start is size
        // plus one, which ends the loop. An empty last field would still get its cell.
        while (field <= line.size()) {
            const std::size_t comma = std::min(line.find(',', field), line.size());
            out += cellOpen;
            AppendEscaped(out, line.substr(field, comma - field));
            out += kCellClose;
            field = comma + 1;
        }
        out += "</tr>\r\n";
        odd = !odd;
        at = end + 2;
    }
    return out;
}

void ReportPage(benchmark::State& state) {
    const CString answer(ReportList(static_cast<int>(state.range(0))));
    CString page;
    std::string plain;
    const auto build = [&] {
        ReportListPage list(BenchTemplates(), "http://r/f?wj=[WJ]", CString(), false);
        list.BuildPage(answer, "研报检索", page);
    };
    const auto loop = [&] { plain = PlainRows(answer.str()); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(build, loop);
    if (page.str().find(plain) == std::string::npos) state.SkipWithError("the page lacks the plain rows");
    state.counters["vs_plain"] = ratio.Median();
    state.counters["vs_plain_min"] = ratio.Min();
}
BENCHMARK(ReportPage)->Arg(5000)->Iterations(51)->Unit(benchmark::kMillisecond);

}  // namespace reportpagebench
