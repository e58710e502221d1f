#pragma once
// An owned, non-blocking TCP socket.

#include <sys/types.h>

#include <cstddef>

#include "platform/net/SocketAddress.h"

namespace plat {

class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(int fd);
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Starts connecting; closed with error set when that fails at once.
    static TcpSocket Connect(const SocketAddress& address, int& error);

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The outcome of a connect under way (SO_ERROR): 0 when connected.
    int PendingError() const;
    // -1 with errno on failure, as send and recv; never raises SIGPIPE.
    ssize_t Send(const void* data, std::size_t size) const;
    ssize_t Receive(void* data, std::size_t size) const;
    void Close();
    // Closes with a reset instead of an orderly end.
    void Abort();

private:
    int fd_ = -1;
};

}  // namespace plat
