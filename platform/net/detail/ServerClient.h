#pragma once
// One client of a loopback quote server: its socket, what it sent so far
// and what waits to be sent to it, each piece at its due time, in order.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/net/FrameDecoder.h"
#include "platform/net/TcpSocket.h"

namespace plat::detail {

class ServerClient {
public:
    ServerClient(std::uint64_t id, TcpSocket socket) : id_(id), socket_(std::move(socket)) {}

    std::uint64_t Id() const { return id_; }
    int Fd() const { return socket_.Fd(); }
    bool IsOpen() const { return socket_.IsOpen(); }
    ssize_t Receive(void* data, std::size_t size) const { return socket_.Receive(data, size); }
    bool loggedIn = false;
    FrameDecoder decoder;

    // Bytes to send at the due time (NetClock), after what waits already.
    void Queue(std::string bytes, std::uint64_t due);
    // Closes (or resets) the connection once everything before is sent.
    void QueueClose(bool reset);
    // Sends what is due; closes the socket on a write error.
    void Flush(std::uint64_t now);
    // When the next piece falls due; 0 when nothing waits.
    std::uint64_t NextDue() const;
    // Whether a due piece waits for the socket to take it.
    bool WaitsForSocket(std::uint64_t now) const;
    void Close(bool reset);

private:
    struct Piece {
        std::string bytes;
        std::size_t sent = 0;
        std::uint64_t due = 0;
        bool close = false;
        bool reset = false;
    };

    std::uint64_t id_;
    TcpSocket socket_;
    std::deque<Piece> pieces_;
};

}  // namespace plat::detail
