/*
 * Watches the browser's own window for the editor. In edit mode PreTranslateMessage takes
 * shortcuts and the space key before the browser sees them, and TRUE ends the message there.
 * WindowProc lets the window handle each message first, then reports lost focus, pastes and
 * selection changes to the editor.
 */
#include "info/htmledit/CHtmlServerWnd.h"

#include "info/htmledit/CHtmlEditor.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr char kSpaceHtml[] = "&nbsp;";

// GetKeyState sets the high bit for a held key, which makes the result negative.
bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

BOOL CHtmlServerWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || !m_pEditor || m_pEditor->GetViewMode() != kHtmlCmdEditMode) return FALSE;
    const WPARAM key = pMsg->wParam;
    const bool ctrlOnly = KeyHeld(VK_CONTROL) && !KeyHeld(VK_SHIFT) && !KeyHeld(VK_MENU);
    // A key RunShortcut does not know goes on, so Ctrl+V still reaches the paste check below.
    if (ctrlOnly && RunShortcut(key)) return TRUE;
    if (key == VK_SPACE) {
        m_pEditor->GetDocument().InsertHtml(kSpaceHtml);
        return TRUE;
    }
    // A paste by keyboard is filtered as loaded content is.
    if ((ctrlOnly && key == 'V') || (KeyHeld(VK_SHIFT) && key == VK_INSERT)) m_pEditor->StartPolling();
    // The key goes on to the browser, which does the paste itself.
    return FALSE;
}

BOOL CHtmlServerWnd::RunShortcut(WPARAM key) const {
    CHtmlDocument& document = m_pEditor->GetDocument();
    const auto command = [this](int cmd) { m_pEditor->ExecCommand(cmd, 0, TRUE); };
    switch (key) {
    case 'H': command(kHtmlCmdHorizontalLine); return TRUE;
    // Swallowed without any action, so the browser never gets Ctrl+N.
    case 'N': return TRUE;
    case 'O': document.InsertColumnAtCell(TRUE); return TRUE;
    case 'R': document.InsertRowAtCell(TRUE); return TRUE;
    case 'S': m_pEditor->SaveAs(); return TRUE;
    case 'T': document.InsertTable(2, 2); return TRUE;
    case 'X': command(kHtmlCmdCut); return TRUE;
    case 'Y': command(kHtmlCmdRedo); return TRUE;
    case 'Z': command(kHtmlCmdUndo); return TRUE;
    default: return FALSE;
    }
}

LRESULT CHtmlServerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (!m_pEditor) return result;
    switch (message) {
    case WM_KILLFOCUS: m_pEditor->Notify(CHtmlEditor::kNotifyFocusLost, FALSE); break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kHtmlCmdPaste) m_pEditor->StartPolling();
        break;
    // Typing and clicking move the selection: the tool bar follows.
    case WM_KEYUP:
    case WM_LBUTTONUP: m_pEditor->OnUpdateUI(); break;
    default: break;
    }
    return result;
}
