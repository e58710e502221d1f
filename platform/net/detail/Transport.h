#pragma once
// The transport behind the entry points of "RecvSend.dll": the table of
// connections by handle, the I/O thread and the delivery of reports. A
// handle names one connection until the owner disconnects or releases it;
// connecting a record again replaces the record's earlier connection.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/net/detail/EventDelivery.h"
#include "platform/net/detail/HostResolver.h"
#include "platform/net/detail/IoLoop.h"
#include "platform/net/detail/TransportConnection.h"

namespace plat::detail {

class Transport : private IoLoop::Handler {
public:
    static Transport& Instance();

    // For connections made from now on.
    void SetTimeouts(const TransportConnection::Timeouts& timeouts);

    // The handle of the new connection (also written into the record's
    // handle field before any report), 0 without a record or a live owner.
    DWORD Connect(const void* record);
    bool IsConnected(DWORD handle) const;
    // 0 when the handle was open; 1 for an unknown handle.
    LONG Disconnect(DWORD handle);
    // Forgets the handle (after a lost connection): 1 when it was known.
    LONG Release(DWORD handle);
    // A request packet, or the liveness probe (no data, length -1).
    bool SendData(DWORD handle, const void* data, int length);
    // 1 or 2 while an attempt is under way, else 0.
    LONG ConnectStatus(DWORD handle) const;
    // The last socket error of the connection (an errno value), 0 for none.
    LONG LastError(DWORD handle) const;

private:
    Transport();

    // Enters the connection as the record's; the one it replaces, if any.
    std::shared_ptr<TransportConnection> Add(const void* record,
                                             const std::shared_ptr<TransportConnection>& connection);
    std::shared_ptr<TransportConnection> Find(DWORD handle) const;
    std::shared_ptr<TransportConnection> Remove(DWORD handle);
    // Ends a connection that has left the table.
    void Retire(TransportConnection& connection);
    void Deliver(DWORD handle, std::uint64_t eventId);
    static LRESULT SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void OnSocketReady(std::uint64_t key, std::uint32_t events) override;
    std::uint64_t OnTurn(std::uint64_t now) override;

    mutable std::mutex lock_;
    std::unordered_map<DWORD, std::shared_ptr<TransportConnection>> connections_;
    // The connection of each record, by the record's address (never read).
    std::unordered_map<const void*, DWORD> byRecord_;
    TransportConnection::Timeouts timeouts_;
    EventDelivery delivery_;
    IoLoop loop_;
    HostResolver resolver_;
};

}  // namespace plat::detail
