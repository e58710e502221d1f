#pragma once
// The bars host windows of classes that the layers above the shell make:
// they are created by their roles' classes (or the shell's own by run-time
// class name), and a bar whose class is not linked in stays empty. Hosted classes delete themselves when their
// window goes, as views do, so a bar keeps only the window handle.

#include "foundation/ClassRoleApi.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"

class CWnd;

// A new object of the named class (deleted again when it is not a
// window), or null.
CWnd* NewWindowOfClass(LPCSTR className);
CWnd* NewWindowOfClass(ClassRole role);
// The object made and created as a child of the parent; null when the
// class is missing or the window cannot be made (the object has then
// deleted itself).
CWnd* CreateHostedWindow(LPCSTR className, DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
CWnd* CreateHostedWindow(ClassRole role, DWORD style, const RECT& rect, CWnd* pParent, UINT nID);
