#pragma once
// Accelerator tables: created from ACCEL records or loaded from the
// resources (the same handle for every load of one id), and the key
// translation that turns a matching key message into WM_COMMAND.

#include "platform/afx/MenuStructs.h"
#include "platform/win/WinMessages.h"

HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
// FALSE for tables loaded from the resources, which live for the run.
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries; without a buffer, the table's size.
int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A WM_KEYDOWN / WM_SYSKEYDOWN matching an FVIRTKEY entry with exactly
// its Shift, Ctrl and Alt state, or a WM_CHAR / WM_SYSCHAR matching a
// character entry, is sent to hwnd as WM_COMMAND (high word 1, the
// accelerator mark); 1 when that happened.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
