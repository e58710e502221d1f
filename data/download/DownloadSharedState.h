#pragma once
// What every download dialog of the process shares with the others, each
// in a thread of its own: how many are open, whether the program closes
// when the last one closes, the program's main window, and the server's
// today and after-hours data folders. Every access takes one lock, never
// held across a send to another thread's window.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class DownloadSharedState {
public:
    // The count after the change.
    static int AddDialog();
    static int RemoveDialog();
    static int DialogCount();

    static bool ClosesMainWhenDone();
    static void SetClosesMainWhenDone(bool on);

    // Kept from the first start of a download thread.
    static HWND MainWindow();
    static void SetMainWindowOnce(HWND window);

    // "当日数据" and "盘后数据" folders, set by the data path dialog; empty
    // until then.
    static CString TodayDataPath();
    static void SetTodayDataPath(const CString& folder);
    static CString AfterHoursDataPath();
    static void SetAfterHoursDataPath(const CString& folder);

    // Back to a process without download dialogs (tests).
    static void Reset();
};
