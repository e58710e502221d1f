#pragma once
// The levels of the large-order lists, in hundreds of lots: a trade is
// large when lower x 100 <= its lots < upper x 100. Kept in the
// application profile ("UserData": "MassClassBegin", "MassClassEnd").

#include <cstdint>

struct MassLevels {
    static constexpr int kLeast = 4;
    static constexpr int kMost = 30000;
    static constexpr char kRangeText[] = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
    static constexpr char kOrderText[] = "您设置的区间不是有效区间，右区间必须大于左区间！";
    static constexpr char kErrorCaption[] = "错误";

    std::int16_t lower = 4;
    std::int16_t upper = 8;

    bool operator==(const MassLevels&) const = default;

    // The profile's levels (4 and 8 when missing).
    static MassLevels Load();
    void Store() const;
    // Null for valid levels, else the text that refuses them: the order
    // text when lower >= upper, the range text otherwise.
    static const char* Refusal(int lower, int upper);
    bool Holds(long long lots) const { return lots >= lower * 100LL && lots < upper * 100LL; }
};
