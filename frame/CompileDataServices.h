#pragma once
// What the "Compile Data" channel of the page frames asks of the layers
// above them (the range list of the pickers, the screening result grid,
// the alarm list), one entry each, with a default that does
// nothing. The program fills the entries as it starts
// (app/ProgramWiring.cpp); a test sets those it needs and puts the
// defaults back.

#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CWnd;

struct CompileDataServices {
    // The stocks of a job's range (the job record's list of range items,
    // NameValuePair), collected into the program's calculation list, which
    // is answered; null without one.
    std::vector<CStockInfo*>* (*collectRange)(const void* items) = nullptr;
    // The screening result grid made over the host's client area; null
    // when none can be made.
    CWnd* (*makeResultGrid)(CWnd* host) = nullptr;
    // The result grid's data rows deleted.
    void (*clearResultRows)(CWnd* grid) = nullptr;
    // The analysis page's report grid for a job of the command, the page
    // opened first by the command when the frame does not show it; null
    // for none.
    CWnd* (*analysisGrid)(CWnd* frame, UINT command) = nullptr;
    // Code 70: the interval report opened on a stage sort's record; the
    // grid's answer, 0 when none took it.
    LRESULT (*openIntervalReport)(CWnd* frame, LPARAM record) = nullptr;
    // The stage-sort window's program-wide record list freed.
    void (*freeStageSortRecords)() = nullptr;
    // The program's alarm list, made modeless over the owner when there
    // is none; and the alarm settings sheet "预警设置" on its alarms.
    HWND (*makeAlarmList)(CWnd* owner) = nullptr;
    void (*runAlarmSettings)(HWND alarmList, CWnd* parent) = nullptr;
    // The figures of a content view (the view object's list operation):
    // the list, and the operation's result.
    LRESULT (*listFigures)(CWnd* view, void** list) = nullptr;

    // The names of the entries still empty.
    std::vector<const char*> EmptyEntries() const;
};

CompileDataServices& GetCompileDataServices();
