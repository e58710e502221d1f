#pragma once
// A listening TCP socket on the loopback address.

#include "platform/base/WinTypes.h"
#include "platform/net/TcpSocket.h"

namespace plat {

class TcpListener {
public:
    // Port 0 takes a free port; IsOpen() is false when listening failed.
    explicit TcpListener(WORD port = 0);
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    bool IsOpen() const { return socket_.IsOpen(); }
    int Fd() const { return socket_.Fd(); }
    WORD Port() const { return port_; }
    // A waiting connection, non-blocking and without send delay; closed
    // when none waits. When the process has no descriptor left, a waiting
    // connection is refused through a descriptor kept for it, so that it
    // does not keep the listener ready for ever.
    TcpSocket Accept();
    void Close() { socket_.Close(); }

private:
    void RefuseWaiting();

    TcpSocket socket_;
    // Held to be given up for a refusal when no other is left.
    int spare_ = -1;
    WORD port_ = 0;
};

}  // namespace plat
