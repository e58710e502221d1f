#pragma once
// Drag lists: a list box made one (MakeDragList) lets the user drag its
// items. A press on it tells the parent DL_BEGINDRAG, which a nonzero
// answer accepts; while the button is held the parent hears DL_DRAGGING
// at each move (and every 200 ms while the pointer rests, so that
// LBItemFromPt can scroll) and answers the cursor to show; the release
// tells DL_DROPPED, and Esc or a lost capture DL_CANCELDRAG. Each goes
// to the parent as the registered message "commctrl_DragListMsg" with the
// list's id in wParam and a DRAGLISTINFO in lParam.

#include "platform/base/WinStructs.h"
#include "platform/win/WinMessages.h"

inline constexpr char DRAGLISTMSGSTRING[] = "commctrl_DragListMsg";

inline constexpr UINT DL_BEGINDRAG = WM_USER + 133;
inline constexpr UINT DL_DRAGGING = WM_USER + 134;
inline constexpr UINT DL_DROPPED = WM_USER + 135;
inline constexpr UINT DL_CANCELDRAG = WM_USER + 136;

// Answers to DL_DRAGGING: the cursor while dragging.
inline constexpr UINT DL_CURSORSET = 0;
inline constexpr UINT DL_STOPCURSOR = 1;
inline constexpr UINT DL_COPYCURSOR = 2;
inline constexpr UINT DL_MOVECURSOR = 3;

// The pointer in screen coordinates.
struct DRAGLISTINFO {
    UINT uNotification = 0;
    HWND hWnd;
    POINT ptCursor;
};
using LPDRAGLISTINFO = DRAGLISTINFO*;

// FALSE when the window is no list box or already a drag list.
BOOL MakeDragList(HWND list);
// Draws an arrow in the parent, left of the list, at the top of the item;
// the arrow drawn before goes. An item of -1 (or one not shown) only
// takes the arrow away.
void DrawInsert(HWND parent, HWND list, int item);
// The item at a screen point, -1 for none. Above or below the list, with
// autoScroll, the list scrolls one item that way (at most every 200 ms).
int LBItemFromPt(HWND list, POINT screen, BOOL autoScroll);

namespace plat {

// The drag lists' registered message, registered at the first call.
UINT DragListMessage();
// Whether `message` is it; false before a drag list was made.
bool IsDragListMessage(UINT message);

}  // namespace plat
