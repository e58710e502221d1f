/*
 * Ties C++ objects to window handles and turns window messages into calls on those objects. A
 * handle map links each handle to its attached object or to a temporary wrapper; WindowProc offers
 * a message to OnWndMsg, which routes commands, notifications and mapped messages, and whatever is
 * left goes to DefWindowProc. Messages a control sends its parent are first reflected to the
 * control's own object, if it has one attached. Default and ReflectLastMsg work on the thread's
 * current message, so they belong inside a handler. An object's link ends in OnNcDestroy, which
 * detaches it and calls PostNcDestroy last.
 */
#include "platform/afx/CWnd.h"

#include <algorithm>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CScrollBar.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/afx/detail/HandleWrapperMap.h"
#include "platform/afx/detail/MenuTable.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/DialogNavigationApi.h"
#include "platform/controls/DragListApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/sys/CException.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

// The map lists only messages CWnd itself acts on: a window's last one and those that concern its
// controls or menu items. Handlers such as OnSize run only when a derived class maps them.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace plat {
namespace {

using WindowMap = detail::HandleWrapperMap<CWnd>;

// Records what an update handler does to a command, without an item.
class CommandStateProbe : public CCmdUI {
public:
    // Stays TRUE when no update handler is found or the handler does not call Enable, so such a
    // command counts as enabled.
    BOOL enabled = TRUE;

    void Enable(BOOL bOn) override {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Check marks, radio marks and text are ignored, as there is no item to change.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

// A modal loop running on a window, found by EndModalLoop through the
// window's handle (the object may be gone when the loop returns).
struct ModalRun {
    HWND hwnd;
    ModalLoop* loop;
    // Set by EndModalLoop, so the loop's hook stops asking ContinueModal.
    bool ended;
};

// One list per thread, with the innermost loop last. The entries point at locals of RunModalLoop,
// which takes its own out before it returns.
std::vector<ModalRun*>& ModalRuns() {
    thread_local std::vector<ModalRun*> runs;
    return runs;
}

// The control colour messages are numbered consecutively, so a range test covers them.
bool IsControlColorMessage(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// Visits each child before that child's own descendants. With onlyPermanent the object is called
// directly, and a child without one is passed over.
void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
    for (HWND child = GetTopWindow(parent); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        if (!onlyPermanent) {
            SendMessage(child, message, wParam, lParam);
        } else if (CWnd* wnd = CWnd::FromHandlePermanent(child)) {
            AfxCallWndProc(wnd, child, message, wParam, lParam);
        }
        // Goes on below a child that has no object, since its descendants may have one.
        if (deep) SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

// The result may be a temporary wrapper, which is fit for immediate use but not for keeping:
// DeleteTempMap may drop it once the window is gone.
CWnd* Wrap(HWND hwnd) { return CWnd::FromHandle(hwnd); }

// The first descendant with the id, depth first (only those attached to
// an object when onlyPermanent).
CWnd* FindDescendant(HWND parent, int id, BOOL onlyPermanent) {
    for (HWND child = GetTopWindow(parent); child; child = GetNextWindow(child, GW_HWNDNEXT)) {
        CWnd* found = nullptr;
        // With onlyPermanent, a child that has the id but no attached object leaves found null, so
        // the search continues below it and then among its siblings.
        if (GetDlgCtrlID(child) == id) found = onlyPermanent ? CWnd::FromHandlePermanent(child) : Wrap(child);
        if (!found) found = FindDescendant(child, id, onlyPermanent);
        if (found) return found;
    }
    return nullptr;
}

HWND HandleOf(const CWnd* wnd) { return wnd ? wnd->m_hWnd : HWND(); }

}  // namespace
}  // namespace plat

CWnd::~CWnd() {
    // Temporary wrappers and detached objects do not own the window and leave it as it is.
    if (!m_hWnd || FromHandlePermanent(m_hWnd) != this) return;
    if (GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId()) {
        // Only CWnd's own handlers see the last messages now.
        ::DestroyWindow(m_hWnd);
    } else {
        // A window can be destroyed only by the thread that made it. From another thread, its
        // earlier procedure is put back and the window lives on without this object.
        UnsubclassWindow();
    }
    // Does nothing more to the map when the steps above have already detached the object and
    // cleared m_hWnd.
    Detach();
}

// The function passed in makes the wrapper for a handle the map has no object for.
CWnd* CWnd::FromHandle(HWND hWnd) {
    return plat::WindowMap::Find(hWnd.value, [hWnd] { return new CWnd(hWnd); });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return plat::WindowMap::FindPermanent(hWnd.value); }

// Only wrappers whose window no longer exists are dropped; the wrapper of a living window stays
// usable across idle processing.
void CWnd::DeleteTempMap() {
    const auto alive = [](DWORD handle) { return ::IsWindow(HWND(handle)) != FALSE; };
    plat::WindowMap::DeleteDeadTemporaries(alive);
    plat::detail::SweepTypedWrappers();
}

// Refuses a null handle and one that already has an attached object, even this one, so a handle
// has at most one. A window this object held before is let go, not destroyed.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || FromHandlePermanent(hWndNew)) return FALSE;
    if (m_hWnd) Detach();
    m_hWnd = hWndNew;
    plat::WindowMap::Attach(hWndNew.value, this);
    return TRUE;
}

// Only breaks the link: the window keeps its current procedure, and UnsubclassWindow is the call
// that restores it. m_pfnSuper goes too, because it belongs to the window just released.
HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd) plat::WindowMap::Detach(hWnd.value, this);
    m_hWnd = HWND();
    m_pfnSuper = nullptr;
    return hWnd;
}

// The object is attached first, so that when AfxWndProc takes over the very next message finds it.
// PreSubclassWindow runs in between, with m_hWnd valid but the old procedure still in place.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already uses AfxWndProc leaves m_pfnSuper null; storing it would send default
    // processing back into the framework's own procedure.
    if (previous != &AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    // A missing control gives a null handle, which SubclassWindow refuses.
    return pParent ? SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // Read before Detach clears it. Without a saved procedure the window falls back to the
    // system's default one.
    const WNDPROC previous = m_pfnSuper ? m_pfnSuper : &::DefWindowProc;
    SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    return Detach();
}

// Makes child windows only, as WS_CHILD is added to any style. The rectangle's corners become a
// position and a size: (10, 20, 110, 70) is placed at (10, 20), 100 wide and 50 high. The id
// travels in the menu argument, as the system expects for a child.
BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, plat::HandleOf(pParentWnd), HMENU(nID),
                    pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change any of these values, because the creation call below reads them
    // from cs. When it refuses, PostNcDestroy still runs, so a class that deletes itself there
    // does so after a failed creation too.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The hook attaches this object while the system creates the window, so its handlers already
    // see the creation messages.
    AfxHookWindowCreate(this);
    const HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                       cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window that failed before it was attached never saw WM_NCDESTROY.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    // PostNcDestroy may have deleted the object by now, so only the local handle is read.
    return hWnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, plat::HandleOf(pParentWnd), HMENU(nID), lpParam);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// Supplies the framework's window class when none was named. An override that skips this must name
// a class itself.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxWndClass);
    return TRUE;
}

// For derived classes: SubclassWindow calls it once m_hWnd is set and before messages arrive.
void CWnd::PreSubclassWindow() {}

// The last call on an object whose window is gone or could not be made; a class whose objects live
// on the heap can delete itself here.
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the attached objects from its own window upwards; windows without one are
// skipped. The stop window is still asked before the walk ends, and a null hWndStop lets it run to
// the topmost parent.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = FromHandlePermanent(hWnd);
        if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

// A derived class can override this to see a message before its message map does.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// TRUE means handled, and *pResult then holds the answer; on FALSE it is left alone here and
// WindowProc goes on to default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
        // WM_COMMAND answers 1 when handled and 0 when not.
        result = handled;
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        handled = header && OnNotify(wParam, lParam, &result);
    } else if (plat::IsDragListMessage(message) && lParam &&
               ReflectMessage(reinterpret_cast<const DRAGLISTINFO*>(lParam)->hWnd, message, wParam, lParam, &result)) {
        // A drag list's notifications are its own first.
        handled = TRUE;
    } else {
        const bool controlColor = plat::IsControlColorMessage(message);
        // The control colour messages share the single WM_CTLCOLOR entry of the map.
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(controlColor ? WM_CTLCOLOR : message, 0, 0);
        if (!entry) return FALSE;
        plat::MessageCall call;
        call.message = message;
        call.wParam = wParam;
        call.lParam = lParam;
        // Tells the handler which kind of control asks: WM_CTLCOLORMSGBOX gives 0 and
        // WM_CTLCOLORSTATIC, six above it, gives 6.
        call.id = controlColor ? message - WM_CTLCOLORMSGBOX : 0;
        handled = DispatchEntry(*entry, call);
        result = call.result;
    }
    // The handler may have deleted this object: only the caller's result is touched.
    if (handled && pResult) *pResult = result;
    return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control keeps its built-in behaviour this way: what the object does not handle
    // goes to the procedure it had before.
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived, so a handler that changes its own arguments does not change
// what default processing sees.
LRESULT CWnd::Default() {
    const MSG& msg = plat::detail::FrameworkThreadState::Current().currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &plat::detail::FrameworkThreadState::Current().currentMessage; }

// Runs the command's update handler against a probe instead of a menu item, so the enabled state
// is asked afresh each time.
BOOL CWnd::IsCommandEnabled(UINT nID) {
    plat::CommandStateProbe probe;
    probe.m_nID = nID;
    OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const HWND hWndCtrl(static_cast<DWORD>(lParam));
    int nCode = HIWORD(wParam);
    // The system passes no control handle for menus and accelerators. Their high word only tells
    // the two apart, so it is replaced by CN_COMMAND and both reach the same handler.
    if (!hWndCtrl) {
        // A menu item or an accelerator; a disabled command is dropped.
        if (nID == 0) return FALSE;
        // Answers TRUE although no handler ran, so the command is not passed on for default
        // processing.
        if (!IsCommandEnabled(nID)) return TRUE;
        nCode = CN_COMMAND;
    } else {
        // The control's own object gets its notification first, and the parent's handlers see it
        // only if the control declines. For a button with id 100 that is clicked, nID is 100 and
        // nCode is 0 (BN_CLICKED).
        if (ReflectMessage(hWndCtrl, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectMessage(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // WM_NOTIFY in the high word keeps notifications apart from commands with the same code.
    // NM_CLICK is -2, so its low word 0xFFFE and WM_NOTIFY (0x004E) give 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY), &notify,
                    nullptr);
}

// FALSE when the control has no attached object or its object declines; the caller then handles
// the message itself.
BOOL CWnd::ReflectMessage(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    return child ? child->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

// Valid only while a message is being handled, as it sends the thread's current message and not
// one from the caller.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    const MSG* msg = GetCurrentMessage();
    return ReflectMessage(hWndChild, msg->message, msg->wParam, msg->lParam, pResult);
}

// A control class overrides this to take its parent's messages directly; otherwise they go to the
// control's message map.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT ignored = 0;
    // OnCommand passes no result pointer, and the branches below write through it.
    if (!pResult) pResult = &ignored;
    if (message == WM_COMMAND) {
        // The reflect base sets these codes apart from ordinary ones, and id 0 stands in for the
        // control's id, as the control is handling its own notification.
        const int code = MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND);
        // The qualified call passes over OnCmdMsg overrides, so a reflected command stays with the
        // control and is not routed to other targets.
        if (!CCmdTarget::OnCmdMsg(0, code, nullptr, nullptr)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, header};
        const int code = MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY);
        return CCmdTarget::OnCmdMsg(0, code, &notify, nullptr);
    }
    if (plat::IsControlColorMessage(message)) {
        // The reflected form is one message for the whole group, so the kind of control moves into
        // lParam. The control handle that was there is not needed: it is this window.
        return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, wParam, message - WM_CTLCOLORMSGBOX, pResult);
    }
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
            // With the base added, a control can map a reflected WM_HSCROLL separately from one
            // sent by a scroll bar of its own.
            return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        default:
            // WM_COMPAREITEM, WM_DELETEITEM and the drag list messages end here; a control that
            // wants them overrides OnChildNotify.
            return FALSE;
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    plat::SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::RunModalLoop(DWORD dwFlags) {
    // Kept in a local because the window, and this object with it, may be gone before the loop
    // returns.
    const HWND hwnd = m_hWnd;
    plat::ModalRun run{hwnd, nullptr, false};
    plat::ModalLoop::Hooks hooks;
    // Messages go through the thread's own pump, so PreTranslateMessage still applies while the
    // window is modal.
    hooks.pump = [](MSG& msg) { return plat::PumpThreadMessage(msg); };
    hooks.continueModal = [this, &run] {
        // The object is only asked while its window (and so the object) lives.
        return !run.ended && FromHandlePermanent(run.hwnd) == this && ContinueModal();
    };
    plat::ModalLoop loop(hwnd, ::GetParent(hwnd), hooks);
    run.loop = &loop;
    auto& runs = plat::ModalRuns();
    runs.push_back(&run);
    // From here on only locals are used.
    const int result = loop.Run(dwFlags);
    runs.erase(std::find(runs.begin(), runs.end(), &run));
    return result;
}

BOOL CWnd::ContinueModal() { return TRUE; }

void CWnd::EndModalLoop(int nResult) {
    auto& runs = plat::ModalRuns();
    // Searches from the newest entry, so when loops are nested on one window the inner one ends.
    // Nothing happens for a window without a loop on the calling thread.
    auto it = std::find_if(runs.rbegin(), runs.rend(), [this](const plat::ModalRun* run) { return run->hwnd == m_hWnd; });
    if (it == runs.rend()) return;
    (*it)->ended = true;
    (*it)->loop->End(nResult);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace plat {
namespace {

BOOL ChangeStyle(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, index));
    // Removal comes first, so a bit named in both sets ends up set. Style 6 with 2 removed and 1
    // added becomes 5.
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    SetWindowLong(hwnd, index, static_cast<LONG>(changed));
    // Callers pass flags such as SWP_FRAMECHANGED when the new style alters the frame, which the
    // system does not recompute from the style change alone.
    if (flags) {
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

}  // namespace
}  // namespace plat

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return plat::ChangeStyle(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return plat::ChangeStyle(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    const int length = ::GetWindowTextLength(m_hWnd);
    // The length leaves out the terminator while the system's count includes it: a text of 3
    // characters needs a count of 4. The string is then cut to what was really copied, should the
    // text have become shorter in between.
    const int copied = ::GetWindowText(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    rString.ReleaseBuffer(copied);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

// Returns the id the window had before.
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

CWnd* CWnd::GetDlgItem(int nID) const { return plat::Wrap(::GetDlgItem(m_hWnd, nID)); }

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

// A result of 0 may be a real zero or a text that is no number; *lpTrans tells which.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

// A missing control leaves the string empty and gives 0, just like a control without text.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item) CWnd::FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return plat::Wrap(::GetNextDlgTabItem(m_hWnd, plat::HandleOf(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return plat::Wrap(::GetNextDlgGroupItem(m_hWnd, plat::HandleOf(pWndCtl), bPrevious));
}

// With TRUE the controls' contents go to the object's members, with FALSE the other way.
// DoDataExchange reports a failure by throwing, so fields handled before it keep their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CException* exception) {
        // A refused field (CUserException, the user was told) or a
        // missing control.
        exception->Delete();
        return FALSE;
    }
    return TRUE;
}

// Without an override there is nothing to exchange and UpdateData succeeds.
void CWnd::DoDataExchange(CDataExchange*) {}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    return plat::FindDescendant(m_hWnd, nID, bOnlyPerm);
}

CWnd* CWnd::GetParent() const { return plat::Wrap(::GetParent(m_hWnd)); }

// Returns the parent the window had before. A null new parent makes it a child of the desktop.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return plat::Wrap(::SetParent(m_hWnd, plat::HandleOf(pWndNewParent))); }

CWnd* CWnd::GetOwner() const { return plat::Wrap(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetTopLevelParent() const { return plat::Wrap(::GetAncestor(m_hWnd, GA_ROOT)); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return plat::Wrap(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetNextWindow(UINT nFlag) const { return plat::Wrap(::GetNextWindow(m_hWnd, nFlag)); }

CWnd* CWnd::GetTopWindow() const { return plat::Wrap(::GetTopWindow(m_hWnd)); }

// The search starts at the parent, so a frame does not find itself, and it passes over windows
// without an attached object.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

// Climbs from the nearest frame, or from this window when it is one, until a frame has no other
// around it. Null when the window is in no frame.
CFrameWnd* CWnd::GetTopLevelFrame() const {
    auto* self = const_cast<CWnd*>(this);
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(self) : GetParentFrame();
    while (frame) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (!outer) break;
        frame = outer;
    }
    return frame;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, plat::HandleOf(pWnd)); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// TRUE when the window was disabled before the call; it does not report success.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

// TRUE when the window was visible before the call.
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect window;
    GetWindowRect(&window);
    CRect area;
    CRect bounds;
    const HWND parent = ::GetParent(m_hWnd);
    // A child is positioned in its parent's client coordinates, so its rectangle is converted to
    // them. Other windows stay in screen coordinates.
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(parent, &area);
        bounds = area;
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&window.left));
        ::ScreenToClient(parent, reinterpret_cast<POINT*>(&window.right));
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &bounds, 0);
        const HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        area = bounds;
        // A hidden or minimised owner gives no useful place, so the work area is used instead.
        if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
    }
    // In an area from 0 to 800, a window 300 wide gets x = 0 + (800 - 300) / 2 = 250.
    int x = area.left + (area.Width() - window.Width()) / 2;
    int y = area.top + (area.Height() - window.Height()) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // Keeps the window inside the work area. The left and top edges are applied last and win
        // when it does not fit: with bounds from 0 to 1000 and a width of 1200, the inner step
        // gives at most -200 and the outer one 0, so the caption stays reachable.
        x = std::max<int>(bounds.left, std::min<int>(x, bounds.right - window.Width()));
        y = std::max<int>(bounds.top, std::min<int>(y, bounds.bottom - window.Height()));
    }
    ::SetWindowPos(m_hWnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A null pWndInsertAfter means the top of the order unless SWP_NOZORDER is given.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, plat::HandleOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// A rectangle is passed as its two corner points, hence the count of 2; a null window stands for
// the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, HWND(), reinterpret_cast<POINT*>(lpRect), 2); }

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(HWND(), m_hWnd, reinterpret_cast<POINT*>(lpRect), 2); }

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, plat::HandleOf(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, plat::HandleOf(pwndTo), reinterpret_cast<POINT*>(lpRect), 2);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }

CWnd* CWnd::SetFocus() { return plat::Wrap(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return plat::Wrap(::GetFocus()); }

CWnd* CWnd::SetActiveWindow() { return plat::Wrap(::SetActiveWindow(m_hWnd)); }

CWnd* CWnd::GetActiveWindow() { return plat::Wrap(::GetActiveWindow()); }

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::GetForegroundWindow() { return plat::Wrap(::GetForegroundWindow()); }

CWnd* CWnd::SetCapture() { return plat::Wrap(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return plat::Wrap(::GetCapture()); }

CWnd* CWnd::GetDesktopWindow() { return plat::Wrap(::GetDesktopWindow()); }

CWnd* CWnd::WindowFromPoint(POINT point) { return plat::Wrap(::WindowFromPoint(point)); }

CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return plat::Wrap(::ChildWindowFromPoint(m_hWnd, point)); }

// Lays out the bars along a window's edges and gives what remains to one other child. Each bar
// gets WM_SIZEPARENT with the shared layout and takes its strip from layout.rect, so the
// children's order decides which bar lies outermost.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    // The flag can be combined with a mode, so it is taken out before modes are compared.
    const UINT mode = nFlags & ~reposNoPosLeftOver;
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = bStretch;
    if (lpRectClient) {
        layout.rect = *lpRectClient;
    } else {
        ::GetClientRect(m_hWnd, &layout.rect);
    }
    // A query moves nothing, so it gets no deferred batch. The 8 is only a starting size; the
    // batch grows when more windows are added.
    if (mode != reposQuery) layout.hDWP = ::BeginDeferWindowPos(8);
    HWND leftOver;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        // Ids count as 16 bits here, so a bar made with id -1 is laid out too.
        const UINT id = static_cast<WORD>(::GetDlgCtrlID(child));
        if (id == nIDLeftOver) {
            // Only remembered here, since its rectangle is not known until the last bar has taken
            // its strip.
            leftOver = child;
        } else if (id >= nIDFirst && id <= nIDLast && FromHandlePermanent(child)) {
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
        }
    }
    // Reports the space left when stretching, otherwise the size the bars need, starting at (0,
    // 0).
    if (mode == reposQuery) {
        if (lpRectParam) {
            *lpRectParam = bStretch ? layout.rect : RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }
    if (nIDLeftOver != 0 && leftOver) {
        // Here the parameter holds four margins, not a rectangle: (0, 30, 400, 300) with margins
        // of 2 becomes (2, 32, 398, 298).
        if (mode == reposExtra && lpRectParam) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if (!(nFlags & reposNoPosLeftOver)) {
            // The remaining space is meant for the client area, so it is widened by the window's
            // own border before the window is placed.
            FromHandle(leftOver)->CalcWindowRect(&layout.rect);
            AfxRepositionWindow(&layout, leftOver, &layout.rect);
        }
    }
    // Moves the collected windows in one step, which avoids drawing the stages in between.
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

// Changes the rectangle in place, from a client area to the window around it, with no room for a
// menu. With adjustBorder the sunken client edge is left out of the calculation.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD exStyle = GetExStyle();
    if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

// lpRect is in the parent's client coordinates, so the current position is converted to them
// before comparing. A window already in place is left alone.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
    RECT current;
    ::GetWindowRect(hWnd, &current);
    ::MapWindowPoints(HWND(), ::GetParent(hWnd), reinterpret_cast<POINT*>(&current), 2);
    if (CRect(current) == CRect(*lpRect)) return;
    const int width = lpRect->right - lpRect->left;
    const int height = lpRect->bottom - lpRect->top;
    constexpr UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    if (lpLayout && lpLayout->hDWP) {
        // Adding a window may return a different batch handle, so the new one replaces the old for
        // the next caller.
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, HWND(), lpRect->left, lpRect->top, width, height, flags);
    } else {
        ::SetWindowPos(hWnd, HWND(), lpRect->left, lpRect->top, width, height, flags);
    }
}

// Without a callback the timer arrives as WM_TIMER, which OnTimer handles in a class that maps it.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

// Null takes the window's menu away.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : HMENU()); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

// Turning drawing back on does not repaint what changed meanwhile; the caller invalidates the
// window afterwards.
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

// With neither a rectangle nor a region, the whole client area is meant.
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? HRGN(prgnUpdate->m_hObject.value) : HRGN(), flags);
}

// Each successful call needs a ReleaseDC on the same window; the returned object does not belong
// to the caller.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0; }

// The default handlers: default processing of the current message, with
// its result in the handler's type.

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }

// The window's last message, and the point where the object lets go of it. Overrides must end by
// calling this, or the object stays attached to a dead handle.
void CWnd::OnNcDestroy() {
    if (CWinThread* thread = AfxGetThread()) {
        // Losing the main window ends the thread's message loop. The pointer is cleared first, so
        // nothing finds the dying object through it.
        if (thread->m_pMainWnd == this) {
            thread->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        if (thread->m_pActiveWnd == this) thread->m_pActiveWnd = nullptr;
    }
    // Default processing needs m_hWnd and m_pfnSuper, which Detach clears, so it runs before.
    // PostNcDestroy comes last because it may delete this object.
    Default();
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // No scroll bar object means the message comes from the window's own scroll bars, so there is
    // no control to reflect it to.
    if (!pScrollBar || !ReflectLastMsg(pScrollBar->m_hWnd)) Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    if (!pScrollBar || !ReflectLastMsg(pScrollBar->m_hWnd)) Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT result = 0;
    // A control that answers the reflected message chooses its own brush; otherwise default
    // processing supplies one.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &result)) return HBRUSH(static_cast<DWORD>(result));
    return HBRUSH(static_cast<DWORD>(Default()));
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For a menu item, hwndItem carries the handle of the menu and not of a window.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (CMenu* menu = CMenu::FromHandlePermanent(HMENU(lpDrawItemStruct->hwndItem.value))) {
            menu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

// Unlike WM_DRAWITEM, this message carries no handle, so the menu or control has to be found from
// the item's id or the control's id.
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        const auto& thread = plat::detail::FrameworkThreadState::Current();
        // While this window tracks a menu, as with a popup, the item belongs to that menu;
        // otherwise it belongs to the window's menu bar.
        const HMENU top = thread.trackingWindow == m_hWnd ? thread.trackingMenu : ::GetMenu(m_hWnd);
        // The item may sit in a submenu, and the menu that directly holds it is the one to measure
        // it.
        const HMENU holder = plat::detail::MenuTable::Instance().HolderOf(top, lpMeasureItemStruct->itemID);
        if (CMenu* menu = CMenu::FromHandlePermanent(holder)) {
            menu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else {
        // Only controls with an attached object are of use, since reflection needs one.
        CWnd* control = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
        if (control && ReflectLastMsg(control->m_hWnd)) return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    LRESULT result = 0;
    // The control's answer is the sort order of the two items: negative, zero or positive.
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &result)) return static_cast<int>(result);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    // Gives the control a chance to free what it keeps for the item before default processing.
    if (!ReflectLastMsg(lpDeleteItemStruct->hwndItem)) Default();
}

void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
