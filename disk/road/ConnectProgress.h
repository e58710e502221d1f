#pragma once
// The connection progress window as the answer road drives it: detail
// lines, a bar, a status text, and the two modes that change what the road
// does with it (stoppable; kept open after every channel answered).

#include "platform/base/CString.h"

class ConnectProgress {
public:
    virtual ~ConnectProgress() = default;

    virtual void AddLine(const CString& line) = 0;
    // 0.0 to 1.0.
    virtual void SetBar(double fraction) = 0;
    virtual void SetStatusText(const CString& text) = 0;
    virtual bool IsStoppable() const = 0;
    virtual bool KeepsOpen() const = 0;
};
