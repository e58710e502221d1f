/*
 * Serves lists and texts of sample research reports and notices over HTTP. The constructor turns
 * the model's news items into two fixed entry lists, each entry with an identifier of its own, and
 * then starts the server. Talk reads requests from a connection and passes each to Answer, which
 * picks List or Page by path. A client takes an identifier from a list and asks for the page with
 * it. The entries never change after construction, so connections can read them without a lock.
 */
#include "server/ReportSite.h"

#include <cstdlib>
#include <map>

#include "sample/SampleCalendar.h"
#include "sample/SampleModel.h"
#include "sample/SampleNews.h"

namespace {

constexpr char kReportList[] = "/YCPJ/YJBGByCodes.aspx";
constexpr char kReportPage[] = "/YCPJ/YCPJYW.aspx";
constexpr char kNoticeList[] = "/YCPJ/GSGGBycodes.aspx";
constexpr char kNoticePage[] = "/YCPJ/GetContentWithHeader.aspx";
constexpr char kReportSource[] = "样本证券研究所";
constexpr char kNoticeSource[] = "样本交易所";
constexpr int kDefaultCount = 20;

}  // namespace

ReportSite::ReportSite(const SampleModel& model)
    : reports_(EntriesOf(model, SampleNews::kResearchReports, "YB")),
      notices_(EntriesOf(model, SampleNews::kNotices, "GG")),
      server_([this](plat::HttpConnection& client) { Talk(client); }) {}

ReportSite::Entries ReportSite::EntriesOf(const SampleModel& model, int kind, const char* prefix) {
    Entries entries;
    // An item's identifier: the kind, its date and its place in the day.
    std::map<int, int> ofDay;
    for (SampleNews::Item& item : SampleNews(model).Items(kind)) {
        // The second item of 20240314 under "YB" becomes "YB202403141". The number restarts at 0
        // for each date and follows the order of the items, so that order has to stay the same for
        // identifiers to keep their meaning.
        const std::string wj = prefix + std::to_string(item.date) + std::to_string(ofDay[item.date]++);
        entries.push_back({wj, std::move(item.code), std::move(item.title), item.date, std::move(item.text)});
    }
    return entries;
}

std::optional<std::string> ReportSite::Answer(const plat::HttpSeenRequest& request) const {
    if (request.path == kReportList) return List(reports_, request, kReportSource);
    if (request.path == kNoticeList) return List(notices_, request, kNoticeSource);
    if (request.path == kReportPage) return Page(reports_, request.Query("wjs"), kReportSource);
    if (request.path == kNoticePage) return Page(notices_, request.Query("wj"), kNoticeSource);
    // Talk turns this into a 404. A list that matches no code is still found and consists of its
    // heading line.
    return std::nullopt;
}

std::string ReportSite::List(const Entries& entries, const plat::HttpSeenRequest& request, const char* source) {
    // With commas at both ends each code can be matched whole: "0001" is not found in ",600001,".
    const std::string codes = "," + request.Query("codes").value_or("") + ",";
    const std::optional<std::string> topcount = request.Query("topcount");
    // Text that is no number reads as 0 and lists nothing.
    const int count = topcount ? std::atoi(topcount->c_str()) : kDefaultCount;
    std::map<std::string, int> listed;
    std::string text = "WJ,BT,BBRQ,CC\r\n";
    for (const Entry& entry : entries) {
        // The counter moves only for codes that were asked for, since the first test cuts the
        // second short. With a count of 2, a code's third entry is skipped while other codes go
        // on.
        if (codes.find("," + entry.code + ",") == std::string::npos || listed[entry.code]++ >= count) continue;
        // The titles hold commas: quoted.
        text += entry.wj + ",\"" + entry.title + "\"," + SampleCalendar::DateText(entry.date) + "," + source + "\r\n";
    }
    return text;
}

std::optional<std::string> ReportSite::Page(const Entries& entries, const std::optional<std::string>& wj,
                                            const char* source) {
    for (const Entry& entry : entries) {
        // A request without an identifier matches no entry and ends as not found.
        if (!wj || entry.wj != *wj) continue;
        return "【" + entry.title + "】\r\n" + SampleCalendar::DateText(entry.date) + " " + source + "\r\n" + entry.text;
    }
    return std::nullopt;
}

void ReportSite::Talk(plat::HttpConnection& client) const {
    plat::HttpSeenRequest request;
    // One connection may carry several requests; a failed read or write ends it.
    while (client.Read(request)) {
        const std::optional<std::string> body = Answer(request);
        const plat::HttpConnection::Headers headers = {{"Content-Type", "text/plain; charset=gbk"}};
        // A 404 goes out with an empty body and a length of 0.
        const std::string bytes = body.value_or("");
        if (!client.WriteHead(body ? 200 : 404, headers, bytes.size()) || !client.Write(bytes)) return;
    }
}
