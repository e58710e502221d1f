#pragma once
// Message boxes: the MB_ styles with their Win32 numbers (the answers are
// the dialog command ids, IDOK...), MessageBox and the framework's
// AfxMessageBox (the application's title as caption, its main window as
// owner: CWinApp::DoMessageBox).
//
// The test hook answers first (plat::ModalHook, ModalKind::MessageBox).
// Else the box is a modal dialog of the calling thread, owned by the
// top-level window of hWnd: caption ("错误" without one), the icon, the
// text in a static control (id 0xFFFF, wrapped at half the screen's
// width) and a row of buttons with the default one focused. Enter
// answers the default button, a button's mnemonic answers it, Esc and
// the Close box answer IDCANCEL where the box has Cancel (IDOK for a box
// with OK alone, nothing otherwise). The Help button (MB_HELP) sends the
// owner WM_HELP and leaves the box open. MB_SYSTEMMODAL and MB_TOPMOST
// keep the box above other windows; MB_TASKMODAL without an owner
// disables every top-level window of the thread while the box is up.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/SoundApi.h"

// Buttons (MB_OK, and the icons' first four, with MessageBeep's types).
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// The default button: the first, second, third or fourth.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFBUTTON4 = 0x0300;
inline constexpr UINT MB_DEFMASK = 0x0F00;
// Modality and options.
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// The button the user chose.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The prompt is the string nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
