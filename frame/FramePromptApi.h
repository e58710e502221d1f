#pragma once
// Prompts the page frames offer the layers above them: an error shown in
// the active frame's please-wait prompt, and the one-line input dialog.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// With an active page frame, its please-wait prompt shows "错误提示..."
// and the text (1); else a message box does (0).
int ShowErrorPrompt(const CString& text);
// The text entered in the input dialog "输入", empty when cancelled;
// names, when given, are refused, and flags 0x2000 asks for digits only.
CString InputTextDialog(LPCTSTR title, LPCTSTR prompt, LPCTSTR text, const std::vector<CString>* names, DWORD flags);
