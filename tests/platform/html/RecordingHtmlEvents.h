/*
 * Turns the callbacks of an HTML control into text lines in `log`, which tests search with Has()
 * or print with Joined() when a check fails. The answers handed back to the control come from the
 * public members, which a test sets before it triggers the event. Nothing here empties the log, so
 * a test that repeats a step must clear it or wait for something else.
 */
#pragma once
// The host of the HTML view tests: every event as one line, in order; it
// cancels the navigations whose URL contains `refuse` and, when told, the
// errors, new windows and context menus.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/html/HtmlEvents.h"

namespace htmltest {

class RecordingHtmlEvents : public plat::HtmlEvents {
public:
    void BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) override {
        std::string line = "before " + navigation.url.str();
        if (!navigation.targetFrame.IsEmpty()) line += " target " + navigation.targetFrame.str();
        if (!navigation.postData.empty()) line += " post " + navigation.postData;
        log.push_back(line);
        // The empty check comes first because find("") matches at position 0 and would cancel
        // every navigation.
        cancel = !refuse.empty() && navigation.url.str().find(refuse) != std::string::npos;
    }
    void NavigateComplete(const CString& url) override { log.push_back("navigated " + url.str()); }
    void TitleChanged(const CString& title) override { log.push_back("title " + title.str()); }
    void DocumentComplete(const CString& url) override { log.push_back("complete " + url.str()); }
    void NavigateError(const CString& url, long code, bool& cancel) override {
        char number[24];
        // Upper-case hex without a prefix, so 0x800C0006 reads "800C0006"; 24 characters also hold
        // the 16 digits of a 64-bit long.
        std::snprintf(number, sizeof number, "%lX", code);
        log.push_back("error " + url.str() + " " + number);
        cancel = cancelErrors;
    }
    void StatusTextChanged(const CString& text) override { log.push_back("status " + text.str()); }
    void CommandStateChanged(long command, bool enabled) override {
        // Any command other than back is logged as forward.
        log.push_back(std::string(command == plat::kHtmlCommandBack ? "back " : "forward ") + (enabled ? "on" : "off"));
    }
    plat::HtmlControl* NewWindow(const CString& url, bool& cancel) override {
        log.push_back("new window " + url.str());
        cancel = cancelNewWindows;
        return newWindowView;
    }
    bool ShowContextMenu(POINT screenPoint) override {
        log.push_back("menu " + std::to_string(screenPoint.x) + "," + std::to_string(screenPoint.y));
        return allowMenus;
    }

    // Compares whole lines: "complete" alone does not match "complete C:\x.htm".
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
    bool cancelErrors = false;
    bool cancelNewWindows = false;
    // Not owned: the test that sets it keeps the control alive.
    plat::HtmlControl* newWindowView = nullptr;
    bool allowMenus = true;
};

}  // namespace htmltest
