/*
 * Serves each connection on its own thread, started by one accepting thread. Serve waits for a
 * client or the stop, joins the talkers that have ended, makes room when the limit is reached and
 * then starts a talker. The list needs no lock, because the destructor touches it only after
 * joining the accepting thread.
 */
#include "platform/net/LoopbackHttpServer.h"

#include <poll.h>

#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

namespace plat {

LoopbackHttpServer::LoopbackHttpServer(Talk talk, WORD port, std::size_t maxTalkers)
    : talk_(std::move(talk)), maxTalkers_(maxTalkers), listener_(port) {
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The stop comes first, as it ends the accept loop and the talkers' waits; once thread_ is
    // joined, no talker can be added.
    stop_.Raise();
    thread_.join();
    for (Talker& talker : talkers_) talker.thread.join();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + std::string(path);
}

void LoopbackHttpServer::Serve() {
    if (!listener_.IsOpen()) return;
    while (stop_.WaitReady(listener_.Fd(), POLLIN)) {
        plat::TcpSocket client = listener_.Accept();
        if (!client.IsOpen()) continue;
        JoinEndedTalkers();
        if (talkers_.size() >= maxTalkers_) CloseLongestIdle();
        if (talkers_.size() < maxTalkers_) StartTalker(std::move(client));
    }
}

void LoopbackHttpServer::StartTalker(TcpSocket client) {
    // A list never moves its elements, so the thread can keep a reference to its Talker.
    Talker& talker = talkers_.emplace_back(std::move(client), stop_);
    try {
        talker.thread = std::thread([this, &talker] {
            talk_(talker.connection);
            talker.connection.End();
            // Ended before the client learns it, so a client that saw the
            // close finds the place free.
            talker.ended = true;
            talker.client.Close();
        });
    } catch (const std::system_error&) {
        // No thread was started, so the entry goes without a join.
        talkers_.pop_back();
    }
}

void LoopbackHttpServer::CloseLongestIdle() {
    auto longest = talkers_.end();
    std::optional<std::uint64_t> since;
    for (auto talker = talkers_.begin(); talker != talkers_.end(); ++talker) {
        const std::optional<std::uint64_t> idle = talker->connection.IdleSince();
        if (idle && (!since || *idle < *since)) {
            since = idle;
            longest = talker;
        }
    }
    // It may have taken a request meanwhile.
    if (longest == talkers_.end() || !longest->connection.CloseIdle()) return;
    // The thread uses the Talker until it returns, and destroying an unjoined std::thread would
    // end the process.
    longest->thread.join();
    talkers_.erase(longest);
}

void LoopbackHttpServer::JoinEndedTalkers() {
    talkers_.remove_if([](Talker& talker) {
        if (!talker.ended) return false;
        talker.thread.join();
        return true;
    });
}

}  // namespace plat
