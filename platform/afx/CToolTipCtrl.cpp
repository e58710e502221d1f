/*
 * Manages the tools of a tool tip control. The control identifies a tool by a window and an id
 * together, and ToolFor builds that pair for the methods that take a window and a tool id, so a
 * tool is found again only with the same window and id it was added with. Both public AddTool
 * forms end in the private one, which fills in the rectangle and text.
 */
#include "platform/afx/CToolTipCtrl.h"

#include "platform/afx/CWinApp.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

LPARAM ToolRecord(const TOOLINFO* tool) { return reinterpret_cast<LPARAM>(tool); }

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // Created with no size, as the control sizes itself to the tip it shows. Topmost keeps it
    // above the window it describes.
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : HWND(), HMENU());
}

TOOLINFO CToolTipCtrl::ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO tool;
    const HWND window = pWnd ? pWnd->GetSafeHwnd() : HWND();
    if (nIDTool == 0) {
        // For a whole window the id is its handle and the owner is its parent: a button added with
        // id 0 is recorded as the parent plus the button's handle. With id 5 the record is the
        // window itself plus 5.
        tool.uFlags = TTF_IDISHWND;
        tool.hwnd = ::GetParent(window);
        tool.uId = window.value;
    } else {
        tool.hwnd = window;
        tool.uId = nIDTool;
    }
    return tool;
}

void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    // The null instance marks the text as a pointer or LPSTR_TEXTCALLBACK, not as a resource id.
    return AddTool(pWnd, const_cast<LPSTR>(lpszText), HINSTANCE(), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    return AddTool(pWnd, MAKEINTRESOURCE(static_cast<WORD>(nIDText)), AfxGetResourceHandle(), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPSTR text, HINSTANCE instance, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd) return FALSE;
    TOOLINFO tool = ToolFor(pWnd, nIDTool);
    // The rectangle is in the client coordinates of the window. It is copied into the record, so
    // the caller's may go out of scope.
    if (lpRectTool) tool.rect = *lpRectTool;
    else ::GetClientRect(pWnd->GetSafeHwnd(), &tool.rect);
    tool.hinst = instance;
    tool.lpszText = text;
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, ToolRecord(&tool)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    const TOOLINFO tool = ToolFor(pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, ToolRecord(&tool));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO tool = ToolFor(pWnd, nIDTool);
    tool.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, ToolRecord(&tool));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO tool = ToolFor(pWnd, nIDTool);
    // Unlike AddTool, there is no default rectangle here: lpRect must not be null.
    tool.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, ToolRecord(&tool));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    // Zeroed so that an unknown tool gives an empty text; the size sent tells the control how much
    // it may write.
    char text[256] = {};
    TOOLINFO tool = ToolFor(pWnd, nIDTool);
    tool.lpszText = text;
    SendMessage(TTM_GETTEXT, sizeof text, ToolRecord(&tool));
    str = text;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    // ToolFor's record overwrites the whole structure, so the caller's text buffer is saved first
    // and put back; without that the control would have nowhere to write the text.
    const LPSTR buffer = toolInfo.lpszText;
    toolInfo = ToolFor(pWnd, nIDTool);
    toolInfo.lpszText = buffer;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, ToolRecord(&toolInfo)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFO, 0, ToolRecord(lpToolInfo)); }

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

void CToolTipCtrl::SetDelayTime(UINT nDelay) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(nDelay)); }

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    // Times are in milliseconds and travel in 16 bits, so a value above 65535 loses its high part.
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(static_cast<WORD>(iTime), 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration));
}

// Setting a width also lets the tip break into several lines; -1 removes the limit. The previous
// width is returned.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }

int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH)); }

void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }

void CToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }
