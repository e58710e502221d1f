#pragma once
// The items of a dialog by id (GetDlgItem is in WindowDataApi.h): text,
// numbers, check marks and messages.

#include "platform/win/WindowStructs.h"

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
// The length copied; 0 without the item.
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The item's text as a decimal number (blanks around it allowed);
// translated is FALSE, and the result 0, when it is not one or does not
// fit.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the radio button checkId and unchecks the others of first..last.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
