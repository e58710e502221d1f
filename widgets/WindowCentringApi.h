#pragma once
// Centring a top-level window on the primary display, for the dialogs
// that place themselves so rather than over their owner.

class CWnd;

// Moves the window, keeping its size, so that its centre is the centre of
// the client area a full-screen window would cover on the primary display,
// and brings it to the top; a window larger than that area gets a negative
// position. Nothing for null or an object without a window.
void CenterWindowOnScreen(CWnd* window);
