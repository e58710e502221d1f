#pragma once
// Message maps: static tables that bind messages, commands and
// notifications to member functions, one table per class, each chained to
// its base class's table.
//
//   class CKxGridCtrl : public CWnd {
//       DECLARE_MESSAGE_MAP()
//   protected:
//       void OnPaint();
//       LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
//       void OnPageCommand(UINT id);
//   };
//   BEGIN_MESSAGE_MAP(CKxGridCtrl, CWnd)
//       ON_WM_PAINT()
//       ON_REGISTERED_MESSAGE(g_msgCommData, &CKxGridCtrl::OnCommData)
//       ON_COMMAND_RANGE(26201, 28401, &CKxGridCtrl::OnPageCommand)
//   END_MESSAGE_MAP()
//
// Every entry names its handler with the exact signature the message
// needs (a mismatch does not compile) and a dispatcher that cracks the
// message parameters for that signature. A registered message is bound
// through the variable that holds its id, read when a message arrives.

#include <bit>
#include <type_traits>

#include "platform/afx/FrameworkMessages.h"
#include "platform/win/WinMessages.h"

class CCmdTarget;
class CCmdUI;
struct NMHDR;

// Any handler, brought to one member-function type; its dispatcher casts
// it back to the real signature before calling it.
using AFX_PMSG = void (CCmdTarget::*)();

namespace plat {

// What a dispatcher works on: the window message, or for command messages
// the id and the extra data (the CCmdUI of an update, the AFX_NOTIFY of a
// notification); for WM_CTLCOLOR the id is the control type.
struct MessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;
    void* extra = nullptr;
    LRESULT result = 0;
};

// Calls the handler with the cracked parameters and stores its result;
// FALSE when the handler declined (an _EX handler answering FALSE, an
// update that continues routing), so routing goes on.
using MessageDispatch = BOOL (*)(CCmdTarget* target, AFX_PMSG handler, MessageCall& call);

template <class R, class C, class... A>
AFX_PMSG ToHandler(R (C::*handler)(A...)) {
    static_assert(std::is_base_of_v<CCmdTarget, C>, "a handler must be a member of a command target");
    // Member-function pointers of one class have one layout, whatever their signature.
    return std::bit_cast<AFX_PMSG>(static_cast<R (CCmdTarget::*)(A...)>(handler));
}

}  // namespace plat

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // Notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI.
    UINT nCode;
    UINT nID;
    UINT nLastID;
    // For a registered message: the variable holding its id.
    const UINT* pnRegistered;
    // Null ends the table.
    plat::MessageDispatch pfnDispatch;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled instead of calling the handler when OnCmdMsg only asks who
// would handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

// The extra data of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
        using ThisClass [[maybe_unused]] = theClass;                                    \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, nullptr, nullptr, nullptr}};                                           \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &messageMap;                                                             \
    }

// One entry: message, code, id range, dispatcher, handler signature and
// the handler.
#define JS_MAP_ENTRY(message, code, first, last, dispatch, signature, handler)                     \
    {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(first),                \
     static_cast<UINT>(last), nullptr, &plat::detail::MessageCrackers::dispatch,                            \
     plat::ToHandler(static_cast<signature>(handler))},
#define JS_WM_ENTRY(message, dispatch, signature, handler) \
    JS_MAP_ENTRY(message, 0, 0, 0, dispatch, signature, &ThisClass::handler)

// Window messages and their handlers.
#define ON_WM_CREATE() JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() JS_WM_ENTRY(WM_NCCREATE, CreateBool, BOOL (ThisClass::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() JS_WM_ENTRY(WM_DESTROY, Void, void (ThisClass::*)(), OnDestroy)
#define ON_WM_NCDESTROY() JS_WM_ENTRY(WM_NCDESTROY, Void, void (ThisClass::*)(), OnNcDestroy)
#define ON_WM_CLOSE() JS_WM_ENTRY(WM_CLOSE, Void, void (ThisClass::*)(), OnClose)
#define ON_WM_PAINT() JS_WM_ENTRY(WM_PAINT, Void, void (ThisClass::*)(), OnPaint)
#define ON_WM_NCPAINT() JS_WM_ENTRY(WM_NCPAINT, Void, void (ThisClass::*)(), OnNcPaint)
#define ON_WM_SYSCOLORCHANGE() JS_WM_ENTRY(WM_SYSCOLORCHANGE, Void, void (ThisClass::*)(), OnSysColorChange)
#define ON_WM_MOUSELEAVE() JS_WM_ENTRY(WM_MOUSELEAVE, Void, void (ThisClass::*)(), OnMouseLeave)
#define ON_WM_CHILDACTIVATE() JS_WM_ENTRY(WM_CHILDACTIVATE, Void, void (ThisClass::*)(), OnChildActivate)
#define ON_WM_CANCELMODE() JS_WM_ENTRY(WM_CANCELMODE, Void, void (ThisClass::*)(), OnCancelMode)
#define ON_WM_SIZE() JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() JS_WM_ENTRY(WM_MOVE, Move, void (ThisClass::*)(int, int), OnMove)
#define ON_WM_ERASEBKGND() JS_WM_ENTRY(WM_ERASEBKGND, EraseBkgnd, BOOL (ThisClass::*)(CDC*), OnEraseBkgnd)
#define ON_WM_TIMER() JS_WM_ENTRY(WM_TIMER, Timer, void (ThisClass::*)(UINT_PTR), OnTimer)
#define JS_ON_MOUSE(message, handler) JS_WM_ENTRY(message, Mouse, void (ThisClass::*)(UINT, CPoint), handler)
#define ON_WM_MOUSEMOVE() JS_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() JS_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() JS_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() JS_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() JS_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() JS_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() JS_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() JS_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() JS_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEHOVER() JS_ON_MOUSE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_NCMOUSEMOVE() JS_ON_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() JS_ON_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() JS_ON_MOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() JS_ON_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() JS_ON_MOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() JS_ON_MOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_MOUSEWHEEL() \
    JS_WM_ENTRY(WM_MOUSEWHEEL, MouseWheel, BOOL (ThisClass::*)(UINT, short, CPoint), OnMouseWheel)
#define JS_ON_KEY(message, handler) JS_WM_ENTRY(message, ThreeUints, void (ThisClass::*)(UINT, UINT, UINT), handler)
#define ON_WM_KEYDOWN() JS_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() JS_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() JS_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() JS_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() JS_ON_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() JS_ON_KEY(WM_SYSCHAR, OnSysChar)
#define ON_WM_HOTKEY() JS_ON_KEY(WM_HOTKEY, OnHotKey)
#define ON_WM_SETFOCUS() JS_WM_ENTRY(WM_SETFOCUS, WindowInWParam, void (ThisClass::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() JS_WM_ENTRY(WM_KILLFOCUS, WindowInWParam, void (ThisClass::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() \
    JS_WM_ENTRY(WM_CAPTURECHANGED, WindowInLParam, void (ThisClass::*)(CWnd*), OnCaptureChanged)
#define ON_WM_SHOWWINDOW() JS_WM_ENTRY(WM_SHOWWINDOW, ShowWindow, void (ThisClass::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ACTIVATE() JS_WM_ENTRY(WM_ACTIVATE, Activate, void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_MOUSEACTIVATE() \
    JS_WM_ENTRY(WM_MOUSEACTIVATE, MouseActivate, int (ThisClass::*)(CWnd*, UINT, UINT), OnMouseActivate)
// An MDI child is activated (bActivate) or deactivated.
#define ON_WM_MDIACTIVATE() \
    JS_WM_ENTRY(WM_MDIACTIVATE, MdiActivate, void (ThisClass::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_SETCURSOR() JS_WM_ENTRY(WM_SETCURSOR, SetCursor, BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_CONTEXTMENU() \
    JS_WM_ENTRY(WM_CONTEXTMENU, ContextMenu, void (ThisClass::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_HSCROLL() JS_WM_ENTRY(WM_HSCROLL, Scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() JS_WM_ENTRY(WM_VSCROLL, Scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_CTLCOLOR() JS_WM_ENTRY(WM_CTLCOLOR, CtlColor, HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() JS_WM_ENTRY(WM_DRAWITEM, DrawItem, void (ThisClass::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() \
    JS_WM_ENTRY(WM_MEASUREITEM, MeasureItem, void (ThisClass::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() \
    JS_WM_ENTRY(WM_COMPAREITEM, CompareItem, int (ThisClass::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() \
    JS_WM_ENTRY(WM_DELETEITEM, DeleteItem, void (ThisClass::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_INITMENU() JS_WM_ENTRY(WM_INITMENU, InitMenu, void (ThisClass::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() \
    JS_WM_ENTRY(WM_INITMENUPOPUP, InitMenuPopup, void (ThisClass::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUCHAR() JS_WM_ENTRY(WM_MENUCHAR, MenuChar, LRESULT (ThisClass::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_MENUSELECT() JS_WM_ENTRY(WM_MENUSELECT, MenuSelect, void (ThisClass::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_NCHITTEST() JS_WM_ENTRY(WM_NCHITTEST, NcHitTest, LRESULT (ThisClass::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() \
    JS_WM_ENTRY(WM_NCCALCSIZE, NcCalcSize, void (ThisClass::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_NCACTIVATE() JS_WM_ENTRY(WM_NCACTIVATE, BoolInWParam, BOOL (ThisClass::*)(BOOL), OnNcActivate)
#define ON_WM_GETMINMAXINFO() \
    JS_WM_ENTRY(WM_GETMINMAXINFO, PointerInLParam<MINMAXINFO>, void (ThisClass::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING()                                                              \
    JS_WM_ENTRY(WM_WINDOWPOSCHANGING, PointerInLParam<WINDOWPOS>, void (ThisClass::*)(WINDOWPOS*), \
                OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED()                                                              \
    JS_WM_ENTRY(WM_WINDOWPOSCHANGED, PointerInLParam<WINDOWPOS>, void (ThisClass::*)(WINDOWPOS*), \
                OnWindowPosChanged)
#define ON_WM_SIZING() JS_WM_ENTRY(WM_SIZING, Sizing, void (ThisClass::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() JS_WM_ENTRY(WM_MOVING, Sizing, void (ThisClass::*)(UINT, LPRECT), OnMoving)
#define ON_WM_SYSCOMMAND() JS_WM_ENTRY(WM_SYSCOMMAND, UintLParam, void (ThisClass::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() \
    JS_WM_ENTRY(WM_PARENTNOTIFY, UintLParam, void (ThisClass::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_GETDLGCODE() JS_WM_ENTRY(WM_GETDLGCODE, UintResult, UINT (ThisClass::*)(), OnGetDlgCode)
#define ON_WM_SETTINGCHANGE() \
    JS_WM_ENTRY(WM_SETTINGCHANGE, SettingChange, void (ThisClass::*)(UINT, LPCTSTR), OnSettingChange)
#define ON_WM_ENTERIDLE() JS_WM_ENTRY(WM_ENTERIDLE, EnterIdle, void (ThisClass::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_ENABLE() JS_WM_ENTRY(WM_ENABLE, VoidBool, void (ThisClass::*)(BOOL), OnEnable)
#define ON_WM_ACTIVATEAPP() JS_WM_ENTRY(WM_ACTIVATEAPP, ActivateApp, void (ThisClass::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_HELPINFO() \
    JS_WM_ENTRY(WM_HELP, PointerResult<HELPINFO>, BOOL (ThisClass::*)(HELPINFO*), OnHelpInfo)

// Any message, a registered message (by the variable holding its id), and
// the messages posted to a user-interface thread without a window.
#define ON_MESSAGE(message, handler) \
    JS_MAP_ENTRY(message, 0, 0, 0, WParamLParam, LRESULT (ThisClass::*)(WPARAM, LPARAM), handler)
#define ON_REGISTERED_MESSAGE(idVariable, handler)                                  \
    {0, 0, 0, 0, &idVariable, &plat::detail::MessageCrackers::WParamLParam,                 \
     plat::ToHandler(static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(handler))},
#define ON_THREAD_MESSAGE(message, handler) \
    JS_MAP_ENTRY(message, 0, 0, 0, ThreadMessage, void (ThisClass::*)(WPARAM, LPARAM), handler)
#define ON_REGISTERED_THREAD_MESSAGE(idVariable, handler)                      \
    {0, 0, 0, 0, &idVariable, &plat::detail::MessageCrackers::ThreadMessage,           \
     plat::ToHandler(static_cast<void (ThisClass::*)(WPARAM, LPARAM)>(handler))},

// Commands, command-UI updates and control notifications (WM_COMMAND).
// A range handler takes every id of its range, including ids it does
// nothing for.
#define ON_COMMAND(id, handler) JS_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, Void, void (ThisClass::*)(), handler)
#define ON_COMMAND_EX(id, handler) \
    JS_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, BoolWithId, BOOL (ThisClass::*)(UINT), handler)
#define ON_COMMAND_RANGE(id, idLast, handler) \
    JS_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, VoidWithId, void (ThisClass::*)(UINT), handler)
#define ON_COMMAND_EX_RANGE(id, idLast, handler) \
    JS_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, BoolWithId, BOOL (ThisClass::*)(UINT), handler)
#define ON_UPDATE_COMMAND_UI(id, handler) \
    JS_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, Update, void (ThisClass::*)(CCmdUI*), handler)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, handler) \
    JS_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, Update, void (ThisClass::*)(CCmdUI*), handler)
#define ON_CONTROL(code, id, handler) JS_MAP_ENTRY(WM_COMMAND, code, id, id, Void, void (ThisClass::*)(), handler)
#define ON_CONTROL_RANGE(code, id, idLast, handler) \
    JS_MAP_ENTRY(WM_COMMAND, code, id, idLast, VoidWithId, void (ThisClass::*)(UINT), handler)

// Notifications (WM_NOTIFY); codes compare in their low 16 bits.
#define JS_NOTIFY_CODE(code) static_cast<WORD>(code)
#define ON_NOTIFY(code, id, handler)                                                          \
    JS_MAP_ENTRY(WM_NOTIFY, JS_NOTIFY_CODE(code), id, id, Notify, void (ThisClass::*)(NMHDR*, LRESULT*), \
                 handler)
#define ON_NOTIFY_RANGE(code, id, idLast, handler)                                 \
    JS_MAP_ENTRY(WM_NOTIFY, JS_NOTIFY_CODE(code), id, idLast, NotifyWithId,        \
                 void (ThisClass::*)(UINT, NMHDR*, LRESULT*), handler)
#define ON_NOTIFY_EX(code, id, handler)                                                      \
    JS_MAP_ENTRY(WM_NOTIFY, JS_NOTIFY_CODE(code), id, id, NotifyWithIdEx, BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*), \
                 handler)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, handler)                              \
    JS_MAP_ENTRY(WM_NOTIFY, JS_NOTIFY_CODE(code), id, idLast, NotifyWithIdEx,      \
                 BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*), handler)

// Notifications a parent reflects back to the control that sent them.
#define ON_NOTIFY_REFLECT(code, handler)                                                        \
    JS_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, JS_NOTIFY_CODE(code), 0, 0, Notify,              \
                 void (ThisClass::*)(NMHDR*, LRESULT*), handler)
#define ON_NOTIFY_REFLECT_EX(code, handler)                                                     \
    JS_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, JS_NOTIFY_CODE(code), 0, 0, NotifyEx,            \
                 BOOL (ThisClass::*)(NMHDR*, LRESULT*), handler)
#define ON_CONTROL_REFLECT(code, handler) \
    JS_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, Void, void (ThisClass::*)(), handler)
#define ON_CONTROL_REFLECT_EX(code, handler) \
    JS_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, BoolResult, BOOL (ThisClass::*)(), handler)
#define ON_WM_CTLCOLOR_REFLECT() \
    JS_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, CtlColorReflect, HBRUSH (ThisClass::*)(CDC*, UINT), CtlColor)
#define ON_WM_DRAWITEM_REFLECT()                                                             \
    JS_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, PointerInLParam<DRAWITEMSTRUCT>,              \
                void (ThisClass::*)(LPDRAWITEMSTRUCT), DrawItem)
#define ON_WM_MEASUREITEM_REFLECT()                                                          \
    JS_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, PointerInLParam<MEASUREITEMSTRUCT>,        \
                void (ThisClass::*)(LPMEASUREITEMSTRUCT), MeasureItem)
#define ON_WM_HSCROLL_REFLECT() \
    JS_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, ScrollReflect, void (ThisClass::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT() \
    JS_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, ScrollReflect, void (ThisClass::*)(UINT, UINT), VScroll)
