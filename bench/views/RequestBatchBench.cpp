// A split analysis page's requests (1000 request lists of 20 packets over
// five server kinds, each with the page's 200 stocks to push) grouped,
// packed with their code lists and handed on by the request dispatcher,
// against copying the bytes it hands on once.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/OfflineRequestTarget.h"
#include "tests/support/AlternatingRatio.h"

namespace requestbatchbench {

constexpr int kLists = 1000;
constexpr int kPacketsPerList = 20;
constexpr int kServerKinds = 5;
constexpr int kPushCodes = 200;
constexpr std::size_t kPacketSize = 40;

// Takes every batch without answering it.
class CountingTarget : public OfflineRequestTarget {
public:
    CountingTarget() { SetOfflineRequestTarget(this); }
    ~CountingTarget() override { SetOfflineRequestTarget(nullptr); }
    LONG AnswerRequest(const void*, DWORD length, DWORD) override {
        bytes += length;
        return 1;
    }
    std::size_t bytes = 0;
};

// A quote request of the kind in its route byte.
std::string Packet(int index, int kind, int n) {
    std::string packet(kPacketSize, static_cast<char>(n));
    packet[0] = 0x01;
    packet[1] = 0x02;
    packet[2] = static_cast<char>(index);
    packet[3] = static_cast<char>(kind << 2);
    return packet;
}

void BM_SplitPageBatchOverOneCopy(benchmark::State& state) {
    CountingTarget target;
    std::vector<CStockInfo> stocks(kPushCodes);
    for (int i = 0; i < kPushCodes; ++i) {
        stocks[static_cast<std::size_t>(i)].code.marketType = 0x1101;
        stocks[static_cast<std::size_t>(i)].code.SetCode(std::to_string(600000 + i));
    }
    std::vector<RequestList> pages(kLists);
    for (int i = 0; i < kLists; ++i) {
        RequestList& list = pages[static_cast<std::size_t>(i)];
        list.requestIndex = i & 0xFF;
        list.flags = kRequestSendNow;
        for (int n = 0; n < kPacketsPerList; ++n) list.packets.push_back(Packet(i, 1 + n % kServerKinds, n));
        for (const CStockInfo& stock : stocks) list.codes.push_back(&stock);
    }
    std::vector<RequestList> sent;
    auto refill = [&] { sent = pages; };
    auto dispatched = [&] {
        for (RequestList& list : sent) SendRequestPackets(list);
    };
    // The bytes the dispatcher hands on for all the lists, copied once.
    refill();
    dispatched();
    const std::string sentBytes(target.bytes, '\x5a');
    std::string copy;
    auto copied = [&] {
        copy.assign(sentBytes);
        benchmark::DoNotOptimize(copy.data());
    };
    refill();
    dispatched();
    copied();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(dispatched, copied, refill);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["bytes_handed_on"] = static_cast<double>(sentBytes.size());
}
BENCHMARK(BM_SplitPageBatchOverOneCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace requestbatchbench
