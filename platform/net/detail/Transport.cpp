/*
 * Keeps the table of connections and passes calls, socket events, deadlines and posted deliveries
 * to the right one by its handle. Connect enters a new connection in the table, announces it and
 * starts it on the I/O thread; the reports it makes come back through the sink window's messages
 * to Deliver. The lock covers the table and the timeouts only. Calls into a connection run outside
 * it, on a shared pointer that keeps the connection alive if another thread removes it meanwhile.
 */
#include "platform/net/detail/Transport.h"

#include <utility>
#include <vector>

#include "platform/base/HandleCounter.h"
#include "platform/net/NetClock.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/win/WindowApi.h"

namespace plat::detail {

Transport& Transport::Instance() {
    // Lives to the end of the process: owners disconnect from their static
    // destructors, in no known order with this one.
    static auto* transport = new Transport;
    return *transport;
}

Transport::Transport() : delivery_("JsTransportSink", &Transport::SinkProc) {
    // Started in the body, when all members the thread's callbacks use have been built.
    loop_.Start(*this);
    // A held clock that moves has the loop look at its deadlines again.
    NetClock::SetWaker([] { Instance().loop_.Run([] {}); });
}

void Transport::SetTimeouts(const TransportConnection::Timeouts& timeouts) {
    std::lock_guard guard(lock_);
    timeouts_ = timeouts;
}

DWORD Transport::Connect(const void* record) {
    if (record == nullptr) return 0;
    TransportRecord fields = TransportRecord::Read(record);
    const DWORD handleSlot = fields.handleSlot;
    const HWND sink = delivery_.Acquire(fields.owner);
    if (!sink) return 0;
    const DWORD handle = HandleCounter::Next();
    if (handle == 0) {
        // Each acquired sink is released once: here when no handle is left, otherwise in Retire.
        delivery_.Release(sink);
        return 0;
    }
    TransportConnection::Timeouts timeouts;
    {
        std::lock_guard guard(lock_);
        timeouts = timeouts_;
    }
    auto connection = std::make_shared<TransportConnection>(handle, std::move(fields), sink, loop_, timeouts);
    // The connection has to be in the table before it announces itself, because Deliver finds it
    // by handle. The replaced one is retired after Add has let go of the lock.
    if (auto replaced = Add(record, connection)) Retire(*replaced);
    TransportRecord::PublishHandle(handleSlot, handle);
    // Announced before the start is queued, so the connecting report comes ahead of any report
    // from the I/O thread.
    connection->Announce();
    loop_.Run([this, connection] { connection->Start(resolver_); });
    return handle;
}

std::shared_ptr<TransportConnection> Transport::Add(const void* record,
                                                    const std::shared_ptr<TransportConnection>& connection) {
    std::lock_guard guard(lock_);
    std::shared_ptr<TransportConnection> replaced;
    auto [it, added] = byRecord_.try_emplace(record, connection->Handle());
    if (!added) {
        // One exchange stores the new handle and yields the old one: a record that held 7 and now
        // gets 9 keeps 9, and connection 7 leaves the table.
        auto old = connections_.find(std::exchange(it->second, connection->Handle()));
        if (old != connections_.end()) {
            replaced = std::move(old->second);
            connections_.erase(old);
        }
    }
    connections_.emplace(connection->Handle(), connection);
    return replaced;
}

bool Transport::IsConnected(DWORD handle) const {
    auto connection = Find(handle);
    return connection && connection->IsReady();
}

LONG Transport::Disconnect(DWORD handle) {
    auto connection = Remove(handle);
    if (!connection) return 1;
    Retire(*connection);
    return 0;
}

void Transport::Retire(TransportConnection& connection) {
    // Detached first, so that later reports stop at the flag before the sink is given back.
    connection.Detach();
    delivery_.Release(connection.Sink());
}

// Turns the answer of Disconnect round: its 0 for success becomes 1.
LONG Transport::Release(DWORD handle) { return Disconnect(handle) == 0 ? 1 : 0; }

bool Transport::SendData(DWORD handle, const void* data, int length) {
    auto connection = Find(handle);
    if (!connection) return false;
    // The length -1 marks the probe and the data is not looked at; 0 and other negative lengths
    // are refused.
    if (length == -1) return connection->Probe();
    return length > 0 && connection->Send(data, static_cast<std::size_t>(length));
}

LONG Transport::ConnectStatus(DWORD handle) const {
    auto connection = Find(handle);
    return connection ? connection->ConnectStatus() : 0;
}

LONG Transport::LastError(DWORD handle) const {
    auto connection = Find(handle);
    return connection ? connection->LastError() : 0;
}

std::shared_ptr<TransportConnection> Transport::Find(DWORD handle) const {
    std::lock_guard guard(lock_);
    auto it = connections_.find(handle);
    return it == connections_.end() ? nullptr : it->second;
}

// Finding and erasing happen under one lock, so when two threads disconnect the same handle, one
// gets the connection and retires it and the other gets null.
std::shared_ptr<TransportConnection> Transport::Remove(DWORD handle) {
    std::lock_guard guard(lock_);
    auto it = connections_.find(handle);
    if (it == connections_.end()) return nullptr;
    auto connection = std::move(it->second);
    connections_.erase(it);
    // This map is keyed by record, so the entry has to be searched for by its handle.
    std::erase_if(byRecord_, [handle](const auto& entry) { return entry.second == handle; });
    return connection;
}

void Transport::Deliver(DWORD handle, std::uint64_t eventId) {
    // A message may still be in the queue when its connection is disconnected; the handle is then
    // not found and nothing is delivered.
    if (auto connection = Find(handle)) connection->DeliverUpTo(eventId);
}

LRESULT Transport::SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != EventDelivery::kDeliverMessage) return DefWindowProc(hwnd, message, wParam, lParam);
    Instance().Deliver(static_cast<DWORD>(wParam), static_cast<std::uint64_t>(lParam));
    return 0;
}

void Transport::OnSocketReady(std::uint64_t key, std::uint32_t events) {
    // The key is the handle, so an event for a connection already removed is dropped here.
    if (auto connection = Find(static_cast<DWORD>(key))) connection->OnSocket(events);
}

std::uint64_t Transport::OnTurn(std::uint64_t now) {
    std::vector<std::shared_ptr<TransportConnection>> connections;
    {
        std::lock_guard guard(lock_);
        connections.reserve(connections_.size());
        // Copied so that OnTime runs without the table lock: it can wait for a connection's own
        // lock and can close the connection.
        for (const auto& entry : connections_) connections.push_back(entry.second);
    }
    std::uint64_t next = 0;
    for (const auto& connection : connections) {
        const std::uint64_t due = connection->OnTime(now);
        // Zero means no deadline and must not win as the smallest: 0, 500 and 300 give 300.
        if (due != 0 && (next == 0 || due < next)) next = due;
    }
    return next;
}

}  // namespace plat::detail
