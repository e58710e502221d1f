/*
 * Builds two replies from the sample's broker queues at a given minute. One goes from securities
 * to seats, writing the queue of each code asked behind its head. The other goes the opposite way,
 * searching the queues of the Hong Kong securities for each seat asked. Both stop at the first
 * entry the request does not fully hold and report the number of entries answered, not the number
 * asked.
 */
#include "server/BrokerQueueAnswer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/MarketType.h"
#include "sample/SampleBrokers.h"
#include "sample/SampleSecurity.h"
#include "server/LiveMarket.h"

std::string BrokerQueueAnswer::Build(const PacketReader& request, int minute) {
    std::vector<StockCode> codes;
    for (int i = 0; i < request.Count(); ++i) {
        const std::size_t at = kPayloadAt + sizeof(StockCode) * static_cast<std::size_t>(i);
        if (!request.Holds(at, sizeof(StockCode))) break;
        codes.push_back(request.CodeAt(at));
    }
    RequestHeader header = request.Header();
    header.type = kPacketBrokerQueue;
    header.route = 0;
    PacketWriter out(header);
    // This is the number of codes really read, so it matches the records that follow even when the
    // packet ends before its stated count.
    out.Put(kWideCountAt, static_cast<std::int32_t>(codes.size()));
    for (const StockCode& code : codes) {
        const std::vector<SampleQueueItem> items = SampleBrokers::Queue(code, minute);
        BrokerQueueHead queue{};
        queue.code = code;
        queue.count = static_cast<std::int32_t>(items.size());
        out.Put(queue);
        for (const SampleQueueItem& item : items) {
            BrokerQueueEntry entry{};
            std::memcpy(entry.seat, item.seat, sizeof entry.seat);
            entry.side = item.side;
            entry.step = item.step;
            out.Put(entry);
        }
    }
    return out.Take();
}

std::string BrokerQueueAnswer::BuildSeats(const PacketReader& request, int minute, const LiveMarket& market) {
    constexpr std::size_t kSeatLength = sizeof(BrokerSeatHead::seat);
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
    PacketWriter out(request.EchoHeader());
    const int seats = std::max<int>(request.Count(), 0);
    int blocks = 0;
    for (int n = 0; n < seats; ++n) {
        const std::size_t seatAt = brokerseatlayout::kSeatsAt + kSeatLength * static_cast<std::size_t>(n);
        if (!request.Holds(seatAt, kSeatLength)) break;
        const char* seat = request.Bytes(seatAt, kSeatLength).data();
        std::vector<Place> places;
        for (const auto& queue : queues) {
            const StockCode& code = queue.first;
            for (const SampleQueueItem& item : queue.second) {
                if (std::memcmp(item.seat, seat, kSeatLength) != 0) continue;
                // Places are kept by code and side: a seat at steps 3 and 1 of one side gives a
                // single place with step 1 and count 2, and a seat on both sides gives two places.
                // A new place starts at count 0 because the increment below counts its first item.
                auto at = std::find_if(places.begin(), places.end(), [&](const Place& place) {
                    return place.code == code && place.side == item.side;
                });
                if (at == places.end()) at = places.insert(places.end(), Place{code, item.side, item.step, 0});
                at->step = std::min<int>(at->step, item.step);
                ++at->count;
            }
        }
        // A seat found in no queue still gets its head, with count 0, and a seat asked twice gets
        // two blocks.
        BrokerSeatHead head{};
        std::memcpy(head.seat, seat, kSeatLength);
        head.count = static_cast<std::int32_t>(places.size());
        out.Put(head);
        for (const Place& place : places) {
            // The step goes out one higher than the queue holds it, 0 becoming 1. Step and count
            // are signed bytes here, so neither may pass 127.
            out.Put(BrokerSeatPlace{place.code, static_cast<std::uint8_t>(place.side != 0 ? 1 : 0),
                                    static_cast<std::int8_t>(place.step + 1),
                                    static_cast<std::int8_t>(place.count), 0});
        }
        ++blocks;
    }
    // Written last because only the loop finds out how many seats the request holds.
    out.Put(brokerseatlayout::kBlockCountAt, std::int32_t{blocks});
    return out.Take();
}
