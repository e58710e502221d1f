#include "platform/net/LoopbackHttpServer.h"

#include <poll.h>
#include <unistd.h>

#include <utility>

namespace plat {

LoopbackHttpServer::LoopbackHttpServer(Talk talk, WORD port) : talk_(std::move(talk)), listener_(port) {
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
        const int fd = dup(client.Fd());
        Talker& talker = talkers_.emplace_back();
        talker.thread = std::thread([this, fd, &talker] {
            HttpConnection connection(fd, stop_);
            talk_(connection);
            close(fd);
            talker.ended = true;
        });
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
