#pragma once
// The application started headless with its main frame, pages opened in
// child frames from a page template, and views of the page-view classes
// of the layers above (found by name, as the frame finds them) that record
// the answers and updates they are sent.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/CChildFrame.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWnd.h"
#include "platform/win/ModalHook.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/PageContentView.h"
#include "shell/PageTypeApi.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"

// "ZEL Comm Data" or "Compile Update Data" as a window got it.
struct ReceivedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    // Of "ZEL Comm Data": the bytes of the event's packet at that moment.
    std::string packet;
};
std::vector<ReceivedMessage>& ReceivedMessages();
// The packets a window got with "ZEL Comm Data", in order.
std::vector<std::string> PacketsOf(HWND window);
// The windows that got "Compile Update Data", in order.
std::vector<HWND> UpdatedWindows();

class CKxBaseView : public CView {
    DECLARE_DYNCREATE(CKxBaseView)
public:
    void OnDraw(CDC*) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A page view: it records how the page's focus moves.
class CViewCutPage : public CKxBaseView, public PageContentView {
    DECLARE_DYNCREATE(CViewCutPage)
public:
    void OnFocusViewChanged(BOOL gained) override;
    void ReleaseChartPart() override {}
    CString GetPageTitle() override { return CString(); }
};

// Each page view told of the page's focus, and whether it gained it.
struct FocusChange {
    HWND view;
    BOOL gained;
    friend bool operator==(const FocusChange&, const FocusChange&) = default;
};
std::vector<FocusChange>& FocusChanges();

// A page frame that records its prompts and the "ZEL_GET_ZELMAIN"
// sub-commands it is sent or posted.
class CRecordingFrame : public CChildFrame {
    DECLARE_DYNCREATE(CRecordingFrame)
public:
    void ShowWaitPrompt(const CString& text) override { prompts.push_back(text); }

    std::vector<CString> prompts;
    std::vector<WPARAM> zelMain;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A window that records what it is sent.
class RecordingWnd : public CWnd {
    DECLARE_DYNAMIC(RecordingWnd)
public:
    BOOL Make(CWnd* parent);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

namespace frametest {

class TestApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

class PageFrameTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame* Main() const { return static_cast<CMainFrame*>(app_.m_pMainWnd); }
    // A page of the view class in a new child frame of the class; without
    // a name, the system page of its type.
    CChildFrame* Open(CRuntimeClass* viewClass, int pageType = kPageTypeReport,
                      CRuntimeClass* frameClass = RUNTIME_CLASS(CChildFrame), const char* name = "");

    testsupport::FakeProcessControl processes_;
    std::optional<plat::ModalHook::Scope> hook_;
    // The texts of the message boxes shown.
    std::vector<CString> boxes_;
    TestApp app_;
    std::vector<std::unique_ptr<CKxMultiDocTemplate>> templates_;
};

}  // namespace frametest
