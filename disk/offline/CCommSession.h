#pragma once
// A session of the offline answer provider: the window that receives its
// answers as "ZEL Comm Data", and a reader of the local bar files. The
// market-data and formula code also create sessions as plain readers.

#include "disk/files/CBarSource.h"
#include "platform/base/Handle.h"

class CCommSession : public CBarSource {
public:
    // A plain reader: no window.
    CCommSession() = default;
    // A provider session; sets up the local data folders so that the
    // first request finds them.
    CCommSession(HWND notifyWindow, UINT notifyMessage);

    // The bar files are named by each request: 1 when the path is empty
    // or names a folder (the import folder to come).
    BOOL Open(const CString& path, const ContinueFlag& proceed) override;
    // The whole local bar file of the request's type (the data kind) and
    // of the code at offset 20, read in the import folder when one is set.
    // The request holds at least 28 bytes; bar files hold prices in units.
    const KLineArray* ReadBars(const void* request, int priceUnit) override;

    // Sends the notify message to the window; 0 when it is gone.
    LRESULT SendToWindow(WPARAM wParam, LPARAM lParam) const;

private:
    HWND notifyWindow_{};
    UINT notifyMessage_ = 0;
};
