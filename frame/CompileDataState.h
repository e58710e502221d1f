#pragma once
// What the page frames' "Compile Data" channel keeps for the whole
// process: the windows of the formula manager, the screening result grid,
// the progress windows of the calculation jobs and the block statistics,
// the block tree handed to the formula manager, the alarm list and the
// alarm sound. Windows are kept by handle, so a window that went is seen
// as gone, never reached. Main thread only.

#include <memory>
#include <vector>

#include "formula/BlockTreeRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CDlgProgress;
class CWnd;

struct CompileDataState {
    // The screening window (written by the formula manager through the
    // address its open requests carry) and the result grid inside it.
    HWND screeningWindow{};
    HWND screeningGrid{};
    // Cleared by the dialogs themselves when they go.
    CDlgProgress* jobProgress = nullptr;
    // The whole percent the job progress window shows, -1 before any.
    int jobProgressPercent = -1;
    CDlgProgress* statsProgress = nullptr;
    std::vector<BlockTreeNode> blockTree;
    HWND blockTreeWindow{};
    int statsCategory = -1;
    HWND blockListWindow{};
    HWND alarmEngineWindow{};
    bool alarmSoundOn = false;
    // Made on first use and kept to the program's end.
    HWND alarmList{};
    CString currentFormulaName;
    // Set by code 45; nothing reads it.
    bool code45Flag = false;
};

CompileDataState& GetCompileDataState();

// The window a request names by its object; none for null.
HWND RequestWindow(LPARAM lParam);
// "Compile Data" sent to the window when it is one; else 0.
LRESULT SendCompileData(HWND window, WPARAM code, LPARAM lParam);
// The window object of a handle that is still a window, else null.
CWnd* LiveWindow(HWND window);
// Whether a progress window is still open.
bool IsLiveDialog(const CDlgProgress* dialog);
