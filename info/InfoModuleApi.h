#pragma once
// The information module's side of "Info Module Operate Message" on a page
// frame: the frame passes the message on (FrameServices::answerInfoModule)
// and the information windows send it through SendFavouritesOperations.

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CWnd;

// wParam 0 with an InfoModuleOperation: the page request (30786) answers
// the frame's information page (a CViewInfo), found among the frame's
// windows or, for request code 1, opened; the favourites operation 30756
// stores a favourite record in "最近收藏.fav" and lists the file under
// "我的收藏", or for a tree item lists its file under its group, or drops
// the entry when the file is gone; 30757 and 30758 have nothing left to
// do. 0 for anything else.
LRESULT AnswerInfoModuleOperation(CWnd* frame, WPARAM wParam, LPARAM lParam);

// Sends the three favourites operations with the data to the window (none:
// nothing), from the sender; their answers are not used.
void SendFavouritesOperations(CWnd* target, HWND sender, std::uint32_t dataKind, const void* data);
