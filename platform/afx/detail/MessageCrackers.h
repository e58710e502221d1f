/*
 * Gives handlers of many signatures one common calling form: target, handler and call go in,
 * handled or not comes out. A dispatcher picks the arguments out of the MessageCall and hands them
 * to Invoke, which restores the real type of the stored member pointer. The window-message group
 * returns TRUE and puts an answer, if the handler gives one, in call.result. Among commands,
 * updates, notifications and reflected messages, some dispatchers return FALSE when the handler
 * declines. The class has no data, so nothing is kept between calls.
 */
#pragma once
// The dispatchers of message-map entries: each takes the parameters of a
// message apart for one handler signature, calls the handler and keeps
// its result (see MessageMap.h).

#include "platform/afx/CCmdTarget.h"
#include "platform/afx/MessageMap.h"

namespace plat::detail {

// A new handler signature needs a dispatcher with the same three parameters as the others, and the
// types it gives Invoke must be the handler's own, in the handler's order.
class MessageCrackers {
public:
    // Calls a handler stored as AFX_PMSG with its real signature.
    template <class R, class... A>
    static R Invoke(CCmdTarget* target, AFX_PMSG handler, A... args) {
        // The cast only changes the type, and it does not compile if the two member pointers
        // differ in size. Nothing checks that R and A are the types the handler was declared with;
        // calling through a wrong signature is undefined behaviour.
        auto real = std::bit_cast<R (CCmdTarget::*)(A...)>(handler);
        // The handler may belong to a class derived from CCmdTarget, so target must really be an
        // object of that class.
        return (target->*real)(args...);
    }

    // Window messages.
    static BOOL Void(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL CreateInt(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL CreateBool(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Size(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Move(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL EraseBkgnd(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Timer(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Mouse(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MouseWheel(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ThreeUints(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL WindowInWParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL WindowInLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ShowWindow(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Activate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MouseActivate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MdiActivate(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL SetCursor(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ContextMenu(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Scroll(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL CtlColor(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL DrawItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MeasureItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL CompareItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL DeleteItem(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL InitMenu(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL InitMenuPopup(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MenuChar(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL MenuSelect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL NcHitTest(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL NcCalcSize(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL BoolInWParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL VoidBool(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Sizing(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL UintLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL UintResult(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL SettingChange(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL EnterIdle(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ActivateApp(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL WParamLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ThreadMessage(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);

    // A handler taking the record lParam points to; with a BOOL result.
    template <class T>
    static BOOL PointerInLParam(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
        // T is not checked against the message, so the map entry must name the record that lParam
        // really points to. The handler can answer only through that record, as call.result is not
        // set.
        Invoke<void, T*>(target, handler, reinterpret_cast<T*>(call.lParam));
        return TRUE;
    }
    template <class T>
    static BOOL PointerResult(CCmdTarget* target, AFX_PMSG handler, MessageCall& call) {
        // The BOOL goes back through call.result; a FALSE there does not make the message count as
        // unhandled.
        call.result = Invoke<BOOL, T*>(target, handler, reinterpret_cast<T*>(call.lParam));
        return TRUE;
    }

    // Commands, updates and notifications routed through OnCmdMsg.
    static BOOL VoidWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    // Unlike VoidWithId, which returns TRUE whatever the handler does, this returns the handler's
    // own BOOL as the handled flag.
    static BOOL BoolWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL BoolResult(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    // Counts as handled unless the handler sets m_bContinueRouting.
    static BOOL Update(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL Notify(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    // Like Notify, but a handler that returns FALSE leaves the notification unhandled.
    static BOOL NotifyEx(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL NotifyWithId(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL NotifyWithIdEx(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);

    // Reflected to the control.
    static BOOL CtlColorReflect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
    static BOOL ScrollReflect(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);
};

}  // namespace plat::detail
