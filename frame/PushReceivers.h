#pragma once
// The program's push receivers: windows that are no view of a page but
// take every answer the active page's frame receives (detail grids,
// dialogs that show live data, the news ticker). A window registers when
// it is made and leaves when it goes; one registered twice is told twice.
// Main thread only.

#include "platform/base/WinTypes.h"

class CWnd;
struct CommEvent;

// Appends the window (null is ignored).
void RegisterPushReceiver(CWnd* window);
// Removes every entry of the window; 0 for null or an empty list, else 1.
int UnregisterPushReceiver(CWnd* window);
// "ZEL Comm Data" (wParam, event) to every live receiver, the last
// registered first; a receiver may unregister itself meanwhile.
void BroadcastToPushReceivers(WPARAM wParam, CommEvent* event);
