/*
 * Starts the application anew for a test and gives the tests views, frames and a plain window that
 * log what reaches them. The window procedures hand a message to Record or to a member list and
 * then to the base class, so logging does not replace the normal handling. The message and focus
 * logs belong to the whole process, which is why SetUp empties them. A test calls Open for a page,
 * acts on it and then reads the logs through PacketsOf, UpdatedWindows or FocusChanges.
 */
#include "tests/frame/PageFrameFixture.h"

#include "foundation/ClassRoleApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"

IMPLEMENT_DYNCREATE(CKxBaseView, CView)
REGISTER_CLASS_ROLE(CKxBaseView, ClassRole::kBaseView);
IMPLEMENT_DYNCREATE(CViewCutPage, CKxBaseView)
REGISTER_CLASS_ROLE(CViewCutPage, ClassRole::kPageView);
IMPLEMENT_DYNCREATE(CRecordingFrame, CChildFrame)
IMPLEMENT_DYNAMIC(RecordingWnd, CWnd)

namespace {

// Only two messages are kept. The packet bytes are copied here because lParam lends the event for
// the length of the call; for a compile update lParam is not read, so its packet stays empty.
void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != g_msgCommData && message != g_msgCompileUpdateData) return;
    ReceivedMessage received{window, message, wParam, {}};
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    if (message == g_msgCommData && event && event->packet) {
        received.packet.assign(reinterpret_cast<const char*>(event->packet),
                               static_cast<std::size_t>(event->receivedLength));
    }
    ReceivedMessages().push_back(received);
}

}  // namespace

std::vector<ReceivedMessage>& ReceivedMessages() {
    static std::vector<ReceivedMessage> received;
    return received;
}

std::vector<std::string> PacketsOf(HWND window) {
    std::vector<std::string> packets;
    for (const ReceivedMessage& received : ReceivedMessages()) {
        if (received.window == window && received.message == g_msgCommData) packets.push_back(received.packet);
    }
    return packets;
}

std::vector<HWND> UpdatedWindows() {
    std::vector<HWND> windows;
    for (const ReceivedMessage& received : ReceivedMessages()) {
        if (received.message == g_msgCompileUpdateData) windows.push_back(received.window);
    }
    return windows;
}

std::vector<FocusChange>& FocusChanges() {
    static std::vector<FocusChange> changes;
    return changes;
}

void CViewCutPage::OnFocusViewChanged(BOOL gained) { FocusChanges().push_back({m_hWnd, gained}); }

LRESULT CKxBaseView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Record(m_hWnd, message, wParam, lParam);
    return CView::WindowProc(message, wParam, lParam);
}

LRESULT CRecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgGetZelMain) zelMain.push_back(wParam);
    return CChildFrame::WindowProc(message, wParam, lParam);
}

BOOL RecordingWnd::Make(CWnd* parent) { return Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent, 0); }

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Record(m_hWnd, message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

namespace frametest {

void PageFrameTest::SetUp() {
    UiTest::SetUp();
    // Emptied before the start, so what InitInstance sends stays in the logs and a test that wants
    // its own messages alone clears them again.
    ReceivedMessages().clear();
    FocusChanges().clear();
    // Installed before InitInstance, so a dialog of the start itself is answered and waits for no
    // user.
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) return std::nullopt;
        if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.text);
        return IDCANCEL;
    });
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    ASSERT_TRUE(app_.InitInstance());
}

void PageFrameTest::TearDown() {
    // The hook's callback holds this fixture, so it goes first.
    hook_.reset();
    UiTest::TearDown();
}

CChildFrame* PageFrameTest::Open(CRuntimeClass* viewClass, int pageType, CRuntimeClass* frameClass, const char* name) {
    // The fixture keeps the template beyond this call. The vector holds pointers, so a later Open
    // does not move a template that earlier frames came from.
    templates_.push_back(std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), frameClass, viewClass));
    CKxMultiDocTemplate& pageTemplate = *templates_.back();
    CDocument* document = pageTemplate.CreateNewDocument();
    PageEntry entry;
    entry.pageType = pageType;
    entry.name = name;
    auto* frame = static_cast<CChildFrame*>(pageTemplate.CreateNewFrame(document, nullptr, &entry));
    // A null frame goes back to the caller, which has to check it.
    if (frame) pageTemplate.InitialUpdateFrame(frame, document, TRUE);
    return frame;
}

}  // namespace frametest
