#pragma once
// The host of the HTML view tests: every event as one line, in order; it
// cancels the navigations whose URL contains `refuse`.

#include <string>
#include <vector>

#include "platform/html/HtmlEvents.h"

namespace htmltest {

class RecordingHtmlEvents : public plat::HtmlEvents {
public:
    void BeforeNavigate(const CString& url, bool& cancel) override {
        log.push_back("before " + url.str());
        cancel = !refuse.empty() && url.str().find(refuse) != std::string::npos;
    }
    void NavigateComplete(const CString& url) override { log.push_back("navigated " + url.str()); }
    void TitleChanged(const CString& title) override { log.push_back("title " + title.str()); }
    void DocumentComplete(const CString& url) override { log.push_back("complete " + url.str()); }
    void NavigateError(const CString& url) override { log.push_back("error " + url.str()); }

    bool Has(const std::string& line) const {
        for (const auto& entry : log) {
            if (entry == line) return true;
        }
        return false;
    }

    std::string Joined() const {
        std::string joined;
        for (const auto& entry : log) joined += entry + "\n";
        return joined;
    }

    std::vector<std::string> log;
    std::string refuse;
};

}  // namespace htmltest
