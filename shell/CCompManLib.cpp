/*
 * Binds the formula manager's entry points and forwards calls to them, with a null pointer
 * standing for a missing entry. The program reaches its loader through a slot that starts at a
 * built-in one and can be switched to another.
 */
#include "shell/CCompManLib.h"

namespace {

struct CompManLibSlot {
    CCompManLib program;
    // Points into the slot itself, so the slot must not be copied or moved; it lives as a
    // function's static.
    CCompManLib* current = &program;
};

CompManLibSlot& TheCompManLibSlot() {
    static CompManLibSlot slot;
    return slot;
}

}  // namespace

BOOL CCompManLib::Load() {
    if (m_library.IsLoaded()) return TRUE;
    if (!m_library.Load()) return FALSE;
    // A missing entry does not fail the load: its pointer stays null and the matching call answers
    // 0 or does nothing.
    m_closeCompile = m_library.Find<ZelCloseCompileProc>(kZelCloseCompileEntry);
    m_openExpress = m_library.Find<ZelOpenExpressProc>(kZelOpenExpressEntry);
    m_openCompile = m_library.Find<ZelOpenCompileProc>(kZelOpenCompileEntry);
    m_onMessage = m_library.Find<ZelOnMessageProc>(kZelOnMessageEntry);
    m_showExpression = m_library.Find<KxShowExpressionProc>(kKxShowExpressionEntry);
    m_findExpression = m_library.Find<KxFindExpressionProc>(kKxFindExpressionEntry);
    m_setControlColor = m_library.Find<CompManSetControlColorProc>(kSetControlColorEntry);
    return TRUE;
}

void CCompManLib::Unload() {
    m_library.Free();
    // Without these resets the null tests in the calls below would pass and jump into the freed
    // library.
    m_closeCompile = nullptr;
    m_openExpress = nullptr;
    m_openCompile = nullptr;
    m_onMessage = nullptr;
    m_showExpression = nullptr;
    m_findExpression = nullptr;
    m_setControlColor = nullptr;
}

void CCompManLib::CloseCompile(LONG_PTR arg) {
    if (m_closeCompile) m_closeCompile(arg);
}

LRESULT CCompManLib::OpenExpress(LONG_PTR code, CompManRequest* request) {
    // Load binds all the entries, so this call also brings the others back after an Unload. If the
    // library is loaded but lacks this entry, Load returns at once and the answer is 0.
    if (!m_openExpress) Load();
    return m_openExpress ? m_openExpress(code, request) : 0;
}

LRESULT CCompManLib::OpenCompile(HWND window, LONG_PTR kind, LONG_PTR mode) {
    return m_openCompile ? m_openCompile(window, kind, mode) : 0;
}

LRESULT CCompManLib::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_onMessage ? m_onMessage(message, wParam, lParam) : 0;
}

void CCompManLib::SetControlColor(LONG_PTR value, const COLORREF* colours) {
    if (m_setControlColor) m_setControlColor(value, colours);
}

CExpression* CCompManLib::FindExpression(LPCSTR name) { return m_findExpression ? m_findExpression(name) : nullptr; }

CCompManLib* GetCompManLib() { return TheCompManLibSlot().current; }

CCompManLib* SetCompManLib(CCompManLib* lib) {
    CompManLibSlot& slot = TheCompManLibSlot();
    // The slot does not own a loader put in, so the caller keeps it alive while it is current.
    // After SetCompManLib(&a), a call with null returns &a and makes the built-in loader current
    // again.
    CCompManLib* previous = slot.current;
    slot.current = lib ? lib : &slot.program;
    return previous;
}
