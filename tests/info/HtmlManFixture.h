#pragma once
// A started application with one split analysis page whose view is an
// HTML manager view of 480 x 360 pixels, in a page frame that notes what
// the browser panes hand it, and local pages to show.

#include <string>
#include <vector>

#include "frame/CChildFrame.h"
#include "platform/base/CString.h"
#include "tests/views/AnalysisPageFixture.h"

class CKxHtmlManView;
class CKxIEView;
class CZelCoolTab;

namespace infotest {

class CNotingChildFrame : public CChildFrame {
    DECLARE_DYNCREATE(CNotingChildFrame)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // "char <code>", "title <text>", "new tab <wParam>", "command <id>",
    // "drag <code> <name>".
    std::vector<std::string> noted;
    // What a request for a new tab answers.
    CWnd* newTab = nullptr;
};

class HtmlManTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override;

    // A page file of the program folder holding the HTML; its path.
    static CString WritePage(const char* name, const char* html);
    // A page titled `title` whose body is `body`.
    static CString WriteTitledPage(const char* name, const char* title, const char* body = "");
    std::vector<std::string> TabTitles() const;
    CKxIEView* Pane(int index) const;

    CNotingChildFrame* frame_ = nullptr;
    CKxHtmlManView* manager_ = nullptr;
    CZelCoolTab* strip_ = nullptr;
};

}  // namespace infotest
