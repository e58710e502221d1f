#pragma once
// The news tickers of the process (CDynNewsWnd) and what they share: the
// list of live tickers, the first owner, the main window, the caption
// painter, the font, the item images, the hidden parent of floating
// tickers, the cursors and the scroll switches. Main thread only.

#include <memory>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "shell/NewsTickerApi.h"

class CDynNewsWnd;

struct DynNewsShared {
    std::vector<CDynNewsWnd*> windows;
    CWnd* firstOwner = nullptr;
    CWnd* mainWindow = nullptr;
    NewsTickerCaptionPainter captionPainter;
    bool painterSet = false;
    CFont font;
    CImageList images;
    bool imagesLoaded = false;
    std::unique_ptr<CWnd> hiddenParent;
    HCURSOR arrowCursor;
    HCURSOR handCursor;
    bool scrollingAllowed = true;
    bool paused = false;
    bool clickToggle = false;
};

DynNewsShared& GetDynNewsShared();

// A new ticker under the owner (docked) or the hidden parent (floating),
// its items built, added to the list; null when its window cannot be made.
CDynNewsWnd* CreateDynNewsWnd(CWnd* owner, CWnd* mainWindow, LPCTSTR name, const NewsTickerCaptionPainter& painter);
// Saves the settings; destroys the ticker, or every ticker for null.
void DestroyDynNewsWnds(CDynNewsWnd* window);
// The program's ticker as the shell makes it (ShellServices), and the end
// of every ticker.
CWnd* CreateProgramTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter);
void DestroyProgramTickers();
// Stops every ticker's scroll timer and, with restart, starts it again.
void ResetDynNewsTimers(int unused, int restart);
// The height of "A" in the ticker font plus 8.
int GetDynNewsLineHeight(CWnd* window);
// The "PauseTimeSec" of "JolenStar.ini" in the settings folder, 5 when absent.
int GetDynNewsPauseSeconds();
// Restores the main window when minimised or hidden and brings it to the
// front; nothing for null.
void ActivateDynNewsMainWindow(CWnd* mainWindow);
// Tests start each case with nothing shared.
void ResetDynNewsShared();
