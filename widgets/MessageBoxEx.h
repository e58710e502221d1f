#pragma once
// The program's own message boxes.
//
// ShowMessageBoxEx builds its box at run time in the program's font
// (宋体), with the icon, the text wrapped at half the screen's width and a
// row of buttons. Two bits of its own beside the MB_ type add a check box
// not to show the box again; the answer then carries the same bit when
// the box was ticked, and the tick is remembered in "again.ini" under the
// caller's section, so that the next call with that section answers
// IDCANCEL at once without showing anything. Boxes without Cancel cannot
// be closed with Esc or the Close box. The test hook (plat::ModalHook,
// ModalKind::MessageBox) answers before a box shows.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// The check box "下次不再询问!" or "下次不再提示!".
inline constexpr UINT kMessageBoxAskAgain = 0x1000000;
inline constexpr UINT kMessageBoxTellAgain = 0x2000000;
// The ids of the box's own controls.
inline constexpr int kMessageBoxHelpButton = 300;
inline constexpr int kMessageBoxCheckBox = 5555;

// The button pressed, or-ed with the check box's bit when it was ticked;
// with bModeless the box's window handle instead.
int ShowMessageBoxEx(HWND hParent, LPCTSTR text, LPCTSTR caption, UINT type, DWORD helpContext, BOOL bModeless,
                     LPCTSTR section);

// A standard box that presses `command` itself after timeoutMs
// (CTimedMessageBox); *pAnswered is FALSE when it did.
int ShowTimedMessageBox(UINT type, LPCTSTR text, LPCTSTR caption, int timeoutMs, UINT command,
                        LPCTSTR countdownFormat, HWND owner, BOOL* pAnswered);
