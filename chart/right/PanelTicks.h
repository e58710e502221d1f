#pragma once
// The trades the right-hand panel's tick lists take from the answer read
// last: a whole list (a quote with ticks, a tick list, the latest ticks or
// a past day), the ticks a minute push adds, or the trade a pushed quote
// makes; for an index, the quotes of the other indices of its exchange
// the index list shows. Each list judges a trade against the one it took
// before, so the object hands the trades on and keeps no rows.

#include <cstdint>
#include <utility>
#include <vector>

#include "chart/right/IndexQuoteModel.h"
#include "comm/StockCode.h"
#include "comm/TickRecord.h"

class PacketReader;

struct PanelTicks {
    enum class Kind {
        kNone,
        // ticks replace the list when replaces is set.
        kList,
        // ticks follow the last row.
        kPushed,
        // ticks[0] is the trade of a pushed quote, when its price moved.
        kQuote,
        // indices replace the index list; none leave its rows.
        kIndices,
        // indices update their rows.
        kIndexPush,
    };
    // The trade a list takes last, against which the next is judged.
    struct LastTick {
        std::uint32_t volume = 0;
        std::int32_t price = 0;
        std::uint32_t extra = 0;
        std::int32_t bid = 0;
        std::int32_t ask = 0;
        std::int16_t time = -1;
    };
    // The most trades a quote-with-ticks answer shows.
    static constexpr int kMaxQuoteTicks = 18;
    // The special futures market, whose trades count by volume.
    static constexpr WORD kSpecialFutures = 0x5900;

    Kind kind = Kind::kNone;
    // A list answer carrying ticks (all of them may have been left out):
    // the list starts again; one carrying none leaves the rows.
    bool replaces = false;
    std::vector<TickRecord> ticks;
    // kList: what the first trade is judged against; kPushed: its book.
    LastTick start;
    // The lot argument the answer carries; -1: none.
    int lot = -1;
    // The close the prices are coloured against; 0: the stock's.
    std::int32_t previousClose = 0;
    std::vector<std::pair<StockCode, IndexQuoteModel>> indices;

    // The trades of the answer for the stock (a history window's only of
    // past days); false when it carries none for the lists.
    static bool FromAnswer(const PacketReader& packet, const StockCode& code, bool history, PanelTicks* ticks);
    // Every tick of a tick list answer (0x0601, 0x0604), the count cut to
    // what the packet holds.
    static std::vector<TickRecord> ListRun(const PacketReader& packet);
    // Every tick a minute push carries for the stock; false when it
    // carries none of it.
    static bool PushedRun(const PacketReader& packet, const StockCode& code, std::vector<TickRecord>* ticks);
    // Whether the stock's trades count only when they carry volume.
    static bool TakesOnlyTraded(WORD marketType);
};
