/*
 * Answers numeric hosts on the spot and queues names for one worker thread, which the first name
 * starts. lock_ guards the queue and stopping_; done runs outside it, on the caller's thread or
 * the worker's. The destructor sets stopping_, wakes the worker and joins it, so a lookup under
 * way still calls its done before the object is gone.
 */
#include "platform/net/detail/HostResolver.h"

#include <netdb.h>

#include <cstring>
#include <utility>

namespace plat::detail {

HostResolver::~HostResolver() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        lookups_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void HostResolver::Resolve(const std::string& host, WORD port, Done done) {
    if (auto numeric = SocketAddress::FromNumeric(host, port)) {
        done(numeric);
        return;
    }
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        lookups_.push_back({host, port, std::move(done)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void HostResolver::Work() {
    for (;;) {
        Lookup lookup;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [this] { return stopping_ || !lookups_.empty(); });
            if (stopping_) return;
            lookup = std::move(lookups_.front());
            lookups_.pop_front();
        }
        // Without the lock, so a slow lookup does not block Resolve and done may call Resolve
        // itself.
        lookup.done(LookUp(lookup.host, lookup.port));
    }
}

std::optional<SocketAddress> HostResolver::LookUp(const std::string& host, WORD port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return std::nullopt;
    }
    SocketAddress address;
    // Only the first address of the list is used.
    std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
    address.length = found->ai_addrlen;
    freeaddrinfo(found);
    return address;
}

}  // namespace plat::detail
