#pragma once
// The HTML views' tests: a headless screen with an application object, a
// main MDI window and an active page frame that notes what the views hand
// it (requests, drag records, commands, typed characters, report markets).

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/ui/UiTest.h"

namespace infotest {

class RecordingPageFrame : public shelltest::StubPageFrame {
public:
    void RunPageCommand(UINT command) override { handed.push_back("command " + std::to_string(command)); }
    CWnd* GetActivePageView() override { return activePageView; }
    LRESULT SendCommRequest(const void* packet, int length, UINT flags, int serverKind) override {
        sent.push_back({std::string(static_cast<const char*>(packet), length), flags, serverKind});
        return 0;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // "request", "drag <wParam> <type> <name>", "wm_command <id>",
    // "char <code>", "command <id>", "module <operation> <data kind>
    // [<folder> <title>]" (answered by the information module), in order.
    std::vector<std::string> handed;
    // The bytes of the requests handed over.
    std::vector<std::string> requests;
    CWnd* activePageView = nullptr;
    // The requests sent through the frame, with their flags and kinds.
    struct SentRequest {
        std::string packet;
        UINT flags = 0;
        int serverKind = 0;
    };
    std::vector<SentRequest> sent;
};

// The window's rectangle on the screen.
CRect WindowRect(CWnd* window);

// Hands the window a complete answer ("ZEL Comm Data").
void SendCompleteAnswer(CWnd* window, const std::string& answer);

class HtmlPageTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A page file of the program folder holding the HTML; its path.
    static CString WritePage(const char* name, const char* html);
    // The system page of the type, open in a page frame of its own with the
    // view (made by the caller) as its document's view; closed by TearDown.
    RecordingPageFrame* OpenSystemPage(int pageType, CView* view);

    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    RecordingPageFrame* frame_ = nullptr;
    std::vector<RecordingPageFrame*> pages_;
};

}  // namespace infotest
