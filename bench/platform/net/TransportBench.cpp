// Answers per second from the test quote server to an owner window through
// the transport, beside a raw loopback socket carrying the same bytes, and
// the round trip of one request and its answer.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"
#include "platform/net/detail/Transport.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/quoteserver/TcpListener.h"

namespace transportbench {
namespace {

constexpr WORD kBatchRequest = 0x0201;
constexpr std::uint64_t kMaxWaitMs = 10000;

// Counts the complete answers its window gets.
class CountingOwner {
public:
    CountingOwner() {
        static const bool registered = [] {
            WNDCLASS cls;
            cls.lpfnWndProc = &CountingOwner::Proc;
            cls.lpszClassName = "BenchOwner";
            return RegisterClass(&cls) != 0;
        }();
        (void)registered;
        hwnd_ = CreateWindowEx(0, "BenchOwner", "", 0, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
        Instance() = this;
    }
    ~CountingOwner() { DestroyWindow(hwnd_); }

    HWND Handle() const { return hwnd_; }
    std::size_t answers = 0;
    bool loggedIn = false;

    // Pumps until the count of answers reaches the target.
    bool PumpUntilAnswers(std::size_t target) {
        auto& queue = plat::ThreadQueue::Current();
        const std::uint64_t end = plat::Clock::Now() + kMaxWaitMs;
        while (answers < target || !loggedIn) {
            queue.Mark();
            plat::PumpWaitingMessages();
            if ((answers >= target && loggedIn) || plat::Clock::Now() > end) break;
            queue.WaitForArrival(plat::Clock::Now() + 50);
        }
        return answers >= target;
    }

private:
    static CountingOwner*& Instance() {
        static CountingOwner* owner = nullptr;
        return owner;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        static const UINT commData = RegisterWindowMessage("ZEL Comm Data");
        if (message != commData) return DefWindowProc(hwnd, message, wParam, lParam);
        const auto* event = reinterpret_cast<const CommEvent*>(lParam);
        if (event->eventCode == CommEvent::kLoginAnswer) Instance()->loggedIn = true;
        if (event->eventCode == CommEvent::kAnswerData && event->state == CommEvent::kComplete) {
            ++Instance()->answers;
            benchmark::DoNotOptimize(event->packet[event->totalLength - 1]);
        }
        return 0;
    }

    HWND hwnd_;
};

// A server answering each batch request with count answers of size bytes
// (count and size in the request body), and one connection to it.
class TransportSession {
public:
    TransportSession() {
        server_.SetRequestHandler([this](std::string_view request) {
            DWORD count = 0;
            std::memcpy(&count, request.data() + testsupport::AnswerPackets::kHeaderSize, 4);
            return std::vector<std::string>(count, answer_);
        });
        slotId_ = plat::ObjectIdTable::Instance().Add(&handle_);
        Put(plat::detail::TransportRecord::kPortOffset, server_.Port());
        Put(plat::detail::TransportRecord::kOwnerWindowOffset, owner_.Handle().value);
        Put(plat::detail::TransportRecord::kHandleSlotOffset, slotId_);
        Put(plat::detail::TransportRecord::kLoginTypeOffset, DWORD{0x0102});
        std::memcpy(record_.data() + plat::detail::TransportRecord::kHostOffset, "127.0.0.1", 9);
        plat::detail::Transport::Instance().Connect(record_.data());
        owner_.PumpUntilAnswers(0);
    }
    ~TransportSession() {
        plat::detail::Transport::Instance().Disconnect(handle_);
        plat::ObjectIdTable::Instance().Remove(slotId_);
    }

    void SetAnswerSize(std::size_t size) { answer_ = testsupport::AnswerPackets::Answer(0x0402, std::string(size, 'a')); }
    bool Exchange(DWORD count) {
        const std::string request =
            testsupport::AnswerPackets::Answer(kBatchRequest, std::string(reinterpret_cast<const char*>(&count), 4));
        const std::size_t target = owner_.answers + count;
        plat::detail::Transport::Instance().SendData(handle_, request.data(), static_cast<int>(request.size()));
        return owner_.PumpUntilAnswers(target);
    }

private:
    template <class T>
    void Put(std::size_t offset, T value) {
        std::memcpy(record_.data() + offset, &value, sizeof value);
    }

    testsupport::QuoteServer server_;
    CountingOwner owner_;
    std::array<BYTE, plat::detail::TransportRecord::kSize> record_{};
    DWORD handle_ = 0;
    DWORD slotId_ = 0;
    std::string answer_;
};

// The same bytes over a plain loopback socket: the peer writes count
// blocks of size bytes for each 8-byte request, the reader takes them.
class RawEcho {
public:
    RawEcho() {
        thread_ = std::thread([this] { Serve(); });
        client_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(listener_.Port());
        connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const int on = 1;
        setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawEcho() {
        close(client_);
        thread_.join();
    }

    void Exchange(DWORD count, DWORD size) {
        const DWORD request[2] = {count, size};
        send(client_, request, sizeof request, MSG_NOSIGNAL);
        std::vector<char> block(size);
        for (DWORD i = 0; i < count; ++i) {
            for (std::size_t got = 0; got < size;) {
                const ssize_t n = recv(client_, block.data() + got, size - got, 0);
                if (n <= 0) return;
                got += static_cast<std::size_t>(n);
            }
        }
    }

private:
    void Serve() {
        pollfd waiting{listener_.Fd(), POLLIN, 0};
        poll(&waiting, 1, static_cast<int>(kMaxWaitMs));
        plat::TcpSocket accepted = listener_.Accept();
        const int peer = accepted.IsOpen() ? dup(accepted.Fd()) : -1;
        // Blocking from here: the writer waits for the reader.
        if (peer >= 0) fcntl(peer, F_SETFL, 0);
        DWORD request[2];
        std::vector<char> block;
        while (peer >= 0 && recv(peer, request, sizeof request, MSG_WAITALL) == sizeof request) {
            block.assign(request[1], 'a');
            for (DWORD i = 0; i < request[0]; ++i) send(peer, block.data(), block.size(), MSG_NOSIGNAL);
        }
        if (peer >= 0) close(peer);
    }

    testsupport::TcpListener listener_;
    int client_ = -1;
    std::thread thread_;
};

void AnswersThroughTransport(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<DWORD>(state.range(1));
    TransportSession session;
    session.SetAnswerSize(size);
    for (auto _ : state) {
        if (!session.Exchange(count)) state.SkipWithError("answers did not arrive");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * static_cast<std::int64_t>(size));
}
BENCHMARK(AnswersThroughTransport)->Args({200, 1000})->Args({1 << 20, 8})->UseRealTime();

void AnswersThroughRawSocket(benchmark::State& state) {
    const auto size = static_cast<DWORD>(state.range(0));
    const auto count = static_cast<DWORD>(state.range(1));
    RawEcho echo;
    for (auto _ : state) echo.Exchange(count, size);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * count * static_cast<std::int64_t>(size));
}
BENCHMARK(AnswersThroughRawSocket)->Args({200, 1000})->Args({1 << 20, 8})->UseRealTime();

void RoundTripThroughTransport(benchmark::State& state) {
    TransportSession session;
    session.SetAnswerSize(200);
    for (auto _ : state) {
        if (!session.Exchange(1)) state.SkipWithError("answer did not arrive");
    }
}
BENCHMARK(RoundTripThroughTransport)->UseRealTime();

void RoundTripThroughRawSocket(benchmark::State& state) {
    RawEcho echo;
    for (auto _ : state) echo.Exchange(1, 200);
}
BENCHMARK(RoundTripThroughRawSocket)->UseRealTime();

}  // namespace
}  // namespace transportbench
