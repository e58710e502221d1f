#pragma once
// One client connection of a loopback HTTP server: the requests read from
// it and the answers written to it. Every wait ends when the server's stop
// is raised.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/HttpSeenRequest.h"
#include "platform/net/SignalFd.h"

namespace plat {

class HttpConnection {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    HttpConnection(int fd, const SignalFd& stop) : fd_(fd), stop_(stop) {}

    int Fd() const { return fd_; }
    // The next request; false when the client ends or sends no request
    // that can be read. A declared body longer than a megabyte is not
    // read: the client is answered 413 and the connection ends. A request in the absolute form a forwarding proxy
    // sends has the path of its address.
    bool Read(HttpSeenRequest& request);
    // The status line and the headers, with the length of the body or, when
    // none is given, "Transfer-Encoding: chunked".
    bool WriteHead(int status, const Headers& headers, std::optional<std::size_t> length);
    bool Write(std::string_view bytes) { return stop_.WriteAll(fd_, bytes); }

private:
    int fd_;
    const SignalFd& stop_;
    // Bytes read past the last request.
    std::string pending_;
};

}  // namespace plat
