/*
 * Asks a ReportSite, built on the small sample, for its lists and pages and compares them with the
 * items SampleNews gives for the same model. For research reports and for notices it reads a list,
 * takes the file identifier from the first row and opens that item's page with it. Requests are
 * plain structures handed straight to Answer, and a missing value means the site has no answer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sample/SampleModel.h"
#include "sample/SampleNews.h"
#include "server/ReportSite.h"
#include "platform/net/HttpSeenRequest.h"
#include "tests/support/SmallOpenSample.h"

namespace {

plat::HttpSeenRequest Get(const std::string& target) {
    plat::HttpSeenRequest request;
    request.method = "GET";
    request.target = target;
    // Without a '?' find returns npos, and substr then takes the whole target as the path.
    request.path = target.substr(0, target.find('?'));
    return request;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        // A closing "\r\n" adds no empty line: "a\r\nb\r\n" gives "a" and "b". A last line without
        // one is still taken, since substr cuts the count at the end of the text.
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// The items of the kind about the code, the latest first.
std::vector<SampleNews::Item> ItemsOf(const SampleModel& model, int kind, const std::string& code) {
    std::vector<SampleNews::Item> items;
    for (const SampleNews::Item& item : SampleNews(model).Items(kind)) {
        if (item.code == code) items.push_back(item);
    }
    return items;
}

// The file identifier of a list row.
std::string FileOf(const std::string& row) { return row.substr(0, row.find(',')); }

}  // namespace

TEST(ReportSiteTest, ListsTheItemsOfTheCodesAskedLatestFirstUpToTheCountAndServesEachItemsPage) {
    const SampleModel model(testsupport::SmallOpenSample());
    const ReportSite site(model);
    ASSERT_TRUE(site.IsListening());
    struct Case {
        int kind;
        const char* list;
        const char* page;
    };
    // Each page address ends in an open parameter, so that a file identifier can be appended
    // directly.
    for (const Case& c : {Case{SampleNews::kResearchReports, "/YCPJ/YJBGByCodes.aspx", "/YCPJ/YCPJYW.aspx?wjs="},
                          Case{SampleNews::kNotices, "/YCPJ/GSGGBycodes.aspx",
                               "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=yes&wj="}}) {
        // The code comes from an existing item, so ItemsOf finds at least one and items[0] is
        // valid below.
        const std::string code = SampleNews(model).Items(c.kind).front().code;
        const std::vector<SampleNews::Item> items = ItemsOf(model, c.kind, code);
        const std::optional<std::string> all =
            site.Answer(Get(std::string(c.list) + "?codes=999999," + code + "&topcount=20"));
        ASSERT_TRUE(all.has_value()) << c.list;
        const std::vector<std::string> rows = Lines(*all);
        // One row per item and the heading: the code 999999 adds no row. This holds only while the
        // code has no more than the 20 items asked for.
        ASSERT_EQ(rows.size(), items.size() + 1) << *all;
        EXPECT_EQ(rows[0], "WJ,BT,BBRQ,CC");
        for (std::size_t i = 0; i < items.size(); ++i) {
            char dateText[16];
            // A date is one number: 20240315 gives 2024, then 202403 % 100 = 3, then 15, printed
            // as 2024-03-15.
            std::snprintf(dateText, sizeof dateText, "%04d-%02d-%02d", items[i].date / 10000, items[i].date / 100 % 100,
                          items[i].date % 100);
            EXPECT_NE(rows[i + 1].find(",\"" + items[i].title + "\"," + std::string(dateText) + ","), std::string::npos)
                << rows[i + 1];
        }
        const std::optional<std::string> latest =
            site.Answer(Get(std::string(c.list) + "?codes=" + code + "&topcount=1"));
        ASSERT_TRUE(latest.has_value());
        // A count of 1 leaves the heading and the latest item, the first two rows of the full
        // list.
        EXPECT_EQ(Lines(*latest), std::vector<std::string>(rows.begin(), rows.begin() + 2));
        // A code without items still gets a list, made of the heading alone, while an unknown
        // identifier on a page gets no answer at all.
        EXPECT_EQ(site.Answer(Get(std::string(c.list) + "?codes=999999&topcount=20")), "WJ,BT,BBRQ,CC\r\n");

        // The window's links carry more after the identifier.
        const std::optional<std::string> page =
            site.Answer(Get(c.page + FileOf(rows[1]) + "&KXINFOKXURL&" + FileOf(rows[1]) + "&0"));
        ASSERT_TRUE(page.has_value());
        // Searching backwards from position 0 can match only there, so this tests that the page
        // begins with the title.
        EXPECT_EQ(page->rfind("【" + items[0].title + "】\r\n", 0), 0u) << *page;
        EXPECT_NE(page->find(items[0].text), std::string::npos) << *page;
        EXPECT_FALSE(site.Answer(Get(c.page + std::string("none"))).has_value());
    }
    // No topcount is given here, and the list must still hold a row after its heading.
    const std::string report = FileOf(Lines(*site.Answer(Get(
        "/YCPJ/YJBGByCodes.aspx?codes=" + SampleNews(model).Items(SampleNews::kResearchReports).front().code)))[1]);
    EXPECT_FALSE(site.Answer(Get("/YCPJ/GetContentWithHeader.aspx?wj=" + report)).has_value())
        << "a report is no notice";
    EXPECT_FALSE(site.Answer(Get("/YCPJ/other.aspx")).has_value());
}
