#pragma once
// The scrolling news ticker belongs to the information layer, whose entry
// points are entries of ShellServices. The first page frame
// makes it under the status window and remembers it here; the status
// window places it in its ticker area; the main frame's shut-down tail
// destroys it.

#include <functional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

class CDC;
class CStockInfo;
class CWnd;

// Paints a floating ticker's caption strip (the rectangle) as the status
// window paints its index tickers; the flag is the ticker mode.
using NewsTickerCaptionPainter = std::function<void(CDC*, RECT*, BOOL)>;

// What a ticker asks the main window with "Compile Data" 80: the stock
// records of the named block, which the main window appends.
struct NewsTickerBlockQuery {
    CString name;
    std::vector<CStockInfo*> stocks;
};

// Makes a ticker, the entry of ShellServices (with destroyNewsTickers).
using NewsTickerMaker = CWnd* (*)(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter);

// A new ticker; null when the program has none or it could not be made.
CWnd* CreateNewsTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter);
void DestroyNewsTickers();
// The program's ticker, remembered by the page frame that made it; null
// for none.
CWnd*& ProgramNewsTicker();
// The profile value that keeps whether the program's ticker shows (its
// show command) for the next start.
inline constexpr char kTickerShownSection[] = "system";
inline constexpr char kTickerShownKey[] = "滚动条是否显示";
