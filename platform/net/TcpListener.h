#pragma once
// A listening TCP socket on the loopback address.

#include "platform/base/WinTypes.h"
#include "platform/net/TcpSocket.h"

namespace plat {

class TcpListener {
public:
    // Port 0 takes a free port; IsOpen() is false when listening failed.
    explicit TcpListener(WORD port = 0);

    bool IsOpen() const { return socket_.IsOpen(); }
    int Fd() const { return socket_.Fd(); }
    WORD Port() const { return port_; }
    // A waiting connection, non-blocking and without send delay; closed
    // when none waits.
    TcpSocket Accept() const;
    void Close() { socket_.Close(); }

private:
    TcpSocket socket_;
    WORD port_ = 0;
};

}  // namespace plat
