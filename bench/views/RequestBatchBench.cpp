// A split analysis page's requests (1000 request lists of 20 packets over
// five server kinds, each with the page's 200 stocks to push) grouped,
// packed with their code lists and handed on by the request dispatcher,
// against giving up the same request packets and copying each batch the
// dispatcher hands on once, handing the copy on the same way: both sides
// free the same 20000 packets and make and send the same 6000 batches, so
// the ratio is what grouping, code lists and packing add to one copy of
// the bytes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/OfflineRequestTarget.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "frame/CommRequestApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/WiredOfflineTarget.h"

namespace requestbatchbench {

constexpr int kLists = 1000;
constexpr int kPacketsPerList = 20;
constexpr int kServerKinds = 5;
constexpr int kPushCodes = 200;
constexpr std::int16_t kCodesPerPacket = 2;

// Takes every batch without answering it; keeps them while recording.
class CountingTarget : public OfflineRequestTarget {
public:
    // Found as the offline provider while it lives.
    const testsupport::WiredOfflineTarget wired{this};
    LONG AnswerRequest(const void* data, DWORD length, DWORD) override {
        bytes += length;
        if (recording) batches.emplace_back(static_cast<const char*>(data), length);
        return 1;
    }
    std::size_t bytes = 0;
    bool recording = false;
    std::vector<std::string> batches;
};

// A quote request of the kind in its route byte, its codes filled with n.
std::string Packet(int index, int kind, int n) {
    RequestHeader header = testsupport::HeaderOf(kPacketQuotes, kCodesPerPacket);
    header.requestIndex = static_cast<BYTE>(index);
    header.route = static_cast<BYTE>(kind << 2);
    header.key = static_cast<DWORD>(n);
    PacketWriter packet(header);
    packet.Bytes(std::string(kCodesPerPacket * sizeof(StockCode), static_cast<char>(n)));
    return packet.Take();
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
    // The batches the dispatcher hands on for all the lists.
    refill();
    target.recording = true;
    dispatched();
    target.recording = false;
    const std::vector<std::string> batches = std::move(target.batches);
    std::size_t sentBytes = 0;
    for (const std::string& batch : batches) sentBytes += batch.size();
    // The same lists given up and the same batches sent, each a copy of
    // its bytes made once.
    auto copied = [&] {
        for (RequestList& list : sent) list.packets.clear();
        for (const std::string& batch : batches) {
            const std::string copy(batch);
            SendCommRequest(copy.data(), static_cast<int>(copy.size()), 0, kServerKindQuotes);
        }
    };
    refill();
    dispatched();
    copied();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(dispatched, copied, refill);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["bytes_handed_on"] = static_cast<double>(sentBytes);
    state.counters["batches"] = static_cast<double>(batches.size());
}
BENCHMARK(BM_SplitPageBatchOverOneCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace requestbatchbench
