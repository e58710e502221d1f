#pragma once
// The sample market's report web site, on the loopback address, as the
// terminal's research-report window reads it: by stock codes, the lists of
// the research reports ("/YCPJ/YJBGByCodes.aspx") and of the notices
// ("/YCPJ/GSGGBycodes.aspx") of the sample's information items, each a
// CSV text "WJ,BT,BBRQ,CC" with the latest first and at most "topcount"
// items per code; and each item's text by its file identifier WJ
// ("/YCPJ/YCPJYW.aspx?wjs=", "/YCPJ/GetContentWithHeader.aspx?wj="), as
// the information views keep a linked text ("OutTxt\<WJ>.txt"): the
// title in 【】, the date and source, the body. Texts are GBK. Anything
// else is not found.

#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpSeenRequest.h"
#include "platform/net/LoopbackHttpServer.h"

class SampleModel;

class ReportSite {
public:
    explicit ReportSite(const SampleModel& model);

    bool IsListening() const { return server_.IsListening(); }
    // "http://127.0.0.1:<port>", what the report addresses follow.
    std::string Url() const { return server_.Url(""); }
    // The body of the answer to the request; none for 404.
    std::optional<std::string> Answer(const plat::HttpSeenRequest& request) const;

private:
    struct Entry {
        std::string wj;
        std::string code;
        std::string title;
        int date = 0;
        std::string text;
    };
    // The items of one kind, the latest first.
    using Entries = std::vector<Entry>;

    static Entries EntriesOf(const SampleModel& model, int kind, const char* prefix);
    static std::string List(const Entries& entries, const plat::HttpSeenRequest& request, const char* source);
    static std::optional<std::string> Page(const Entries& entries, const std::optional<std::string>& wj,
                                           const char* source);
    void Talk(plat::HttpConnection& client) const;

    const Entries reports_;
    const Entries notices_;
    // Last: it stops first.
    plat::LoopbackHttpServer server_;
};
