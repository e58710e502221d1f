#pragma once
// Turns host names into addresses without holding up the I/O thread:
// numeric addresses at once, names on a thread of the resolver's own, one
// after the other.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/SocketAddress.h"

namespace plat::detail {

class HostResolver {
public:
    // Called with the address, or empty when the name is unknown.
    using Done = std::function<void(std::optional<SocketAddress>)>;

    HostResolver() = default;
    // Waits for a lookup under way; lookups not begun are dropped.
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // A numeric host calls done before returning; a name calls it later on
    // the resolver's thread.
    void Resolve(const std::string& host, WORD port, Done done);

private:
    struct Lookup {
        std::string host;
        WORD port = 0;
        Done done;
    };

    void Work();
    static std::optional<SocketAddress> LookUp(const std::string& host, WORD port);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Lookup> lookups_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace plat::detail
