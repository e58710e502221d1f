#pragma once
// The separate history window's frame, which its subsystem registers
// while it lives; the child frames close it when they shut down. Main
// thread only.

class CWnd;

// Null while there is none.
CWnd* GetHistoryWindow();
void SetHistoryWindow(CWnd* pWnd);
// Destroys the registered window, if any, and forgets it.
void DestroyHistoryWindow();
