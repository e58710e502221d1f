/*
 * Connects the loopback server's callbacks to what a test can see. The callbacks change the
 * records under lock_ and wake whoever waits on changed_; tests read copies of the records or wait
 * for a count.
 */
#include "tests/support/quoteserver/QuoteServer.h"


namespace testsupport {

QuoteServer::QuoteServer(WORD port) : server_(port) {
    plat::LoopbackServer::Handlers handlers;
    handlers.login = [this](plat::LoopbackServer::ClientId, const plat::LoginRequest& login) {
        Note([&] { logins_.push_back(login); });
    };
    handlers.request = [this](plat::LoopbackServer::ClientId, std::string_view request) {
        RequestHandler handler;
        // Notes the request and copies the handler out under the lock, but calls it only after the
        // lock is released, so a handler may call Requests() or SetRequestHandler() without
        // deadlock. With no handler the request gets an empty list of answers.
        Note([&] {
            requests_.emplace_back(request);
            handler = handler_;
        });
        return handler ? handler(request) : std::vector<std::string>{};
    };
    handlers.clientCount = [this](std::size_t count) { Note([&] { clientCount_ = count; }); };
    server_.SetHandlers(std::move(handlers));
}

void QuoteServer::SetRequestHandler(RequestHandler handler) {
    const std::lock_guard guard(lock_);
    handler_ = std::move(handler);
}

void QuoteServer::StartPushes(std::string packet, DWORD intervalMs) {
    server_.SetTick(intervalMs, [this, packet = std::move(packet)] { server_.Push(packet); });
}

std::vector<plat::LoginRequest> QuoteServer::Logins() const {
    const std::lock_guard guard(lock_);
    return logins_;
}

std::vector<std::string> QuoteServer::Requests() const {
    const std::lock_guard guard(lock_);
    return requests_;
}

bool QuoteServer::WaitForLogins(std::size_t count, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return logins_.size() >= count; });
}

bool QuoteServer::WaitForRequests(std::size_t count, DWORD timeoutMs) const {
    return WaitFor(timeoutMs, [&] { return requests_.size() >= count; });
}

bool QuoteServer::WaitForClients(std::size_t count, DWORD timeoutMs) const {
    // Tests for equality because connections also go away: a test can wait for 0 after dropping
    // the clients.
    return WaitFor(timeoutMs, [&] { return clientCount_ == count; });
}

bool QuoteServer::WaitFor(DWORD timeoutMs, const std::function<bool()>& reached) const {
    std::unique_lock lock(lock_);
    // The condition is checked under the lock before any sleep, so a count already reached returns
    // true even with a timeout of 0.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), reached);
}

void QuoteServer::Note(const std::function<void()>& change) {
    {
        const std::lock_guard guard(lock_);
        change();
    }
    // Wakes all waiters, since each may wait for a different condition.
    changed_.notify_all();
}

}  // namespace testsupport
