#pragma once
// A source of history bars: the local bar files (CCommSession) and the
// readers of imported bar files.

#include "disk/files/ContinueFlag.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/CString.h"

class CBarSource {
public:
    virtual ~CBarSource() = default;
    // Opens the source at the path; a long open gives up once proceed
    // turns 0.
    virtual BOOL Open(const CString& path, const ContinueFlag& proceed) = 0;
    // The bars a request packet asks for, in a buffer of the source that
    // stays valid until its next read; null when there are none. Prices
    // the source keeps as decimals are scaled by the price unit.
    virtual const KLineArray* ReadBars(const void* request, int priceUnit) = 0;

protected:
    CBarSource() = default;
};
