#pragma once
// The binding to the transport library "RecvSend.dll". Each binder loads
// the library and looks its ten entry points up by name into slots that
// all binders share; an operation forwards its arguments unchanged to its
// entry point and returns its result, or the missing result (0; -1 for
// GetConnectStatus) when the entry point or the library is missing.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CObject.h"

class CRecvSendLib : public CObject {
public:
    CRecvSendLib();
    // Frees the library once while the shared module handle is still set;
    // the entry-point slots keep their values.
    ~CRecvSendLib() override;
    CRecvSendLib(const CRecvSendLib&) = delete;
    CRecvSendLib& operator=(const CRecvSendLib&) = delete;

    virtual LONG CommInit(LPCSTR iniName, void* record);
    virtual LONG Connect(void* record);
    virtual LONG IsConnect(DWORD handle);
    virtual LONG Disconnect(DWORD handle);
    virtual LONG SendData(DWORD handle, const void* data, LONG length);
    virtual LONG SendFile(DWORD handle, DWORD value);
    virtual LONG GetLastError(DWORD handle, DWORD value);
    virtual LONG SetCommOptions(DWORD zero, void* record, HWND window, DWORD option, void* sameRecord);
    virtual void SetControlColor(DWORD first, DWORD second);
    virtual LONG GetConnectStatus(DWORD handle, DWORD value);

    // The library that binders made from now on load; tests bind
    // stand-ins of their own. Null restores "RecvSend.dll".
    static void SetLibraryName(LPCSTR name);
};
