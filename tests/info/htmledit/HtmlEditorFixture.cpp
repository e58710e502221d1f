/*
 * Puts an editor on a visible host window and gives the tests helpers that load a page, place the
 * caret, press a key and read back what the host was told. Page work runs on the editor's timer,
 * so Load ends with Poll, which advances the clock by one poll period and pumps the messages.
 * Message boxes raised meanwhile are answered with IDOK and kept in boxes_, while other modal
 * requests go to modalAnswer_ if a test has set it.
 */
#include "tests/info/htmledit/HtmlEditorFixture.h"

#include "platform/afx/CWinThread.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/sys/Clock.h"

namespace htmledittest {

void HtmlEditorTest::SetUp() {
    UiTest::SetUp();
    host_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 400});
    hostWnd_.Attach(host_);
    // Hooked before the first editor is made, so that a box shown during its creation is recorded
    // too. The handler reads modalAnswer_ at the time of the request, so a test can set or replace
    // it later.
    answers_ = std::make_unique<plat::ModalHook::Scope>([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox && modalAnswer_) return modalAnswer_(request);
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes_.push_back({request.text, request.caption, request.style});
        return IDOK;
    });
    editor_ = MakeEditor();
}

void HtmlEditorTest::TearDown() {
    // The editor goes first, while its placeholder, its host and the modal hook still exist. The
    // wrappers are detached before the base class tears down, so none still holds a handle when
    // the fixture's members are destroyed.
    editor_.reset();
    answers_.reset();
    for (auto& placeholder : placeholders_) placeholder->Detach();
    hostWnd_.Detach();
    UiTest::TearDown();
}

std::unique_ptr<CHtmlEditor> HtmlEditorTest::MakeEditor(bool ready) {
    auto placeholder = std::make_unique<CWnd>();
    // The placeholder joins the vector only after the editor is made, so the size is its index:
    // the first gets id 100, the second 101.
    placeholder->Attach(MakeChild(host_, 100 + static_cast<int>(placeholders_.size()), {10, 20, 410, 320}));
    auto editor = std::make_unique<CHtmlEditor>();
    editor->CreateEditor(placeholder.get(), &hostWnd_, &hostWnd_, FALSE, TRUE, TRUE);
    // Moving the pointer leaves the CWnd where it is, so the address given to CreateEditor stays
    // good until the fixture is destroyed.
    placeholders_.push_back(std::move(placeholder));
    if (ready) {
        Pump();
        plat::Clock::Advance(CHtmlEditor::kPollMs);
        Pump();
    }
    return editor;
}

void HtmlEditorTest::Poll() {
    plat::Clock::Advance(CHtmlEditor::kPollMs);
    Pump();
}

void HtmlEditorTest::Load(const CString& html) {
    Document().SetDocumentHtml(html);
    Poll();
}

CHtmlElement HtmlEditorTest::First(LPCTSTR tag) {
    const std::vector<CHtmlElement> found = Document().GetElementsByTagName(tag);
    return found.empty() ? CHtmlElement() : found.front();
}

void HtmlEditorTest::CaretIn(LPCTSTR tag, bool atEnd) { Dom().PlaceCaret(First(tag).GetId(), atEnd); }

bool HtmlEditorTest::PreTranslateKey(int vk, bool ctrl) {
    // Ctrl is pressed and pumped before the key, so that the key state already shows it when the
    // message is translated. The key itself goes straight to AfxPreTranslateMessage, whose result
    // is the answer, and Ctrl is released again for the next call.
    if (ctrl) {
        backend_->KeyDown(VK_CONTROL);
        Pump();
    }
    MSG msg{};
    msg.hwnd = Document().GetControl()->Window();
    msg.message = WM_KEYDOWN;
    msg.wParam = static_cast<WPARAM>(vk);
    const bool eaten = AfxPreTranslateMessage(&msg);
    if (ctrl) {
        backend_->KeyUp(VK_CONTROL);
        Pump();
    }
    return eaten;
}

std::vector<WPARAM> HtmlEditorTest::Notifications() {
    std::vector<WPARAM> codes;
    for (const testsupport::Record& record : Records(WM_IDLEUPDATECMDUI)) {
        if (record.hwnd == host_) codes.push_back(record.wParam);
    }
    return codes;
}

}  // namespace htmledittest
