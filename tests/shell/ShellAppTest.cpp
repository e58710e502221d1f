/*
 * Provides the test frame, view and application that take the place of real pages, and the fixture
 * that runs the shell with them. Their methods mostly add a line of text to the shared list
 * PageCalls(), so a test can check which calls came and in what order by comparing strings. SetUp
 * installs the modal hook and a logging service, Start registers the view as a page kind and then
 * runs the application's own startup, and TearDown takes all of it down again.
 */
#include "tests/shell/ShellAppTest.h"

#include <stdexcept>

#include "comm/MarketTables.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/PageTypeApi.h"
#include "shell/ShellServices.h"
#include "shell/StatusIndexRequestApi.h"
#include "tests/shell/ShellFiles.h"
#include "tests/support/TestEnvironment.h"
#include "widgets/ToolkitChangesApi.h"

namespace shelltest {

// One list serves the whole test program, and SetUp empties it. The wording of the lines is
// compared literally by the tests, so changing a text here breaks them.
std::vector<std::string>& PageCalls() {
    static std::vector<std::string> calls;
    return calls;
}

IMPLEMENT_DYNCREATE(TestPageFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(TestPageFrame, CMDIChildWnd)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &TestPageFrame::OnDragData)
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &TestPageFrame::OnCompileUpdate)
    ON_REGISTERED_MESSAGE(g_msgAllMenu, &TestPageFrame::OnMenuAnnounced)
    ON_COMMAND(30004, &TestPageFrame::OnConnect)
END_MESSAGE_MAP()

void TestPageFrame::SetPageEntry(const PageEntry& entry) {
    m_entry = entry;
    // The handle tells whether the window existed when the entry arrived, which lets a test check
    // that order.
    PageCalls().push_back("entry " + entry.name.str() + (m_hWnd ? " with window" : " before window"));
}

void TestPageFrame::SetStateFlags(DWORD flags) {
    m_stateFlags = flags;
    PageCalls().push_back("flags " + std::to_string(flags));
}

void TestPageFrame::OnFirstFrameCreated() {
    PageCalls().push_back("first frame");
    // A frame that was given an entry keeps its name.
    if (!m_entry.name.IsEmpty()) return;
    // A page opened without an entry is the system page of its type.
    // Its views are not updated yet: the document is the first view's.
    const auto* view = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
    const CDocTemplate* pageTemplate = view->GetDocument()->GetDocTemplate();
    for (const PageTypeName& type : SystemPageTypes()) {
        // The document's template is compared with the one for each system page type. The loop
        // does not stop at a match, so if several types share a template, the last one gives the
        // name.
        if (GetTemplateByPageType(type.id) == pageTemplate) m_entry.name = type.name;
    }
}

void TestPageFrame::ApplyPageEntry(BOOL apply) { PageCalls().push_back("apply " + std::to_string(apply)); }

void TestPageFrame::StartCommunicationOnce() { PageCalls().push_back("communication"); }

void TestPageFrame::RunPageCommand(UINT command) { PageCalls().push_back("command " + std::to_string(command)); }

void TestPageFrame::OnFrameCommand(const UINT* command, const DragDataRecord* record) {
    // A null command is logged as 0, and the name is added only when there is a record: command
    // 30013 for 600000 reads "frame command 30013 600000".
    PageCalls().push_back("frame command " + std::to_string(command ? *command : 0) +
                          (record ? " " + record->Name().str() : std::string()));
}

void TestPageFrame::ShowReportCategory(WORD marketType) {
    PageCalls().push_back("category " + std::to_string(marketType));
}

LRESULT TestPageFrame::SendCommRequest(const void* packet, int length, UINT flags, int serverKind) {
    // The bytes are copied by length, so zero bytes inside a packet are kept and the caller's
    // buffer is not needed later.
    m_packets.emplace_back(static_cast<const char*>(packet), static_cast<std::size_t>(length));
    PageCalls().push_back("send " + std::to_string(flags) + " " + std::to_string(serverKind));
    return 1;
}

void TestPageFrame::TogglePageSettings() { PageCalls().push_back("page settings"); }

LRESULT TestPageFrame::OnDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    // Both wParam and the record's own type are logged, so a sender that lets them differ becomes
    // visible.
    PageCalls().push_back("drag " + std::to_string(wParam) + " " + std::to_string(record->type) + " " +
                          record->Name().str());
    return 1;
}

LRESULT TestPageFrame::OnCompileUpdate(WPARAM, LPARAM) {
    PageCalls().push_back("compile update");
    return 1;
}

LRESULT TestPageFrame::OnMenuAnnounced(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const MenuCommandRecord*>(lParam);
    PageCalls().push_back("announced " + std::to_string(wParam) + " " + record->text.str());
    return 1;
}

// Reached through the message map, whereas RunPageCommand is called directly; the different
// wording tells the two routes apart in the log.
void TestPageFrame::OnConnect() { PageCalls().push_back("page command 30004"); }

IMPLEMENT_DYNCREATE(TestPageView, CView)

BEGIN_MESSAGE_MAP(TestPageView, CView)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

std::set<int> TestPageView::s_allowedSaveChecks;

BOOL TestPageView::RunPageLink(LPCTSTR link) {
    PageCalls().push_back(std::string("link ") + link);
    return TRUE;
}

BOOL TestPageView::AllowPageSave(int request) {
    // The request is logged before the decision, so refused checks show up as well. With an empty
    // set every save is refused.
    PageCalls().push_back("save check " + std::to_string(request));
    return s_allowedSaveChecks.count(request) != 0;
}

void TestPageView::OnChar(UINT nChar, UINT, UINT) { PageCalls().push_back("char " + std::to_string(nChar)); }

void TestPageView::OnKeyDown(UINT nChar, UINT, UINT) { PageCalls().push_back("key " + std::to_string(nChar)); }

void TestPageView::OnSysKeyDown(UINT nChar, UINT, UINT) {
    PageCalls().push_back("system key " + std::to_string(nChar));
}

BOOL TestApp::OnIdle(LONG lCount) {
    // Lets a test see an exception leave the idle work; otherwise the program's own idle handling
    // runs.
    if (throwOnIdle) throw std::runtime_error("idle");
    return COrielApp::OnIdle(lCount);
}

std::filesystem::path TestApp::InstanceLinkFolder() const { return testsupport::ProgramFolder() / "link"; }

void ShellAppTest::SetUp() {
    UiTest::SetUp();
    PageCalls().clear();
    // The request is logged in place of the program's own service until TearDown restores the
    // default.
    GetShellServices().sendStatusIndexRequests = [] { PageCalls().push_back("index requests"); };
    TestPageView::s_allowedSaveChecks.clear();
    // Message boxes get the fixed answer messageAnswer_ and never reach answer_.
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            messages_.push_back(request.text);
            return messageAnswer_;
        }
        if (request.kind == plat::ModalKind::Dialog) dialogs_.push_back(request.templateId);
        // Once a test has set answer_, it decides for all remaining kinds, menus included. Without
        // it menus get no answer from the hook and everything else is cancelled.
        if (answer_) return answer_(request);
        // Menus run as a user drives them.
        if (request.kind == plat::ModalKind::PopupMenu) return std::nullopt;
        return IDCANCEL;
    });
}

void ShellAppTest::TearDown() {
    // The registration outlives startup and ends here, so the next test can register the same
    // class name without being refused.
    pageKind_.reset();
    // A default-built ShellServices supplies the function that SetUp replaced.
    GetShellServices().sendStatusIndexRequests = ShellServices().sendStatusIndexRequests;
    hook_.reset();
    // The closing flag and the market tables belong to the whole program, so they would carry over
    // into the next test if left as they are.
    SetProgramClosing(FALSE);
    DestroyAllMarketTables();
    UiTest::TearDown();
}

BOOL ShellAppTest::Start(LPCTSTR commandLine) {
    // The registration must stand before InitInstance runs. It copies the page types, so later
    // changes to app_.pages do not reach it.
    pageKind_.emplace(PageKind{.className = "TestPageView",
                               .templates = std::vector<int>(app_.pages.begin(), app_.pages.end()),
                               .frameClass = "TestPageFrame"});
    // InitInstance works with the command line that is set here, so this call has to come first.
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(commandLine), SW_SHOW);
    return app_.InitInstance();
}

std::vector<TestPageFrame*> ShellAppTest::OpenPages() const {
    std::vector<TestPageFrame*> pages;
    auto* main = dynamic_cast<CMDIFrameWnd*>(app_.m_pMainWnd);
    // Before startup, or without an MDI main window, the result is an empty list.
    if (!main) return pages;
    // GetWindow walks the children in their stacking order, so the first page in the result is the
    // topmost one, not the one opened first.
    for (HWND child = GetWindow(main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent makes no temporary object for an unknown handle; children that are
        // not test frames are passed over.
        if (auto* page = dynamic_cast<TestPageFrame*>(CWnd::FromHandlePermanent(child))) pages.push_back(page);
    }
    return pages;
}

std::string ShellAppTest::RunLog() { return ReadTextFile(SettingFile("runlog.dat")); }

}  // namespace shelltest
