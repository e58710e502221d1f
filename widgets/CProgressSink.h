#pragma once
// What long work reports as it goes; the progress dialog is one.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CProgressSink {
public:
    virtual ~CProgressSink() = default;
    // nDone of nTotal steps are done (bFinished: all of them), with a line
    // of text for the user or none; FALSE asks the work to stop.
    virtual BOOL OnProgress(UINT nDone, UINT nTotal, BOOL bFinished, CString text) = 0;
};
