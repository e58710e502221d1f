#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/LoopbackHttpServer.h"
#include "tests/support/ChildProcess.h"

namespace {

const char kGet[] = "GET / HTTP/1.1\r\n\r\n";

// A client connection; -1 when none could be made. A server that never
// answers fails the test after ten seconds.
int Connect(WORD port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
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
    HeldConnections(WORD port, int count) {
        for (int i = 0; i < count; ++i) fds_.push_back(Connect(port));
    }
    ~HeldConnections() { CloseAll(); }
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    int operator[](std::size_t i) const { return fds_[i]; }
    void CloseAll() {
        for (int fd : fds_) close(fd);
        fds_.clear();
    }

private:
    std::vector<int> fds_;
};

// Whether the server closed the connection without a word.
bool IsRefused(int fd) {
    char byte = 0;
    return recv(fd, &byte, 1, 0) == 0;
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
    const auto seconds = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec;
    };
    const time_t deadline = seconds() + 10;
    while (ThreadsOf(pid) > count) {
        if (seconds() > deadline) return false;
        sched_yield();
    }
    return true;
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

// Each connection talked to holds a thread: beyond the bound a connection
// is refused, and the place of one that ended is free again.
TEST(LoopbackHttpServerTest, ConnectionsBeyondTheBoundAreRefused) {
    plat::LoopbackHttpServer server(AnswerOk(), 0, 3);
    HeldConnections held(server.Port(), 3);
    const int beyond = Connect(server.Port());
    EXPECT_TRUE(IsRefused(beyond));
    close(beyond);
    EXPECT_TRUE(ExchangeOn(held[0], kGet).ends_with("ok")) << "a held connection is still talked to";
    shutdown(held[0], SHUT_WR);
    ASSERT_TRUE(IsRefused(held[0])) << "the server ends a connection its client ended";
    EXPECT_TRUE(Exchange(server.Port(), kGet).ends_with("ok"));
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
