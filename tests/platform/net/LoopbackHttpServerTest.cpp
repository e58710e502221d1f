#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/net/LoopbackHttpServer.h"

namespace {

// Sends the bytes to the server and reads until it closes the connection
// or the reply holds the whole body of one answer.
std::string Exchange(WORD port, const std::string& bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // A server that waits for a body it should refuse fails the test.
    const timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "<no connection>";
    }
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
        if (reply.ends_with("\r\n\r\nok")) break;
    }
    close(fd);
    return reply;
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
        ASSERT_TRUE(Exchange(server.Port(), "GET / HTTP/1.1\r\n\r\n").ends_with("ok")) << i;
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
