#pragma once
// The application's tests: a headless screen, a process table in which no
// real process is ended, modal requests answered by the test (the
// agreement, the tip of the day, message boxes), and an application
// object whose page frames and views are the test's: the templates of the
// page types the test names open the test view in the test frame.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CView.h"
#include "platform/win/ModalHook.h"
#include "shell/COrielApp.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageKindApi.h"
#include "shell/PageLinkRunner.h"
#include "shell/PageSaveCheck.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/support/ui/UiTest.h"

namespace shelltest {

// What the test page frames were asked, in order, one text each.
std::vector<std::string>& PageCalls();

class TestPageFrame : public CMDIChildWnd, public PageFrame {
    DECLARE_DYNCREATE(TestPageFrame)
public:
    void SetPageEntry(const PageEntry& entry) override;
    const PageEntry& GetPageEntry() const override { return m_entry; }
    int GetPageId() const override { return m_pageId; }
    DWORD GetStateFlags() const override { return m_stateFlags; }
    void SetStateFlags(DWORD flags) override;
    void OnFirstFrameCreated() override;
    void ApplyPageEntry(BOOL apply) override;
    void StartCommunicationOnce() override;
    void RunPageCommand(UINT command) override;
    void OnFrameCommand(const UINT* command, const DragDataRecord* record) override;
    void ShowReportCategory(WORD marketType) override;
    LRESULT SendCommRequest(const void* packet, int length, UINT flags, int serverKind) override;
    void TogglePageSettings() override;
    int CurrentMarketType() override { return m_marketType; }
    CWnd* GetActivePageView() override { return GetActiveView(); }

    PageEntry m_entry;
    int m_marketType = 0x1101;
    int m_pageId = -1;
    DWORD m_stateFlags = 0;
    std::vector<std::string> m_packets;

protected:
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileUpdate(WPARAM wParam, LPARAM lParam);
    // The announcement of a command chosen from the menu bar.
    LRESULT OnMenuAnnounced(WPARAM wParam, LPARAM lParam);
    // The page's own connect command, to see commands reach the page first.
    void OnConnect();

    DECLARE_MESSAGE_MAP()
};

// A page view that runs links and answers the save checks as told.
class TestPageView : public CView, public PageLinkRunner, public PageSaveCheck {
    DECLARE_DYNCREATE(TestPageView)
public:
    void OnDraw(CDC*) override {}
    BOOL RunPageLink(LPCTSTR link) override;
    BOOL AllowPageSave(int request) override;

    static std::set<int> s_allowedSaveChecks;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()
};

// The application with the test's page classes and its own instance link.
class TestApp : public COrielApp {
public:
    // The page types whose templates open the test view.
    std::set<int> pages;
    // The idle work throws, as a failing handler would.
    bool throwOnIdle = false;

    BOOL OnIdle(LONG lCount) override;

protected:
    std::filesystem::path InstanceLinkFolder() const override;
};

class ShellAppTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application with the command line; its result.
    BOOL Start(LPCTSTR commandLine = "");
    // The page frames open in the main window, in z-order.
    std::vector<TestPageFrame*> OpenPages() const;
    static std::string RunLog();

    testsupport::FakeProcessControl processes_;
    // The test view's kind: the templates of the page types the test names.
    std::optional<PageKinds::Registration> pageKind_;
    TestApp app_;
    // The template ids of the dialogs asked for, and message box texts.
    std::vector<UINT> dialogs_;
    std::vector<CString> messages_;
    // How the test answers message boxes.
    INT_PTR messageAnswer_ = IDOK;
    // How the test answers a dialog (nullopt: as a user would, which here
    // means not at all: the dialog runs).
    std::function<std::optional<INT_PTR>(const plat::ModalRequest&)> answer_;
    std::optional<plat::ModalHook::Scope> hook_;
};

}  // namespace shelltest
