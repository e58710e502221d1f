#include "server/BrokerQueueAnswer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"
#include "comm/MarketType.h"
#include "sample/SampleBrokers.h"
#include "sample/SampleSecurity.h"
#include "server/LiveMarket.h"

namespace {

constexpr std::size_t kRequestCodesAt = 20;

}  // namespace

std::string BrokerQueueAnswer::Build(const PacketReader& request, int minute) {
    std::vector<StockCode> codes;
    for (int i = 0; i < request.Count(); ++i) {
        const std::size_t at = kRequestCodesAt + sizeof(StockCode) * static_cast<std::size_t>(i);
        if (!request.Holds(at, sizeof(StockCode))) break;
        codes.push_back(request.CodeAt(at));
    }
    plat::ByteWriter out;
    out.U16(kPacketBrokerQueue);
    out.U8(request.RequestIndex());
    out.U8(0);
    out.U32(request.Key());
    const StockCode first = request.Code();
    out.Bytes(&first, sizeof first);
    out.I32(static_cast<std::int32_t>(codes.size()));
    for (const StockCode& code : codes) {
        const std::vector<SampleQueueItem> items = SampleBrokers::Queue(code, minute);
        out.Bytes(&code, sizeof code);
        out.I32(0);
        out.I32(0);
        out.I32(static_cast<std::int32_t>(items.size()));
        for (const SampleQueueItem& item : items) {
            out.Bytes(item.seat, sizeof item.seat);
            out.I16(item.side);
            out.I16(item.step);
        }
    }
    return out.Take();
}

std::string BrokerQueueAnswer::BuildSeats(const PacketReader& request, int minute, const LiveMarket& market) {
    constexpr std::size_t kSeatsAt = 20;
    constexpr std::size_t kSeatLength = 4;
    struct Place {
        StockCode code;
        std::int16_t side = 0;
        int step = 0;
        int count = 0;
    };
    // Every Hong Kong queue once, however many seats are asked.
    std::vector<std::pair<StockCode, std::vector<SampleQueueItem>>> queues;
    for (const SampleSecurity& security : market.Model().Universe().Securities()) {
        if (MarketClassOf(security.code.marketType) != kMarketClassHongKong) continue;
        queues.emplace_back(security.code, SampleBrokers::Queue(security.code, minute));
    }
    plat::ByteWriter out;
    out.Bytes(std::string_view(reinterpret_cast<const char*>(request.Data()), 16));
    const int seats = std::max<int>(request.Count(), 0);
    out.I32(0);
    int blocks = 0;
    for (int n = 0; n < seats && request.Holds(kSeatsAt + kSeatLength * static_cast<std::size_t>(n), kSeatLength); ++n) {
        const char* seat = request.Bytes(kSeatsAt + kSeatLength * static_cast<std::size_t>(n), kSeatLength).data();
        std::vector<Place> places;
        for (const auto& queue : queues) {
            const StockCode& code = queue.first;
            for (const SampleQueueItem& item : queue.second) {
                if (std::memcmp(item.seat, seat, kSeatLength) != 0) continue;
                auto at = std::find_if(places.begin(), places.end(), [&](const Place& place) {
                    return place.code == code && place.side == item.side;
                });
                if (at == places.end()) at = places.insert(places.end(), Place{code, item.side, item.step, 0});
                at->step = std::min<int>(at->step, item.step);
                ++at->count;
            }
        }
        out.Bytes(seat, kSeatLength);
        out.I32(static_cast<std::int32_t>(places.size()));
        for (const Place& place : places) {
            out.Bytes(&place.code, sizeof place.code);
            out.U8(place.side != 0 ? 1 : 0);
            out.U8(static_cast<std::uint8_t>(place.step + 1));
            out.U8(static_cast<std::uint8_t>(place.count));
            out.U8(0);
        }
        ++blocks;
    }
    std::string answer = out.Take();
    const std::int32_t count = blocks;
    std::memcpy(answer.data() + 16, &count, sizeof count);
    return answer;
}
