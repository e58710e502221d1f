/*
 * Runs one thread that polls a wake pipe, the listening socket and the connected clients, and
 * answers their lines through the callback. The destructor writes to the pipe, pumps messages
 * until Run reports its end through Finished, then joins. The client list belongs to Run alone, so
 * the lock guards just the finished flag.
 */
#include "platform/win/detail/LinkServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/win/MessageApi.h"

namespace plat::detail {
namespace {

constexpr auto kStopPumpSlice = std::chrono::milliseconds(5);

}  // namespace

LinkServer::LinkServer(LinkSocket listening, Answer answer)
    : listening_(std::move(listening)), answer_(std::move(answer)) {
    if (pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    // Started last, because Run uses the pipe and the other members at once.
    thread_ = std::thread([this] { Run(); });
}

LinkServer::~LinkServer() {
    if (wake_[1] >= 0) {
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = write(wake_[1], &stop, 1);
    }
    std::unique_lock guard(lock_);
    while (!ended_.wait_for(guard, kStopPumpSlice, [this] { return finished_; })) {
        // Released while pumping, so that Finished can take it and window code does not run under
        // it.
        guard.unlock();
        PumpWaitingMessages();
        guard.lock();
    }
    guard.unlock();
    thread_.join();
    for (int fd : wake_) {
        if (fd >= 0) close(fd);
    }
}

void LinkServer::Finished() {
    std::lock_guard guard(lock_);
    finished_ = true;
    ended_.notify_all();
}

void LinkServer::Run() {
    std::vector<LinkSocket> clients;
    for (;;) {
        std::vector<pollfd> waits{{wake_[0], POLLIN, 0}, {listening_.Fd(), POLLIN, 0}};
        for (const LinkSocket& client : clients) waits.push_back({client.Fd(), POLLIN, 0});
        if (poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) break;
        if (waits[0].revents || wake_[0] < 0) break;
        // Client i has its entry at i + 2, after the pipe and the listening socket. Going
        // backwards keeps the lower indexes matching after an erase, and new clients are added
        // only afterwards.
        for (std::size_t i = clients.size(); i-- > 0;) {
            if (waits[i + 2].revents && !Serve(clients[i])) clients.erase(clients.begin() + static_cast<long>(i));
        }
        if (waits[1].revents) {
            LinkSocket client(accept4(listening_.Fd(), nullptr, nullptr, SOCK_CLOEXEC));
            // A client turned away here is closed when the local socket goes out of scope.
            if (client.Valid() && client.PeerIsSameUser() && clients.size() < kMaxClients) {
                clients.push_back(std::move(client));
            }
        }
    }
    Finished();
}

bool LinkServer::Serve(LinkSocket& client) {
    // The result is kept until the end, so lines that arrived before the other end closed are
    // still answered.
    const bool open = client.Receive();
    while (auto request = client.TakeLine()) {
        Reply reply = answer_(*request, client.PeerProcess());
        client.SendLine(reply.line);
        if (reply.then) reply.then();
    }
    if (client.Overflowed()) {
        client.SendLine("error line too long");
        return false;
    }
    return open;
}

}  // namespace plat::detail
