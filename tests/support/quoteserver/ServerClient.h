#pragma once
// One client of the test quote server: its socket, what it sent so far and
// what waits to be sent to it, each piece at its due time, in order.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/net/FrameDecoder.h"
#include "platform/net/TcpSocket.h"

namespace testsupport {

class ServerClient {
public:
    explicit ServerClient(plat::TcpSocket socket) : socket_(std::move(socket)) {}

    int Fd() const { return socket_.Fd(); }
    bool IsOpen() const { return socket_.IsOpen(); }
    ssize_t Receive(void* data, std::size_t size) const { return socket_.Receive(data, size); }
    bool loggedIn = false;
    plat::FrameDecoder decoder;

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

    plat::TcpSocket socket_;
    std::deque<Piece> pieces_;
};

}  // namespace testsupport
