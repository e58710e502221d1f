#pragma once
// A main window with one open page frame, for the splitters and bars that
// ask the active page frame for its views, its focus and whether it is
// busy. The page's views are recording page views that hand their keys
// to their splitter, as the page views do.

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/PageContentView.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/support/ui/UiTest.h"

namespace shelltest {

// A page frame the test makes busy and gives an active page view; it
// keeps dialog bars and counts its layouts.
class FixturePageFrame : public TestPageFrame, public FrameBarHost {
public:
    BOOL idle = TRUE;
    CWnd* pageView = nullptr;
    int layouts = 0;
    int workspaceFills = 0;
    FrameBarTable bars;

    BOOL IsIdle() override { return idle; }
    CWnd* GetActivePageView() override { return pageView; }
    FrameBarTable& GetBarTable() override { return bars; }
    void ToggleWorkspaceFill() override { ++workspaceFills; }
    void RecalcLayout(BOOL bNotify = TRUE) override {
        ++layouts;
        TestPageFrame::RecalcLayout(bNotify);
    }
};

// A page view that notes its focus changes and the keys and answers it
// gets; the keys it gets itself go to its parent as "ZEL_PARENT_MSG".
class RecordingPageView : public CView, public PageContentView {
    DECLARE_DYNCREATE(RecordingPageView)
public:
    std::vector<std::string> calls;

    void OnDraw(CDC* pDC) override;
    void OnFocusViewChanged(BOOL gained) override { calls.push_back(gained ? "gained" : "lost"); }
    void ReleaseChartPart() override { calls.push_back("released"); }
    CString GetPageTitle() override { return title; }

    CString title;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class PageFrameTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
    FixturePageFrame* page_ = nullptr;
};

}  // namespace shelltest
