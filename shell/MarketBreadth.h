#pragma once
// The market-breadth gauge of the status bar: per market (Shanghai first,
// then Shenzhen) the rising, unchanged and falling shares of the last
// index-ticker answer (0x0A02) and the trend of its last eight changes.

#include <array>
#include <cstdint>

#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

class CDC;
class PacketReader;

class MarketBreadth {
public:
    static constexpr int kMarkets = 2;
    static constexpr int kTrendBlocks = 8;
    static constexpr int kGaugeWidth = 125;

    struct Market {
        std::int16_t rising = 0;
        std::int16_t falling = 0;
        std::int16_t figure1 = 0;
        std::int16_t figure2 = 0;
        std::int16_t total = 0;
        std::int16_t previousFigure2 = 0;
        std::int16_t previousFigure3 = 0;
        std::int16_t figure3 = 0;
        // Codes 1 to 6, oldest first.
        std::array<std::int16_t, kTrendBlocks> trend{3, 3, 3, 3, 3, 3, 3, 3};
    };

    // Takes the statistics of the two main indexes from the answer's
    // records; false (nothing changed) when either index or its record is
    // missing or neither market's figures moved.
    bool Update(const PacketReader& answer);
    // The two bars and their trend blocks, from the area's top-left corner.
    void Draw(CDC* dc, const RECT& area) const;

    const Market& Of(int market) const { return markets_[static_cast<std::size_t>(market)]; }

private:
    static bool ReadMarket(const PacketReader& answer, int indexKind, Market& read);
    static std::int16_t TrendCode(const Market& now, const Market& before);
    static void DrawBar(CDC* dc, int left, int top, int width, const Market& market);

    std::array<Market, kMarkets> markets_;
};
