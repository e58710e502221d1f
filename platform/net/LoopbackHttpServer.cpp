#include "platform/net/LoopbackHttpServer.h"

#include <poll.h>

#include <system_error>
#include <utility>

namespace plat {

LoopbackHttpServer::LoopbackHttpServer(Talk talk, WORD port, std::size_t maxTalkers)
    : talk_(std::move(talk)), maxTalkers_(maxTalkers), listener_(port) {
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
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
        if (talkers_.size() < maxTalkers_) StartTalker(std::move(client));
    }
}

void LoopbackHttpServer::StartTalker(TcpSocket client) {
    Talker& talker = talkers_.emplace_back();
    talker.client = std::move(client);
    try {
        talker.thread = std::thread([this, &talker] {
            HttpConnection connection(talker.client.Fd(), stop_);
            talk_(connection);
            // Ended before the client learns it, so a client that saw the
            // close finds the place free.
            talker.ended = true;
            talker.client.Close();
        });
    } catch (const std::system_error&) {
        talkers_.pop_back();
    }
}

void LoopbackHttpServer::JoinEndedTalkers() {
    talkers_.remove_if([](Talker& talker) {
        if (!talker.ended) return false;
        talker.thread.join();
        return true;
    });
}

}  // namespace plat
