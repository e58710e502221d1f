#pragma once
// An HTML editor on the headless HTML control, made over a placeholder of
// a recording host window that gets its notifications, with the first
// page ready. Message boxes are answered and recorded.

#include <memory>
#include <vector>

#include "info/htmledit/CHtmlEditor.h"
#include "platform/html/HtmlControl.h"
#include "platform/win/ModalHook.h"
#include "tests/support/ui/UiTest.h"

namespace htmledittest {

struct ShownBox {
    CString text;
    CString caption;
    UINT style;
};

class HtmlEditorTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new editor over a new placeholder of the host; ready when asked.
    std::unique_ptr<CHtmlEditor> MakeEditor(bool ready = true);
    // Lets the poll timer run.
    void Poll();
    // Loads the page and lets the editor filter it.
    void Load(const CString& html);
    CHtmlDocument& Document() { return editor_->GetDocument(); }
    plat::HtmlDom& Dom() { return Document().GetControl()->Dom(); }
    // The body's HTML as the control writes it.
    CString BodyHtml() { return Document().GetBody(FALSE).GetInnerHtml(); }
    // The first element of the tag.
    CHtmlElement First(LPCTSTR tag);
    // The caret at the start of the first element of the tag.
    void CaretIn(LPCTSTR tag, bool atEnd = false);
    // A key pressed on the control's window as the message loop
    // pre-translates it, with Ctrl held when asked; whether it was eaten.
    bool PreTranslateKey(int vk, bool ctrl = false);
    // The notification codes the host got, in order.
    std::vector<WPARAM> Notifications();

    HWND host_{};
    CWnd hostWnd_;
    std::vector<std::unique_ptr<CWnd>> placeholders_;
    std::unique_ptr<CHtmlEditor> editor_;
    std::vector<ShownBox> boxes_;
    std::unique_ptr<plat::ModalHook::Scope> answers_;
    // Answers the requests other than message boxes (declined when
    // empty).
    plat::ModalHook::Handler modalAnswer_;
};

}  // namespace htmledittest
