#pragma once
// The securities of a sample, their boards (the sub-markets of the market
// tables with their trading sessions, price units, steps and lots), the
// indexes with their constituents and the industry, region and concept
// blocks. Built from the options alone: the same options give
// the same universe.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "comm/MarketImage.h"
#include "sample/SampleOptions.h"
#include "sample/SampleSecurity.h"

class SampleRandom;

struct SampleBoard {
    WORD type;         // market type with its sub-market bits
    const char* name;  // sub-market name (GBK)
    SampleSecurity::Kind kind;
    int priceUnit;     // stored prices are yuan times this
    int decimals;
    int tick;          // price step in stored units
    int lot;           // shares per hand
    std::vector<TradingPeriod> periods;

    // The minutes of its trading day.
    int TradeMinutes() const;
    // The clock minute (minutes after midnight) of a minute index.
    int ClockOf(int minute) const;
    // The time of the bar ending at the minute index on the date (YYYYMMDD):
    // ((year - 1990) * 10000 + MMDD) * 10000 + hhmm, unsigned.
    std::uint32_t BarTime(int date, int minute) const;
};

struct SampleIndex {
    int security = 0;          // the index's own entry
    std::vector<int> members;  // constituents
    double base = 1000;        // the index's value on its first day
};

// A company listed in several markets: its A share, B share (-1 for
// none) and H share, as indexes into SampleUniverse::Securities().
struct SampleDualListing {
    int a = -1;
    int b = -1;
    int h = -1;
};

struct SampleBlock {
    enum class Category { kIndustry, kRegion, kConcept };
    std::string name;  // GBK
    Category category = Category::kIndustry;
    std::vector<int> members;
    int index = -1;  // the block's index in Indexes(), -1 for none
};

class SampleUniverse {
public:
    explicit SampleUniverse(const SampleOptions& options);

    const std::vector<SampleBoard>& Boards() const { return boards_; }
    const std::vector<SampleSecurity>& Securities() const { return securities_; }
    const std::vector<SampleIndex>& Indexes() const { return indexes_; }
    const std::vector<SampleBlock>& Blocks() const { return blocks_; }
    const std::vector<SampleDualListing>& DualListings() const { return dualListings_; }
    const SampleBoard& BoardOf(const SampleSecurity& security) const { return boards_[security.board]; }
    // The securities of the user block "自选板块".
    const std::vector<int>& SelfSelected() const { return selfSelected_; }
    int HistoryDays() const { return historyDays_; }
    // Days before today that keep minute data, today included.
    static constexpr int kMinuteDays = 5;

    // The index whose security is the entry, or null.
    const SampleIndex* IndexOfSecurity(int security) const;

private:
    void AddBoards();
    void AddSecurities(SampleSize size, int year, SampleRandom& random);
    SampleSecurity MakeListed(int board, int code, int ordinal, int year, SampleRandom& random);
    std::string ListedName(int board, int code, int ordinal, int year, SampleSecurity& security, SampleRandom& random);
    void AddFutures(int commodityCount, int months, int year, SampleRandom& random);
    void AddCurrencyPairs(int count);
    // Calls and puts on the first Hong Kong stocks, one of each per stock.
    void AddWarrants(int count, const SampleRandom& random);
    void AddIndexEntries();
    // The instruments of the Hong Kong index market, priced as its stocks.
    void AddHongKongIndexes(SampleRandom& random);
    // The first Shanghai A shares paired with the first Hong Kong stocks,
    // every second also with a Shanghai B share.
    void AddDualListings();
    // False when the name is taken already.
    bool TakeName(const std::string& name);
    void SortByBoardAndCode();
    int FindSecurity(WORD type, const char* code) const;
    void AddIndexes();
    void AddBlocks();
    void ChooseSelfSelected(SampleRandom& random);

    std::vector<SampleBoard> boards_;
    std::vector<SampleSecurity> securities_;
    std::vector<SampleIndex> indexes_;
    std::vector<SampleBlock> blocks_;
    std::vector<SampleDualListing> dualListings_;
    std::vector<int> selfSelected_;
    std::unordered_set<std::string> usedNames_;
    int historyDays_ = 0;
};
