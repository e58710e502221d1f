#pragma once
// The open page frames of the main window.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;
class PageFrame;

// The page frame of a window, or null.
PageFrame* AsPageFrame(CWnd* wnd);
// The main window's active page frame; when it has none, the page frame
// made last (which may be closing), or null.
PageFrame* GetActiveChildFrame();
// The page frame made last: set by a page frame when it is made, cleared
// (whichever frame it names) when one goes.
void SetLastPageFrame(PageFrame* frame);
PageFrame* GetLastPageFrame();
// The frame of the open page of that name (compared without case), or null.
PageFrame* FindOpenPageFrame(LPCTSTR pageName);
// Cleared while a page file opens.
void SetPageIdle(BOOL idle);
BOOL IsPageIdle();
