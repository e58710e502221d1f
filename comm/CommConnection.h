#pragma once
// The connection of one server channel: the transport handle, the server
// record handed to the transport (which keeps its address and writes the
// handle of each new connection into handle_ before it reports on it),
// and the data sent with the next login.

#include <memory>
#include <vector>

#include "comm/CRecvSendLib.h"
#include "comm/ServerRecord.h"
#include "platform/base/Handle.h"
#include "platform/net/CommEvent.h"
#include "platform/net/RecvSendApi.h"

class CommConnection {
public:
    CommConnection();
    // Disconnects the handle and lets the library go.
    ~CommConnection();
    CommConnection(const CommConnection&) = delete;
    CommConnection& operator=(const CommConnection&) = delete;

    ServerRecord& Record() { return record_; }
    const ServerRecord& Record() const { return record_; }
    DWORD Handle() const { return handle_; }
    // Binds a handle the owner learnt from an event; 0 forgets it.
    void SetHandle(DWORD handle) { handle_ = handle; }

    LONG CommInit(LPCSTR iniName);
    // Starts an attempt on the record's server, with the pending data and
    // the site's proxy; the library's result.
    LONG Connect();
    BOOL IsConnected();
    BOOL HasHandle() const { return handle_ != 0; }
    BOOL IsHandle(DWORD handle) const { return handle == handle_; }
    BOOL OwnsEvent(const CommEvent* event) const { return event != nullptr && event->connection == handle_; }
    // 1 or 2 while an attempt is under way; -1 without the library.
    LONG GetConnectStatus(DWORD value);
    // Clears the handle (with the library) and returns the library's result.
    LONG Disconnect();
    // 0 without a handle; no data with length -1 probes the connection.
    LONG Send(const void* data, LONG length);
    LONG SendFile(DWORD value);
    // Option 1 or 2, for the window (0: the record's owner).
    LONG SetOptions(DWORD option, HWND window);
    BOOL HasLink() const { return binder_ != nullptr; }
    // The link's command with its pointer list (RecvSendApi.h); the
    // link's result, 0 without a link.
    LONG RunLinkCommand(DWORD command, plat::LinkPointerList& list);
    // Data sent with the next login, copied; a length of 0 clears it.
    void SetPendingData(const void* data, SHORT length, DWORD tag);
    DWORD PendingTag() const { return pendingTag_; }

private:
    void FreePendingData();
    // The transport's proxy block from the site's proxy settings.
    void FillProxy();

    DWORD handle_ = 0;
    std::unique_ptr<CRecvSendLib> binder_;
    ServerRecord record_;
    SHORT pendingLength_ = 0;
    std::vector<BYTE> pendingData_;
    DWORD pendingId_ = 0;
    DWORD pendingTag_ = 0;
    // Names handle_ in the record's connection-object field.
    DWORD handleId_ = 0;
};
