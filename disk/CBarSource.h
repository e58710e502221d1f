#pragma once
// A source of history bars: the local bar files (CCommSession) and the
// readers of imported bar files.

#include "disk/KLineRecord.h"
#include "platform/base/CString.h"

class CBarSource {
public:
    virtual ~CBarSource() = default;
    // Opens the source at the path; value is the source's own option.
    virtual BOOL Open(const CString& path, INT_PTR value) = 0;
    // The bars a request packet asks for, in a buffer of the source that
    // stays valid until its next read; null when there are none.
    virtual const KLineArray* ReadBars(const void* request) = 0;

protected:
    CBarSource() = default;
};
