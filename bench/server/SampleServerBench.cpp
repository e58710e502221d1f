// The sample quote server beside the floors it is held to, each pair timed
// in turns (AlternatingRatio, in time passed) and printed as "ratio":
// - a push of the quotes of 300 codes to 200 logged-in clients, against
//   the same frame written by a plain thread to 200 plain sockets (cost per
//   byte delivered; goal at most 1.5);
// - one client's round trip for a quote request, against the offline
//   provider answering the same packet in process plus a round trip of an
//   answer of that size through the transport's server (goal at most 1.3).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/TcpListener.h"
#include "platform/net/WireFrame.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"
#include "server/ProviderAnswers.h"
#include "server/SampleQuoteServer.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/ProgramFolderSwitch.h"
#include "tests/support/quoteserver/RawFrameClient.h"

namespace serverbench {
namespace {

constexpr DWORD kWaitMs = 10'000;
constexpr std::size_t kQuoteRecordSize = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);

// A push of the quotes of count codes: the header, then a record per code.
std::string QuotePush(int count) {
    PacketWriter packet;
    packet.Bytes(std::string(kPayloadAt + kQuoteRecordSize * static_cast<std::size_t>(count), '\x5A'));
    packet.Put(offsetof(RequestHeader, type), kPacketCodeList);
    packet.Put(offsetof(RequestHeader, count), static_cast<std::int16_t>(count));
    return packet.Take();
}

// Reads one frame on each client; false when one did not come.
bool ReadOneEach(std::vector<std::unique_ptr<testsupport::RawFrameClient>>& clients) {
    for (auto& client : clients) {
        if (!client->Next(kWaitMs)) return false;
    }
    return true;
}

// Plain sockets accepted from a plain listener, written whole by a plain
// thread: the floor of delivering a frame to every client.
class PlainFanOut {
public:
    explicit PlainFanOut(int clients) {
        for (int i = 0; i < clients; ++i) {
            clients_.push_back(std::make_unique<testsupport::RawFrameClient>(listener_.Port()));
            for (plat::TcpSocket socket = listener_.Accept(); socket.IsOpen(); socket = listener_.Accept()) {
                fcntl(socket.Fd(), F_SETFL, 0);
                sockets_.push_back(std::move(socket));
            }
        }
    }
    bool Deliver(const std::string& frame) {
        std::thread writer([&] {
            for (const plat::TcpSocket& socket : sockets_) {
                for (std::size_t sent = 0; sent < frame.size();) {
                    const ssize_t n = socket.Send(frame.data() + sent, frame.size() - sent);
                    if (n <= 0) return;
                    sent += static_cast<std::size_t>(n);
                }
            }
        });
        const bool read = ReadOneEach(clients_);
        writer.join();
        return read;
    }
    bool IsComplete(std::size_t clients) const { return sockets_.size() == clients; }

private:
    plat::TcpListener listener_;
    std::vector<plat::TcpSocket> sockets_;
    std::vector<std::unique_ptr<testsupport::RawFrameClient>> clients_;
};

void PushesOverPlainSockets(benchmark::State& state) {
    const auto clients = static_cast<int>(state.range(0));
    const std::string push = QuotePush(static_cast<int>(state.range(1)));
    plat::LoopbackServer server;
    std::vector<std::unique_ptr<testsupport::RawFrameClient>> served;
    for (int i = 0; i < clients; ++i) {
        served.push_back(std::make_unique<testsupport::RawFrameClient>(server.Port()));
        if (served.back()->LogIn(kWaitMs).empty()) state.SkipWithError("a login was not answered");
    }
    PlainFanOut plain(clients);
    if (!plain.IsComplete(static_cast<std::size_t>(clients))) state.SkipWithError("a plain client was not accepted");
    const std::string frame = plat::WireFrame::Encode(plat::WireFrame::Kind::Answer, push);
    bool delivered = true;
    auto pushed = [&] {
        server.Push(push);
        delivered = ReadOneEach(served) && delivered;
    };
    auto written = [&] { delivered = plain.Deliver(frame) && delivered; };
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    for (auto _ : state) ratio.Run(pushed, written);
    if (!delivered) state.SkipWithError("a push did not arrive");
    state.counters["ratio"] = ratio.Median();
    state.SetBytesProcessed(state.iterations() * clients * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(PushesOverPlainSockets)->Args({200, 300})->UseRealTime();

// A program folder of its own with a small sample whose last day is open,
// removed at the end.
class SampleFolder {
public:
    SampleFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        testsupport::SwitchProgramFolder(root_);
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
        options_.size = SampleSize::kSmall;
        options_.openDays = 1;
        written_ = SampleMarket::Generate(options_, nullptr).written;
    }
    ~SampleFolder() {
        DestroyAllMarketTables();
        plat::Backend::Install(nullptr);
        std::filesystem::remove_all(root_);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    bool IsWritten() const { return written_; }
    const SampleOptions& Options() const { return options_; }

private:
    std::filesystem::path root_;
    SampleOptions options_;
    bool written_ = false;
};

// The quote request for the first security of the sample.
std::string QuoteRequest(const SampleOptions& options) {
    const SampleModel model(options);
    const StockCode code = model.Universe().Securities().front().code;
    PacketWriter packet(testsupport::HeaderOf(kPacketQuotes, 1));
    packet.Put(code);
    return packet.Take();
}

void QuoteRoundTripOverProviderAndTransport(benchmark::State& state) {
    const SampleFolder folder;
    if (!folder.IsWritten()) {
        state.SkipWithError("the sample could not be written");
        return;
    }
    const std::string request = QuoteRequest(folder.Options());
    // A session before the open: nothing trades while the requests run.
    SampleQuoteServer::Settings settings;
    settings.startMinute = 0;
    SampleQuoteServer sampleServer(folder.Options(), settings);
    testsupport::RawFrameClient client(sampleServer.Port());
    ProviderAnswers provider;
    const std::vector<std::string> local = provider.Answer(request);
    plat::LoopbackServer echo;
    plat::LoopbackServer::Handlers handlers;
    handlers.request = [&](plat::LoopbackServer::ClientId, std::string_view) { return local; };
    echo.SetHandlers(std::move(handlers));
    testsupport::RawFrameClient echoClient(echo.Port());
    if (local.empty() || client.LogIn(kWaitMs).empty() || echoClient.LogIn(kWaitMs).empty()) {
        state.SkipWithError("no answer to log in or to the request");
        return;
    }
    bool answered = true;
    auto served = [&] {
        client.Send(plat::WireFrame::Kind::Request, request);
        answered = client.NextOfType(kPacketQuotes, kWaitMs).has_value() && answered;
    };
    auto floor = [&] {
        answered = !provider.Answer(request).empty() && answered;
        echoClient.Send(plat::WireFrame::Kind::Request, request);
        answered = echoClient.NextOfType(kPacketQuotes, kWaitMs).has_value() && answered;
    };
    testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
    for (auto _ : state) ratio.Run(served, floor);
    if (!answered) state.SkipWithError("a request was not answered");
    state.counters["ratio"] = ratio.Median();
}
BENCHMARK(QuoteRoundTripOverProviderAndTransport)->UseRealTime();

}  // namespace
}  // namespace serverbench
