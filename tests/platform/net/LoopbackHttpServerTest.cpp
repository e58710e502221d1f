#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/LoopbackHttpServer.h"
#include "platform/net/NetClock.h"
#include "tests/support/ChildProcess.h"

namespace {

const char kGet[] = "GET / HTTP/1.1\r\n\r\n";
// A request the gated talk answers once its gate opens.
const char kWait[] = "GET /wait HTTP/1.1\r\n\r\n";
// A request it answers with more than the sockets' buffers hold.
const char kLarge[] = "GET /large HTTP/1.1\r\n\r\n";

// A client connection; -1 when none could be made. A server that never
// answers fails the test after ten seconds. A receive buffer of some
// bytes (0: the system's) makes one that takes little before it reads.
int Connect(WORD port, int receiveBuffer = 0) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) {
        // Small segments too, so the server's buffer for it starts small.
        const int segment = 536;
        setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the bytes on the connection and reads until the server closes it
// or the reply holds the whole body of one answer.
std::string ExchangeOn(int fd, const std::string& bytes) {
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
        if (reply.ends_with("\r\n\r\nok")) break;
    }
    return reply;
}

// The same on a connection of its own.
std::string Exchange(WORD port, const std::string& bytes) {
    const int fd = Connect(port);
    if (fd < 0) return "<no connection>";
    std::string reply = ExchangeOn(fd, bytes);
    close(fd);
    return reply;
}

// Connections that send nothing and stay open, as a hostile client holds
// them; closed at the end.
class HeldConnections {
public:
    HeldConnections(WORD port, int count) : port_(port) {
        for (int i = 0; i < count; ++i) Open();
    }
    ~HeldConnections() { CloseAll(); }
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    // One more.
    int Open() { return fds_.emplace_back(Connect(port_)); }
    int operator[](std::size_t i) const { return fds_[i]; }
    void CloseAll() {
        for (int fd : fds_) close(fd);
        fds_.clear();
    }

private:
    WORD port_;
    std::vector<int> fds_;
};

// Whether the server closed the connection without a word.
bool IsRefused(int fd) {
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, 0);
    // A server that closes before reading what was sent resets instead.
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

void SendText(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

// Whether the server has the connection open, saying nothing, now.
bool IsOpenAndSilent(int fd) {
    char byte = 0;
    return recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
}

// Whether another thread's doing makes the test hold within ten seconds.
bool HoldsWithinTenSeconds(const std::function<bool()>& holds) {
    const auto seconds = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec;
    };
    const time_t deadline = seconds() + 10;
    while (!holds()) {
        if (seconds() > deadline) return false;
        sched_yield();
    }
    return true;
}

// How many threads a process runs.
int ThreadsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

// Whether the process's threads fall to the count within ten seconds.
bool ThreadsFallTo(pid_t pid, int count) {
    return HoldsWithinTenSeconds([pid, count] { return ThreadsOf(pid) <= count; });
}

// The process's mapped memory in kilobytes.
long VirtualKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    }
    return 0;
}

long ThreadStackKilobytes() {
    pthread_attr_t attributes;
    pthread_getattr_default_np(&attributes);
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return static_cast<long>(size / 1024);
}

plat::LoopbackHttpServer::Talk AnswerOk() {
    return [](plat::HttpConnection& client) {
        plat::HttpSeenRequest request;
        while (client.Read(request)) {
            if (!client.WriteHead(200, {}, 2) || !client.Write("ok")) return;
        }
    };
}

// Whether the server closes the connection once the client has read what
// was sent before, within ten seconds.
bool EndsAfterWhatWasSent(int fd) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno == ECONNRESET)) return true;
        if (got < 0) return false;
    }
}

// Talks as AnswerOk does, answers "/wait" only once the gate opens (or
// after ten seconds) and "/large" with a megabyte; it keeps each
// connection the server talks to, so a test sees which are idle, and
// counts the talks that have ended.
class GatedTalk {
public:
    plat::LoopbackHttpServer::Talk Talk() {
        return [this](plat::HttpConnection& client) {
            Keep(client);
            Answer(client);
            const std::lock_guard guard(lock_);
            ++ended_;
        };
    }
    void Open() {
        const std::lock_guard guard(lock_);
        open_ = true;
        opened_.notify_all();
    }
    // Whether, within ten seconds, as many connections are idle, and as
    // many answers wait for the gate.
    bool IdleBecome(std::size_t count) {
        return HoldsWithinTenSeconds([this, count] {
            const std::lock_guard guard(lock_);
            std::size_t idle = 0;
            for (const plat::HttpConnection* connection : connections_) idle += connection->IdleSince().has_value();
            return idle == count;
        });
    }
    bool WaitingBecome(int count) {
        return HoldsWithinTenSeconds([this, count] {
            const std::lock_guard guard(lock_);
            return waiting_ == count;
        });
    }
    bool EndedBecome(std::size_t count) {
        return HoldsWithinTenSeconds([this, count] {
            const std::lock_guard guard(lock_);
            return ended_ == count;
        });
    }

private:
    void Answer(plat::HttpConnection& client) {
        static const std::string large(1 << 20, 'x');
        plat::HttpSeenRequest request;
        while (client.Read(request)) {
            if (request.path == "/wait") WaitForGate();
            const std::string_view body = request.path == "/large" ? std::string_view(large) : "ok";
            if (!client.WriteHead(200, {}, body.size()) || !client.Write(body)) return;
        }
    }
    // Until the server ends them: the test looks at them only meanwhile.
    void Keep(plat::HttpConnection& client) {
        const std::lock_guard guard(lock_);
        connections_.push_back(&client);
    }
    void WaitForGate() {
        std::unique_lock guard(lock_);
        ++waiting_;
        opened_.wait_for(guard, std::chrono::seconds(10), [this] { return open_; });
        --waiting_;
    }

    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
    std::size_t ended_ = 0;
    std::vector<const plat::HttpConnection*> connections_;
};

// The network clock held for a test.
class HeldNetClock {
public:
    HeldNetClock() { plat::NetClock::Hold(); }
    ~HeldNetClock() { plat::NetClock::Release(); }
    HeldNetClock(const HeldNetClock&) = delete;
    HeldNetClock& operator=(const HeldNetClock&) = delete;
};

}  // namespace

// Each connection has a thread of its own: one left unjoined keeps its stack
// mapped, and a server that never joins them runs out after some thousands.
TEST(LoopbackHttpServerTest, TheThreadOfAnEndedConnectionIsReleased) {
    plat::LoopbackHttpServer server(AnswerOk());
    ASSERT_TRUE(server.IsListening());
    constexpr int kConnections = 64;
    const long before = VirtualKilobytes();
    for (int i = 0; i < kConnections; ++i) {
        ASSERT_TRUE(Exchange(server.Port(), kGet).ends_with("ok")) << i;
    }
    EXPECT_LT(VirtualKilobytes() - before, kConnections / 4 * ThreadStackKilobytes());
}

TEST(LoopbackHttpServerTest, ARequestBodyLongerThanAMegabyteIsAnswered413AndNotRead) {
    plat::LoopbackHttpServer server(AnswerOk());
    struct Case {
        const char* length;
        const char* body;
        const char* reply;
    };
    // The refused bodies are not sent: unread bytes would reset the
    // connection before the client reads the answer.
    for (const Case c : {Case{"3000000000", "", "HTTP/1.1 413 Payload Too Large\r\n"},
                         Case{"-1", "", "HTTP/1.1 413 Payload Too Large\r\n"},
                         Case{"1048577", "", "HTTP/1.1 413 Payload Too Large\r\n"},
                         Case{"5", "hello", "HTTP/1.1 200 OK\r\n"}}) {
        const std::string reply = Exchange(
            server.Port(), std::string("POST /r HTTP/1.1\r\nContent-Length: ") + c.length + "\r\n\r\n" + c.body);
        EXPECT_EQ(reply.substr(0, reply.find("\r\n") + 2), c.reply) << c.length;
    }
}

// A connection that waits too long for its next request whole (silent,
// half a request head, or kept alive after an answer) is closed, and holds
// no place.
TEST(LoopbackHttpServerTest, AConnectionIdleTooLongIsClosedBetweenRequestsAndWhileAHeadIsRead) {
    const HeldNetClock clock;
    GatedTalk talk;
    plat::LoopbackHttpServer server(talk.Talk(), 0, 3);
    HeldConnections held(server.Port(), 2);
    SendText(held[1], "GET / HTTP/1.1\r\nHost: a");
    ASSERT_TRUE(ExchangeOn(held.Open(), kGet).ends_with("ok"));
    ASSERT_TRUE(talk.IdleBecome(3));
    plat::NetClock::Advance(plat::HttpConnection::kIdleMs - 1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(IsOpenAndSilent(held[i])) << i;
    plat::NetClock::Advance(1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(IsRefused(held[i])) << i;
    EXPECT_TRUE(Exchange(server.Port(), kGet).ends_with("ok"));
}

// Each connection talked to holds a thread, up to the bound: beyond it the
// connection idle longest makes room for the new one, which is refused
// only while every connection answers a request.
TEST(LoopbackHttpServerTest, AFullSiteClosesTheConnectionIdleLongestAndRefusesOnlyWhenNoneIsIdle) {
    const HeldNetClock clock;
    GatedTalk talk;
    plat::LoopbackHttpServer server(talk.Talk(), 0, 3);
    HeldConnections held(server.Port(), 0);
    const int kept = held.Open();
    ASSERT_TRUE(ExchangeOn(kept, kGet).ends_with("ok"));
    ASSERT_TRUE(talk.IdleBecome(1));
    plat::NetClock::Advance(1000);
    const int silent = held.Open();
    ASSERT_TRUE(talk.IdleBecome(2));
    const int answering = held.Open();
    SendText(answering, kWait);
    ASSERT_TRUE(talk.WaitingBecome(1));

    const int next = held.Open();
    EXPECT_TRUE(ExchangeOn(next, kGet).ends_with("ok")) << "the site is full";
    EXPECT_TRUE(IsRefused(kept)) << "idle longest";
    EXPECT_TRUE(ExchangeOn(silent, kGet).ends_with("ok"));

    for (const int fd : {silent, next}) SendText(fd, kWait);
    ASSERT_TRUE(talk.WaitingBecome(3));
    EXPECT_TRUE(IsRefused(held.Open())) << "none idle";
    talk.Open();
    for (const int fd : {answering, silent, next}) EXPECT_TRUE(ExchangeOn(fd, "").ends_with("ok")) << fd;
    shutdown(silent, SHUT_WR);
    ASSERT_TRUE(IsRefused(silent)) << "the server ends a connection its client ended";
    EXPECT_TRUE(Exchange(server.Port(), kGet).ends_with("ok"));
}

// A client that asks and never reads the answer holds its connection
// while the server waits to write the rest, as an idle one does: the
// server closes it for a new client when every place is taken, and at
// the idle deadline.
TEST(LoopbackHttpServerTest, AClientThatReadsNoAnswerHoldsItsConnectionAsAnIdleOneDoes) {
    const HeldNetClock clock;
    GatedTalk talk;
    plat::LoopbackHttpServer server(talk.Talk());
    std::vector<int> stuck;
    for (std::size_t i = 0; i < plat::LoopbackHttpServer::kMaxTalkers; ++i) {
        SendText(stuck.emplace_back(Connect(server.Port(), 4096)), kLarge);
    }
    ASSERT_TRUE(talk.IdleBecome(stuck.size()));
    EXPECT_TRUE(Exchange(server.Port(), kGet).ends_with("ok")) << "the site is full";
    EXPECT_TRUE(talk.EndedBecome(2)) << "one stuck connection made room for the new one";
    plat::NetClock::Advance(plat::HttpConnection::kIdleMs);
    ASSERT_TRUE(talk.EndedBecome(stuck.size() + 1));
    for (std::size_t i = 0; i < stuck.size(); ++i) EXPECT_TRUE(EndsAfterWhatWasSent(stuck[i])) << i;
    for (const int fd : stuck) close(fd);
}

constexpr int kSpareDescriptors = 8;

// The descriptors open below the first free one, which a lower limit on
// descriptors leaves in use.
int DescriptorsInUse() {
    int count = 0;
    while (fcntl(count, F_GETFD) != -1) ++count;
    return count;
}

// A server with a few descriptors to spare; it reports its port.
const bool kFewDescriptorsServer = testsupport::ChildProcess::Register(
    "LoopbackHttpServerTest.FewDescriptors", [](const testsupport::ChildProcess::Report& report) -> bool {
        plat::LoopbackHttpServer server(AnswerOk());
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(DescriptorsInUse() + kSpareDescriptors);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
        report(server.Port());
        for (;;) pause();
    });

// A connection for which no descriptor is left is refused, not talked to
// by a thread that waits for ever on nothing.
TEST(LoopbackHttpServerTest, WithoutDescriptorsConnectionsAreRefusedAndCostNoThread) {
    testsupport::ChildProcess child("LoopbackHttpServerTest.FewDescriptors");
    const std::optional<int> port = child.NextReport();
    ASSERT_TRUE(port.has_value());
    const int threads = ThreadsOf(child.Id());
    HeldConnections held(static_cast<WORD>(*port), 5 * kSpareDescriptors);
    // The last is taken after all before it.
    const int last = Connect(static_cast<WORD>(*port));
    EXPECT_TRUE(IsRefused(last));
    close(last);
    EXPECT_LE(ThreadsOf(child.Id()), threads + kSpareDescriptors);
    // Descriptors again, as the sanitizers need some when a thread ends.
    rlimit limit{};
    prlimit(child.Id(), RLIMIT_NOFILE, nullptr, &limit);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(prlimit(child.Id(), RLIMIT_NOFILE, &limit, nullptr), 0);
    held.CloseAll();
    EXPECT_TRUE(ThreadsFallTo(child.Id(), threads)) << "the talkers of the closed connections end";
    EXPECT_TRUE(Exchange(static_cast<WORD>(*port), kGet).ends_with("ok"));
}

// A connection for which no thread can be started (the default stack is
// made larger than the address space) is refused, and the server goes on.
const bool kNoThreadServer = testsupport::ChildProcess::Register(
    "LoopbackHttpServerTest.NoThread", [](const testsupport::ChildProcess::Report& report) -> bool {
        plat::LoopbackHttpServer server(AnswerOk());
        pthread_attr_t usual;
        pthread_getattr_default_np(&usual);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
        pthread_setattr_default_np(&huge);
        const int refused = Connect(server.Port());
        report(IsRefused(refused) ? 1 : 0);
        close(refused);
        pthread_setattr_default_np(&usual);
        report(Exchange(server.Port(), kGet).ends_with("ok") ? 1 : 0);
        pthread_attr_destroy(&huge);
        pthread_attr_destroy(&usual);
        return true;
    });

TEST(LoopbackHttpServerTest, AConnectionWithoutAThreadIsRefused) {
    testsupport::ChildProcess child("LoopbackHttpServerTest.NoThread");
    EXPECT_EQ(child.NextReport(), 1) << "refused";
    EXPECT_EQ(child.NextReport(), 1) << "the next one answered";
    EXPECT_EQ(child.Wait(), 0);
}
