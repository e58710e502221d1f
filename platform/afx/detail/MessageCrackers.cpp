/*
 * Turns the raw parameters held in a MessageCall into the typed arguments of a handler, calls it
 * through Invoke and stores what it answers. Two outcomes are kept apart: call.result carries the
 * value for the sender of the message, while the returned BOOL says whether the entry handled it.
 * The window-message dispatchers return TRUE even when the handler answers FALSE or zero; the
 * reflected colour message, updates and some command and notification forms let the handler
 * decide. The helpers at the top turn integers into wrapper objects and signed points.
 */
#include "platform/afx/detail/MessageCrackers.h"

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CScrollBar.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CDC.h"

namespace plat::detail {
namespace {

// Handles are taken as 32-bit values, so the upper half of a 64-bit parameter is dropped. The two
// overloads let wParam and lParam be passed without a cast.
CWnd* WindowOf(WPARAM value) { return CWnd::FromHandle(HWND(static_cast<DWORD>(value))); }
CWnd* WindowOf(LPARAM value) { return CWnd::FromHandle(HWND(static_cast<DWORD>(value))); }
CMenu* MenuOf(UINT_PTR value) { return CMenu::FromHandle(HMENU(static_cast<DWORD>(value))); }
CDC* DcOf(WPARAM value) { return CDC::FromHandle(HDC(static_cast<DWORD>(value))); }
// The coordinates are signed 16-bit halves: 0xFFF6000A gives x 10 and y -10. HIWORD would turn
// that y into 65526, which is wrong for a point above the origin.
CPoint PointOf(LPARAM value) { return CPoint(GET_X_LPARAM(value), GET_Y_LPARAM(value)); }
// A zero handle gives null, so a scroll message from the window's own bars reaches the handler
// without a control.
CScrollBar* ScrollBarOf(LPARAM value) {
    const HWND hwnd(static_cast<DWORD>(value));
    return hwnd ? CScrollBar::FromHandle(hwnd) : nullptr;
}

// Calls a notification handler with the record OnCmdMsg carries.
template <class R, class... Leading>
R InvokeNotify(CCmdTarget* target, AFX_PMSG handler, const MessageCall& call, Leading... leading) {
    // The extra pointer is cast unchecked and must point to an AFX_NOTIFY. The handler answers the
    // sender through pResult, so call.result is not touched.
    const auto* notify = static_cast<const AFX_NOTIFY*>(call.extra);
    // The types of the leading arguments are deduced and become part of the handler signature, so
    // call.id must have exactly the type the handler declares.
    return MessageCrackers::Invoke<R, Leading..., NMHDR*, LRESULT*>(target, handler, leading..., notify->pNMHDR,
                                                                     notify->pResult);
}

}  // namespace

BOOL MessageCrackers::Void(CCmdTarget* target, AFX_PMSG handler, MessageCall&) {
    Invoke<void>(target, handler);
    return TRUE;
}

BOOL MessageCrackers::CreateInt(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // For WM_CREATE a result of -1 stops the creation of the window and 0 lets it go on.
    call.result = Invoke<int, LPCREATESTRUCT>(target, handler, reinterpret_cast<LPCREATESTRUCT>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::CreateBool(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // Zero has the opposite sense here: for WM_NCCREATE a FALSE result stops the creation.
    call.result = Invoke<BOOL, LPCREATESTRUCT>(target, handler, reinterpret_cast<LPCREATESTRUCT>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::Size(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // Width and height are unsigned halves: 0x01E00280 gives 640 by 480.
    Invoke<void, UINT, int, int>(target, handler, static_cast<UINT>(call.wParam), LOWORD(call.lParam),
                                 HIWORD(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::Move(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // A window may lie left of or above its parent's origin, so the halves are read as signed,
    // unlike in Size.
    Invoke<void, int, int>(target, handler, GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::EraseBkgnd(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler's BOOL tells Windows whether the background was erased; the TRUE below only says
    // that the entry took the message.
    call.result = Invoke<BOOL, CDC*>(target, handler, DcOf(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::Timer(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The id is passed at full width because a timer id may be as wide as a pointer.
    Invoke<void, UINT_PTR>(target, handler, call.wParam);
    return TRUE;
}

BOOL MessageCrackers::Mouse(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // wParam is not split, so whatever its high word holds reaches the handler within the flags.
    Invoke<void, UINT, CPoint>(target, handler, static_cast<UINT>(call.wParam), PointOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::MouseWheel(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The delta is the signed high word: 0xFF880008 gives flags 8 and a delta of -120. The short
    // in the signature keeps the sign.
    call.result = Invoke<BOOL, UINT, short, CPoint>(target, handler, GET_KEYSTATE_WPARAM(call.wParam),
                                                    GET_WHEEL_DELTA_WPARAM(call.wParam), PointOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::ThreeUints(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // With lParam 0x001E0001 the handler gets wParam, then 1, then 0x1E.
    Invoke<void, UINT, UINT, UINT>(target, handler, static_cast<UINT>(call.wParam), LOWORD(call.lParam),
                                   HIWORD(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::WindowInWParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, CWnd*>(target, handler, WindowOf(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::WindowInLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, CWnd*>(target, handler, WindowOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::ShowWindow(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, BOOL, UINT>(target, handler, static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::Activate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The low word of wParam is the activation state; the high word is non-zero for a minimized
    // window and comes last in the handler's order.
    Invoke<void, UINT, CWnd*, BOOL>(target, handler, LOWORD(call.wParam), WindowOf(call.lParam), HIWORD(call.wParam));
    return TRUE;
}

// The target must be a CWnd: its handle is compared with lParam to tell whether this child is the
// one being activated.
BOOL MessageCrackers::MdiActivate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // lParam is the child gaining activation, wParam the one losing it.
    const bool activating = HWND(static_cast<DWORD>(call.lParam)) == static_cast<CWnd*>(target)->m_hWnd;
    Invoke<void, BOOL, CWnd*, CWnd*>(target, handler, activating, WindowOf(call.lParam), WindowOf(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::MouseActivate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The low word of lParam is the hit-test code, the high word the mouse message behind the
    // activation.
    call.result = Invoke<int, CWnd*, UINT, UINT>(target, handler, WindowOf(call.wParam), LOWORD(call.lParam),
                                                 HIWORD(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::SetCursor(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // LOWORD makes the hit-test code unsigned, so HTERROR (-2) arrives as 65534. A TRUE result
    // stops further processing of the cursor.
    call.result = Invoke<BOOL, CWnd*, UINT, UINT>(target, handler, WindowOf(call.wParam), LOWORD(call.lParam),
                                                  HIWORD(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::ContextMenu(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // A menu asked for from the keyboard comes with lParam -1, which becomes the point (-1, -1).
    Invoke<void, CWnd*, CPoint>(target, handler, WindowOf(call.wParam), PointOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::Scroll(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The position has only 16 bits: 70000 would arrive as 4464, so a handler with a larger range
    // has to ask for the position itself.
    Invoke<void, UINT, UINT, CScrollBar*>(target, handler, LOWORD(call.wParam), HIWORD(call.wParam),
                                          ScrollBarOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::CtlColor(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The third argument comes from call.id, not from the message parameters, so the caller must
    // have set it. A null brush still counts as handled, unlike in CtlColorReflect.
    const HBRUSH brush = Invoke<HBRUSH, CDC*, CWnd*, UINT>(target, handler, DcOf(call.wParam), WindowOf(call.lParam),
                                                           call.id);
    call.result = static_cast<LRESULT>(brush.value);
    return TRUE;
}

BOOL MessageCrackers::DrawItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, int, LPDRAWITEMSTRUCT>(target, handler, static_cast<int>(call.wParam),
                                        reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam));
    // The handler returns nothing, so the TRUE that Windows expects for a processed WM_DRAWITEM is
    // supplied here.
    call.result = TRUE;
    return TRUE;
}

BOOL MessageCrackers::MeasureItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler answers by writing the item's size into the record, not by a return value.
    Invoke<void, int, LPMEASUREITEMSTRUCT>(target, handler, static_cast<int>(call.wParam),
                                           reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam));
    call.result = TRUE;
    return TRUE;
}

BOOL MessageCrackers::CompareItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The sign is the answer, -1, 0 or 1 for before, equal or after, and it survives the widening
    // to call.result.
    call.result = Invoke<int, int, LPCOMPAREITEMSTRUCT>(target, handler, static_cast<int>(call.wParam),
                                                        reinterpret_cast<LPCOMPAREITEMSTRUCT>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::DeleteItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, int, LPDELETEITEMSTRUCT>(target, handler, static_cast<int>(call.wParam),
                                          reinterpret_cast<LPDELETEITEMSTRUCT>(call.lParam));
    call.result = TRUE;
    return TRUE;
}

BOOL MessageCrackers::InitMenu(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, CMenu*>(target, handler, MenuOf(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::InitMenuPopup(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The low word is the position of the popup in its parent menu; the high word is non-zero for
    // the window menu.
    Invoke<void, CMenu*, UINT, BOOL>(target, handler, MenuOf(call.wParam), LOWORD(call.lParam), HIWORD(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::MenuChar(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler builds the whole LRESULT itself, with the action in the high word and the item
    // in the low word.
    call.result = Invoke<LRESULT, UINT, UINT, CMenu*>(target, handler, LOWORD(call.wParam), HIWORD(call.wParam),
                                                      MenuOf(static_cast<UINT_PTR>(call.lParam)));
    return TRUE;
}

BOOL MessageCrackers::MenuSelect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler takes the raw HMENU here, not a CMenu as in the other menu dispatchers.
    Invoke<void, UINT, UINT, HMENU>(target, handler, LOWORD(call.wParam), HIWORD(call.wParam),
                                    HMENU(static_cast<DWORD>(call.lParam)));
    return TRUE;
}

BOOL MessageCrackers::NcHitTest(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    call.result = Invoke<LRESULT, CPoint>(target, handler, PointOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::NcCalcSize(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // When wParam is FALSE, Windows passes a single RECT, so the handler may then touch only the
    // first rectangle of the record.
    Invoke<void, BOOL, NCCALCSIZE_PARAMS*>(target, handler, static_cast<BOOL>(call.wParam),
                                           reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::BoolInWParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    call.result = Invoke<BOOL, BOOL>(target, handler, static_cast<BOOL>(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::VoidBool(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, BOOL>(target, handler, static_cast<BOOL>(call.wParam));
    return TRUE;
}

BOOL MessageCrackers::Sizing(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler changes the drag rectangle in place through the pointer; the TRUE set afterwards
    // reports the message as processed.
    Invoke<void, UINT, LPRECT>(target, handler, static_cast<UINT>(call.wParam), reinterpret_cast<LPRECT>(call.lParam));
    call.result = TRUE;
    return TRUE;
}

BOOL MessageCrackers::UintLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, UINT, LPARAM>(target, handler, static_cast<UINT>(call.wParam), call.lParam);
    return TRUE;
}

BOOL MessageCrackers::UintResult(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    call.result = Invoke<UINT>(target, handler);
    return TRUE;
}

BOOL MessageCrackers::SettingChange(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, UINT, LPCTSTR>(target, handler, static_cast<UINT>(call.wParam), reinterpret_cast<LPCTSTR>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::EnterIdle(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, UINT, CWnd*>(target, handler, static_cast<UINT>(call.wParam), WindowOf(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::ActivateApp(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, BOOL, DWORD>(target, handler, static_cast<BOOL>(call.wParam), static_cast<DWORD>(call.lParam));
    return TRUE;
}

BOOL MessageCrackers::WParamLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    call.result = Invoke<LRESULT, WPARAM, LPARAM>(target, handler, call.wParam, call.lParam);
    return TRUE;
}

BOOL MessageCrackers::ThreadMessage(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // Thread messages are posted, so no sender waits for an answer and call.result is not set.
    Invoke<void, WPARAM, LPARAM>(target, handler, call.wParam, call.lParam);
    return TRUE;
}

BOOL MessageCrackers::VoidWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    Invoke<void, UINT>(target, handler, call.id);
    return TRUE;
}

BOOL MessageCrackers::BoolWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The handler's own answer becomes the handled flag, so FALSE means that it did not take the
    // command.
    return Invoke<BOOL, UINT>(target, handler, call.id);
}

BOOL MessageCrackers::BoolResult(CCmdTarget* target, AFX_PMSG handler, MessageCall&) {
    return Invoke<BOOL>(target, handler);
}

BOOL MessageCrackers::Update(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    auto* cmdUI = static_cast<CCmdUI*>(call.extra);
    // Cleared first, so that a value left by an earlier target is not mistaken for this handler's
    // choice.
    cmdUI->m_bContinueRouting = FALSE;
    Invoke<void, CCmdUI*>(target, handler, cmdUI);
    // The handler may have let the next target see the update too.
    const BOOL handled = !cmdUI->m_bContinueRouting;
    // Cleared again once the answer is copied: a handler that set it to TRUE yields FALSE here,
    // and the record goes on with no request pending.
    cmdUI->m_bContinueRouting = FALSE;
    return handled;
}

BOOL MessageCrackers::Notify(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    InvokeNotify<void>(target, handler, call);
    return TRUE;
}

BOOL MessageCrackers::NotifyEx(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // Two answers leave the handler: its BOOL says whether it took the notification, and the value
    // for the sender goes through pResult.
    return InvokeNotify<BOOL>(target, handler, call);
}

BOOL MessageCrackers::NotifyWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The id goes in front of the record, so the handler's parameters are the id, the NMHDR and
    // the LRESULT pointer.
    InvokeNotify<void>(target, handler, call, call.id);
    return TRUE;
}

BOOL MessageCrackers::NotifyWithIdEx(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    return InvokeNotify<BOOL>(target, handler, call, call.id);
}

BOOL MessageCrackers::CtlColorReflect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // Here lParam is passed on as a plain number, not as a window; CtlColor takes the matching
    // argument from call.id.
    const HBRUSH brush = Invoke<HBRUSH, CDC*, UINT>(target, handler, DcOf(call.wParam), static_cast<UINT>(call.lParam));
    call.result = static_cast<LRESULT>(brush.value);
    // A control without a brush of its own leaves the colours to its parent.
    return brush ? TRUE : FALSE;
}

BOOL MessageCrackers::ScrollReflect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
    // The target is the scroll bar itself, so lParam is not passed on.
    Invoke<void, UINT, UINT>(target, handler, LOWORD(call.wParam), HIWORD(call.wParam));
    return TRUE;
}

}  // namespace plat::detail
