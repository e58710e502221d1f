/*
 * Makes window objects from run-time class names and creates them as children of a given parent.
 * The role overloads only translate the role to a class name and then take the same path.
 */
#include "shell/HostedWindowApi.h"

#include "platform/afx/CWnd.h"
#include "platform/core/CRuntimeClass.h"

CWnd* NewWindowOfClass(LPCSTR className) {
    CObject* object = CRuntimeClass::CreateObject(className);
    auto* wnd = dynamic_cast<CWnd*>(object);
    // An object that is not a window is deleted here, as the caller gets null and could not free
    // it.
    if (!wnd) delete object;
    return wnd;
}

CWnd* NewWindowOfClass(ClassRole role) { return NewWindowOfClass(ClassNameOfRole(role)); }

CWnd* CreateHostedWindow(ClassRole role, DWORD style, const RECT& rect, CWnd* pParent, UINT nID) {
    return CreateHostedWindow(ClassNameOfRole(role), style, rect, pParent, nID);
}

CWnd* CreateHostedWindow(LPCSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT nID) {
    CWnd* wnd = NewWindowOfClass(className);
    if (!wnd) return nullptr;
    return wnd->Create(nullptr, nullptr, style, rect, pParent, nID, nullptr) ? wnd : nullptr;
}
