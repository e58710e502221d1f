#pragma once
// The offline answer provider. It offers the connection-style interface of
// the transport library (open a session, check a handle, close, send, send
// a file, last error) and answers every request packet it is sent at once,
// inside Send, from the local data files: each answer reaches the
// session's window as "ZEL Comm Data", as a server's answer would, so the
// window may send a new request while it handles one.
//
// Session handles are 32-bit ids of plat::ObjectIdTable, like the
// transport's handles. The provider's state (sessions, last error) is
// module-wide and belongs to the main thread.

#include <memory>

#include "disk/offline/CCommSession.h"
#include "disk/offline/LocalSendDescriptor.h"
#include "platform/core/CObject.h"

class CLocalCommProvider : public CObject {
public:
    // Opens a session whose window is the server record's owner window
    // (offset 342) and stores its handle in the 32-bit field named by the
    // object id at offset 346 (cleared first). 1; 0 with "内存不足" when
    // the session cannot be made.
    virtual BOOL Open(void* serverRecord);
    // 1 for an open session's handle; else 0 with "非法的通讯句柄".
    virtual BOOL CheckHandle(DWORD handle);
    // Closes the session; no answer reaches its window afterwards.
    virtual BOOL Close(DWORD handle);
    // Answers the descriptor's request packet; nonzero when it was taken.
    // A received answer (kind 0x0C11) is installed and gives 0, as the
    // ignored kind does. flags are not used.
    virtual LONG Send(DWORD handle, const LocalSendDescriptor* descriptor, int flags);
    // Not supported: 0 with "本版本不支持此功能".
    virtual BOOL SendFile(DWORD handle, DWORD value);
    // 0 when there is no error; else 1, copying at most size - 1
    // characters and a terminating zero into the buffer when one is given.
    virtual BOOL GetLastError(LPTSTR buffer, int size);
    // Destroys the session of the handle, if it is open.
    virtual void ReleaseSession(DWORD handle);
};

// The program's provider, created at start-up; the child frame's
// shut-down deletes it and clears the pointer.
extern CLocalCommProvider* g_OfflineProvider;

// The open session of a handle, or null. Callers hold it for the length of
// a delivery, so a window that closes its session meanwhile does no harm.
std::shared_ptr<CCommSession> FindProviderSession(DWORD handle);
// The id of "ZEL Comm Data".
UINT GetCommDataMessage();
