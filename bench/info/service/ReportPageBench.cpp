#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "info/service/ReportListPage.h"
#include "platform/base/CString.h"
#include "tests/support/AlternatingRatio.h"

// A report list of the report web server turned into its table page
// against a hand-written loop that cuts the same lines and appends the
// same cells. The row count is the argument.
namespace reportpagebench {

constexpr char kRowOpen[] = "<tr>";
constexpr char kRowClose[] = "</tr>";
constexpr char kLinkOpen[] = "<td class=lb5><a href=\"http://r/f?wj=";
constexpr char kCellOpen[] = "<td class=lb5>";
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

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
}

// The floor: the same cells appended line by line, no templates.
std::string PlainRows(const std::string& answer) {
    std::string out;
    std::size_t at = answer.find("\r\n") + 2;
    while (at < answer.size()) {
        const std::size_t end = answer.find("\r\n", at);
        const std::string_view line(answer.data() + at, end - at);
        const std::size_t idEnd = line.find('"', 1);
        const std::size_t titleStart = line.find('"', idEnd + 1) + 1;
        const std::size_t titleEnd = line.find('"', titleStart);
        const std::string_view id = line.substr(1, idEnd - 1);
        out += kRowOpen;
        out += kLinkOpen;
        out.append(id).append("&KXINFOKXURL&").append(id).append("&0\">");
        AppendEscaped(out, line.substr(titleStart, titleEnd - titleStart));
        out += "</a></td>\r\n";
        std::size_t field = titleEnd + 2;
        while (field <= line.size()) {
            const std::size_t comma = std::min(line.find(',', field), line.size());
            out += kCellOpen;
            AppendEscaped(out, line.substr(field, comma - field));
            out += kCellClose;
            field = comma + 1;
        }
        out += kRowClose;
        out += "\r\n";
        at = end + 2;
    }
    return out;
}

void ReportPage(benchmark::State& state) {
    const CString answer(ReportList(static_cast<int>(state.range(0))));
    std::size_t built = 0;
    std::size_t plain = 0;
    const auto build = [&] {
        ReportListPage page(BenchTemplates(), "http://r/f?wj=[WJ]", CString(), false);
        CString rows;
        page.BuildRows(answer, rows);
        built = page.Page(rows, "研报检索").GetLength();
    };
    const auto loop = [&] { plain = PlainRows(answer.str()).size(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(build, loop);
    if (built <= plain) state.SkipWithError("the page holds less than the plain rows");
    state.counters["vs_plain"] = ratio.Median();
    state.counters["vs_plain_min"] = ratio.Min();
}
BENCHMARK(ReportPage)->Arg(5000)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace reportpagebench
