// Answers per second from the test quote server to an owner window through
// the transport, beside a raw loopback socket taking the same answers from
// the same server, and the round trip of one request and its answer. The
// goals are printed as "ratio": both connected at once and timed in turns
// (the median of transport / raw in time passed), so that a change in the
// machine's load between two separate runs does not enter them. The server runs in a child process: this process's allocator is
// the program's, as the benchmarks before left it.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/platform/net/AnswerServerProcess.h"
#include "bench/platform/net/CountingOwner.h"
#include "bench/platform/net/TransportLink.h"
#include "platform/net/LoginRequest.h"
#include "platform/net/WireFrame.h"
#include "tests/support/AlternatingRatio.h"

namespace transportbench {
namespace {

// A transport connection to the server, taking answers of a set size.
class TransportSession {
public:
    explicit TransportSession(WORD port) : link_(port, owner_.Handle()) { owner_.PumpUntilAnswers(0); }

    void SetAnswerSize(std::size_t size) { size_ = static_cast<DWORD>(size); }
    bool Exchange(DWORD count) {
        const std::size_t target = owner_.Reported().answers + count;
        link_.Send(AnswersRequest(size_, count));
        return owner_.PumpUntilAnswers(target);
    }

private:
    CountingOwner owner_;
    DWORD size_ = 0;
    TransportLink link_;
};

// A plain blocking socket logged in to the same server, reading each
// answer into one reused buffer: the floor for the transport.
class RawQuoteClient {
public:
    RawQuoteClient(WORD port, std::size_t size) : size_(static_cast<DWORD>(size)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        plat::LoginRequest login;
        login.loginType = 0x0102;
        SendFrame(plat::WireFrame::Kind::Login, login.Encode());
        ReadFrame();
    }
    ~RawQuoteClient() { close(fd_); }

    bool Exchange(DWORD count) {
        SendFrame(plat::WireFrame::Kind::Request, AnswersRequest(size_, count));
        for (DWORD i = 0; i < count; ++i) {
            if (!ReadFrame()) return false;
        }
        return true;
    }

private:
    void SendFrame(plat::WireFrame::Kind kind, std::string_view payload) {
        const std::string frame = plat::WireFrame::Encode(kind, payload);
        send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
    }
    bool ReadExactly(char* to, std::size_t size) {
        for (std::size_t got = 0; got < size;) {
            const ssize_t n = recv(fd_, to + got, size - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool ReadFrame() {
        char header[plat::WireFrame::kHeaderSize];
        if (!ReadExactly(header, sizeof header)) return false;
        DWORD length = 0;
        std::memcpy(&length, header + 4, 4);
        if (buffer_.size() < length) buffer_.resize(length);
        return ReadExactly(buffer_.data(), length);
    }

    DWORD size_;
    int fd_ = -1;
    std::vector<char> buffer_;
};

void AnswersThroughTransport(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<DWORD>(state.range(1));
    const AnswerServerProcess server;
    TransportSession session(server.Port());
    session.SetAnswerSize(size);
    for (auto _ : state) {
        if (!session.Exchange(count)) state.SkipWithError("answers did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * static_cast<std::int64_t>(size));
}
BENCHMARK(AnswersThroughTransport)->Args({200, 1000})->Args({1 << 20, 8})->UseRealTime();

void AnswersThroughRawSocket(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<DWORD>(state.range(1));
    const AnswerServerProcess server;
    RawQuoteClient client(server.Port(), size);
    for (auto _ : state) {
        if (!client.Exchange(count)) state.SkipWithError("answers did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * static_cast<std::int64_t>(size));
}
BENCHMARK(AnswersThroughRawSocket)->Args({200, 1000})->Args({1 << 20, 8})->UseRealTime();

void RoundTripThroughTransport(benchmark::State& state) {
    const AnswerServerProcess server;
    TransportSession session(server.Port());
    session.SetAnswerSize(200);
    for (auto _ : state) {
        if (!session.Exchange(1)) state.SkipWithError("answer did not arrive");
    }
}
BENCHMARK(RoundTripThroughTransport)->UseRealTime();

void RoundTripThroughRawSocket(benchmark::State& state) {
    const AnswerServerProcess server;
    RawQuoteClient client(server.Port(), 200);
    for (auto _ : state) {
        if (!client.Exchange(1)) state.SkipWithError("answer did not arrive");
    }
}
BENCHMARK(RoundTripThroughRawSocket)->UseRealTime();

// The transport against the raw socket in turns, each exchanging count
// answers of size bytes a turn.
void TransportOverRawSocket(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<DWORD>(state.range(1));
    const AnswerServerProcess server;
    TransportSession session(server.Port());
    session.SetAnswerSize(size);
    RawQuoteClient client(server.Port(), size);
    bool arrived = true;
    auto transport = [&] { arrived = session.Exchange(count) && arrived; };
    auto raw = [&] { arrived = client.Exchange(count) && arrived; };
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    for (auto _ : state) ratio.Run(transport, raw);
    if (!arrived) state.SkipWithError("answers did not arrive");
    state.counters["ratio"] = ratio.Median();
}
BENCHMARK(TransportOverRawSocket)->Name("AnswersOverRawSocket")->Args({1 << 20, 8})->MinTime(2.0)->UseRealTime();
BENCHMARK(TransportOverRawSocket)->Name("RoundTripOverRawSocket")->Args({200, 1})->UseRealTime();

}  // namespace
}  // namespace transportbench
