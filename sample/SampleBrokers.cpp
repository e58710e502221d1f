/*
 * Supplies made-up brokers from one fixed table, used in two ways: WriteFile stores their names
 * and seat ranges in an ini file, and Queue picks seats from the same ranges, so each queued seat
 * belongs to a broker the file names. Queue keeps no state; its picks are hashed from the stock
 * code and minute, so equal arguments give an equal queue.
 */
#include "sample/SampleBrokers.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "comm/ServerDataFiles.h"
#include "foundation/IniFile.h"

namespace {

// Both ends of the seat range are included.
struct Broker {
    const char* chineseName;
    const char* englishName;
    int firstSeat;
    int lastSeat;
};

// Seats need exactly four digits, as a queue item has room for four characters. A broker's
// position here is the number in its ini keys.
constexpr Broker kBrokers[] = {
    {"甲一证券", "Alpha One Securities", 1001, 1004}, {"乙二证券", "Beta Two Securities", 2001, 2002},
    {"丙三证券", "Gamma Three Securities", 3001, 3003}, {"丁四证券", "Delta Four Securities", 4001, 4001},
    {"戊五证券", "Epsilon Five Securities", 5001, 5002}, {"己六证券", "Zeta Six Securities", 6001, 6004},
};
constexpr int kBrokerCount = static_cast<int>(std::size(kBrokers));
constexpr int kBidSide = 1;
constexpr int kAskSide = 0;

// A well-mixed number of the inputs, so that queues look unrelated.
std::uint32_t Mix(std::uint32_t x) {
    // Unsigned arithmetic wraps by definition, and each step is reversible, so different inputs
    // never give the same result.
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

std::uint32_t SeedOf(const StockCode& code) {
    std::uint32_t seed = code.marketType;
    // The cast keeps the seed the same whether plain char is signed or not.
    for (const char c : code.CodeView()) seed = Mix(seed * 31 + static_cast<unsigned char>(c));
    return seed;
}

CString Number(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

bool SampleBrokers::WriteFile() {
    const CString file = GetSettingsFilePath("broker.ini");
    bool written = IniWriteSectionValues("BROKER", {{"NUM", Number(kBrokerCount)}}, file) != FALSE;
    std::vector<std::pair<CString, CString>> details;
    for (int i = 0; i < kBrokerCount; ++i) {
        const Broker& broker = kBrokers[i];
        // Broker 0 yields NC0 and NE0 for the names, CS0=1001 and CE0=1004 for the seats.
        const CString n = Number(i);
        details.emplace_back("NC" + n, broker.chineseName);
        details.emplace_back("NE" + n, broker.englishName);
        details.emplace_back("CS" + n, Number(broker.firstSeat));
        details.emplace_back("CE" + n, Number(broker.lastSeat));
    }
    // The write stands before && so that it runs even when the first section failed; true needs
    // both.
    return IniWriteSectionValues("DETAIL", details, file) != FALSE && written;
}

std::vector<SampleQueueItem> SampleBrokers::Queue(const StockCode& code, int minute) {
    std::vector<SampleQueueItem> items;
    const std::uint32_t seed = SeedOf(code) + static_cast<std::uint32_t>(minute);
    for (const int side : {kBidSide, kAskSide}) {
        for (int step = 0; step < kSteps; ++step) {
            // The offsets 97 and 13 keep the ten side and step pairs apart: ask uses 0 to 52, bid
            // 97 to 149.
            const std::uint32_t at = Mix(seed + static_cast<std::uint32_t>(side * 97 + step * 13));
            const int count = 1 + static_cast<int>(at % kMostPerStep);
            for (int k = 0; k < count; ++k) {
                const std::uint32_t pick = Mix(at + static_cast<std::uint32_t>(k) * 7919);
                const Broker& broker = kBrokers[pick % kBrokerCount];
                // The + 1 makes the last seat reachable and keeps the divisor at 1 for a broker
                // with a single seat.
                const int seat = broker.firstSeat + static_cast<int>((pick >> 8) % (broker.lastSeat - broker.firstSeat + 1));
                SampleQueueItem& item = items.emplace_back();
                char text[8];
                std::snprintf(text, sizeof text, "%04d", seat);
                // Copies the four digits without the terminating zero, so seat must not be read as
                // a C string.
                std::copy_n(text, sizeof item.seat, item.seat);
                item.side = static_cast<std::int16_t>(side);
                item.step = static_cast<std::int16_t>(step);
            }
        }
    }
    return items;
}
