#pragma once
// "ZEL_GET_ZELMAIN" in its thread form: the program's worker threads get it
// as a thread message with wParam = the message's own number and lParam =
// the record they share, and with wParam 0 and lParam 0 when the program
// closes. A thread takes thread messages only once it has a queue (after
// its first call into the window manager, such as PeekMessage), so a worker
// makes its queue before anyone announces anything to it.

#include "platform/base/WinTypes.h"

// FALSE when the thread has no queue or has ended.
BOOL PostZelMainToThread(DWORD threadId, LPARAM record);
BOOL PostZelMainClosing(DWORD threadId);
// Whether a received "ZEL_GET_ZELMAIN" thread message is the closing form.
constexpr bool IsZelMainClosing(WPARAM wParam) { return wParam == 0; }
