/*
 * Builds the made-up market from a seed: boards, their securities, index memberships, industry,
 * region and concept blocks, a self-selected list and the companies listed in several markets. The
 * constructor runs the steps in a fixed order, since later ones read what earlier ones stored.
 * Securities are appended board by board and then sorted, and from there on indexes, blocks and
 * lists refer to them by position in securities_. Random draws come from streams forked off the
 * seed, so the order of draws decides the outcome as much as the seed does. The board methods turn
 * a trading minute into clock time and a packed bar time.
 */
#include "sample/SampleUniverse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "comm/MarketType.h"
#include "platform/base/GbkText.h"
#include "sample/SampleRandom.h"
#include "sample/SampleVocabulary.h"

namespace {

using Kind = SampleSecurity::Kind;

// Sessions are minutes after midnight: 570 is 9:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00.
const std::vector<TradingPeriod> kStockSessions = {{570, 690}, {780, 900}};
const std::vector<TradingPeriod> kHongKongSessions = {{570, 720}, {780, 960}};
// Three sessions of 75, 60 and 90 minutes, 225 in sum, with breaks from 10:15 to 10:30 and from
// 11:30 to 13:30.
const std::vector<TradingPeriod> kFuturesSessions = {{540, 615}, {630, 690}, {810, 900}};
// Closing at 1439, which is 23:59, keeps the last bar within its own date; 1440 would be written
// as 24:00.
const std::vector<TradingPeriod> kForexSessions = {{0, 1439}};

// Board numbers, in the order of SampleUniverse::AddBoards.
enum Board {
    // These numbers index boards_, kCounts and kCodeRanges and are the first sort key of the
    // securities, so a change here must be made in the three tables too. Boards placed after
    // kHongKongWarrants draw from the late stream.
    kShanghaiIndexes, kShanghaiA, kShanghaiB, kShanghaiBonds, kShanghaiFunds,
    kShenzhenIndexes, kShenzhenA, kShenzhenB, kShenzhenBonds, kShenzhenFunds, kGrowth, kBlockIndexes,
    kHongKong, kFutures, kForex, kHongKongWarrants, kHongKongGrowth, kHongKongIndexes, kBoardCount
};

// Securities per board and size (small, default, full); index boards are
// filled by the indexes, futures count contract months per commodity.
struct BoardCounts {
    int small;
    int normal;
    int full;
};
// For futures the count is contract months: the full size has 3 for each commodity taken.
// AddFutures delivers in month 2 + 2 * n, so more than 5 would run past December.
constexpr BoardCounts kCounts[kBoardCount] = {
    {0, 0, 0},   {14, 460, 2200}, {2, 20, 50},  {2, 20, 60},   {2, 30, 120}, {0, 0, 0},   {10, 330, 1400},
    {2, 15, 40}, {1, 15, 50},     {2, 25, 100}, {4, 90, 400},  {0, 0, 0},    {4, 130, 500}, {1, 2, 3},
    {2, 8, 8},   {2, 6, 12},  {2, 6, 20},  {0, 0, 0},
};

// The ranges a board's codes are drawn from: [first, last), in halves when
// a second range is given.
struct CodeRanges {
    // A secondLast of 0 means there is no second range. On the bond boards secondFirst also
    // divides the kinds: codes below it are treasury bonds, codes from it on are convertibles.
    int first;
    int last;
    int secondFirst = 0;
    int secondLast = 0;
};
constexpr CodeRanges kCodeRanges[kBoardCount] = {
    {0, 0},          {600000, 604000}, {900901, 901000}, {19001, 20000, 110001, 114000}, {500001, 500100, 510010, 512000},
    {0, 0},          {1, 3000},        {200001, 201000}, {100001, 102000, 127001, 129000}, {159001, 160000, 160001, 170000},
    {300001, 302000}, {0, 0},          {1, 10000},       {0, 0},                           {0, 0},
    {10000, 30000},  {8001, 9000},     {0, 0},
};

// Picked by the numeric value of SampleSize, so the entries must stay in that enum's order.
constexpr int kYearsBySize[] = {1, 5, 10};
constexpr int kTradingDaysPerYear = 243;
constexpr int kSelfSelectedCount = 16;
constexpr double kStShare = 0.03;
constexpr double kLateListingShare = 0.08;
constexpr int kFirstListingDay = 60;
// An industry's number is added to this, so industry 3 has its block index at 399204.
constexpr int kFirstBlockIndexCode = 399201;
constexpr std::uint64_t kWarrantStream = 17;
// The boards added after the warrants draw from their own stream too.
constexpr std::uint64_t kLateBoardStream = 19;
// Companies with shares in several markets, at most.
constexpr std::size_t kDualListingCount = 8;

// The Hong Kong index market's instruments and their levels.
struct HongKongIndexEntry {
    const char* code;
    const char* name;
    double level;
};
constexpr HongKongIndexEntry kHongKongIndexEntries[] = {
    {"HSI", "恒生指数", 20000}, {"HSCEI", "国企指数", 7000}, {"HSCCI", "红筹指数", 3800}};

// A size that is neither small nor full gets the normal count.
int CountOf(int board, SampleSize size) {
    const BoardCounts& counts = kCounts[board];
    return size == SampleSize::kSmall ? counts.small : size == SampleSize::kFull ? counts.full : counts.normal;
}

// count distinct numbers of [first, last), ascending (selection sampling).
std::vector<int> DrawCodes(int first, int last, int count, SampleRandom& random) {
    // Walks the range once and stops as soon as count numbers are found. A range shorter than
    // count is returned whole, so the caller may get fewer than it asked for.
    std::vector<int> codes;
    for (int value = first; value < last && static_cast<int>(codes.size()) < count; ++value) {
        const int left = last - value;
        const int wanted = count - static_cast<int>(codes.size());
        // Takes the value with chance wanted / left, which gives each number the same chance
        // overall. For 2 of [1, 4) the 1 is taken with chance 2/3; if it is skipped, left and
        // wanted are both 2 and the 2 and 3 are certain.
        if (random.Below(left) < wanted) codes.push_back(value);
    }
    return codes;
}

// Pads with zeros on the left, so 1 with 6 digits gives "000001"; a longer number is not cut. The
// padding also lets SortByBoardAndCode compare codes as text.
std::string CodeText(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// Half the draws fall below the median, with a long tail above it. With median 3e8 and spread 1, a
// normal draw of 1 gives about 8.2e8. Values outside the limits are set to the limit, not drawn
// again.
double LogNormal(SampleRandom& random, double median, double spread, double low, double high) {
    return std::clamp(median * std::exp(spread * random.Normal()), low, high);
}

// The list must not be empty. The result refers into the list, so it lasts as long as the list
// does.
template <class T>
const T& Pick(const std::vector<T>& items, SampleRandom& random) {
    return items[static_cast<std::size_t>(random.Below(static_cast<int>(items.size())))];
}

// The first count characters of a GBK text.
std::string FirstCharacters(const std::string& text, int count) {
    // Steps by whole characters, so a two-byte character is not cut in half. A text with fewer
    // characters is returned complete.
    std::size_t end = 0;
    for (int character = 0; character < count && end < text.size(); ++character) end += plat::GbkCharLength(text, end);
    return text.substr(0, end);
}

// Ranks shares for the component indexes, by shares and not by totalShares.
double MarketValue(const SampleSecurity& security) { return security.shares * security.startPrice; }

}  // namespace

// Breaks are left out: the stock sessions give 120 + 120 = 240.
int SampleBoard::TradeMinutes() const {
    int minutes = 0;
    for (const TradingPeriod& period : periods) minutes += period.close - period.open;
    return minutes;
}

// Maps minutes traded since the open to minutes after midnight, skipping the breaks. A minute past
// the end gives the last close, and a board without sessions gives 0.
int SampleBoard::ClockOf(int minute) const {
    int clock = periods.empty() ? 0 : periods.front().open;
    for (const TradingPeriod& period : periods) {
        const int length = period.close - period.open;
        // The equal case belongs to the session that is ending. On a stock board minute 120 is 690
        // (11:30) and minute 121 is 781 (13:01), so the reopening minute 780 itself is not
        // returned.
        if (minute <= length) return period.open + minute;
        minute -= length;
        clock = period.close;
    }
    return clock;
}

// Packs years since 1990, month, day, hour and minute as decimal digits. Date 20240315 with minute
// 121 of a stock board gives 340315 and then 3403151301. Dates from 1990 to the end of 2032 fit
// the 32 bits, and later bars compare greater.
std::uint32_t SampleBoard::BarTime(int date, int minute) const {
    const int clock = ClockOf(minute);
    const auto day = static_cast<std::uint32_t>(date / 10000 - 1990) * 10000 + static_cast<std::uint32_t>(date % 10000);
    return day * 10000 + static_cast<std::uint32_t>(clock / 60 * 100 + clock % 60);
}

SampleUniverse::SampleUniverse(const SampleOptions& options) {
    SampleRandom random = SampleRandom(options.seed).Fork(1);
    // MakeListed places late listings within this history, so it must be set before AddSecurities.
    // Five years give 1215 days.
    historyDays_ = kYearsBySize[static_cast<int>(options.size)] * kTradingDaysPerYear;
    AddBoards();
    AddSecurities(options.size, options.lastDate / 10000, random);
    // Must come before the steps below: they store positions in securities_, which a later sort or
    // insertion would shift.
    SortByBoardAndCode();
    // Comes before AddBlocks, which looks up each industry's index in indexes_.
    AddIndexes();
    AddBlocks();
    ChooseSelfSelected(random);
    AddDualListings();
}

// Pairs the lists by rank in code order: the first A share goes with the first Hong Kong stock,
// and so on. Shares under special treatment are passed over. With 8 companies and enough B shares,
// those at 0, 2, 4 and 6 get one and the others hold -1.
void SampleUniverse::AddDualListings() {
    const auto onBoard = [&](int board) {
        std::vector<int> members;
        for (std::size_t i = 0; i < securities_.size(); ++i) {
            if (securities_[i].board == board && !securities_[i].specialTreatment) members.push_back(static_cast<int>(i));
        }
        return members;
    };
    const std::vector<int> aShares = onBoard(kShanghaiA);
    const std::vector<int> bShares = onBoard(kShanghaiB);
    const std::vector<int> hShares = onBoard(kHongKong);
    const std::size_t count = std::min({kDualListingCount, aShares.size(), hShares.size()});
    for (std::size_t i = 0; i < count; ++i) {
        // Every second company has a B share as well, while there are any.
        const int b = i % 2 == 0 && i / 2 < bShares.size() ? bShares[i / 2] : -1;
        dualListings_.push_back({aShares[i], b, hShares[i]});
    }
}

void SampleUniverse::AddBoards() {
    // The rows must follow the Board enum, which indexes them. The three decimals of Shanghai's B
    // shares against Shenzhen's two are also what MakeListed goes by when it chooses their price
    // range.
    boards_ = {
        {0x1100, "沪市指数", Kind::kIndex, 1000, 2, 1, 1, kStockSessions},
        {0x1101, "上证A股", Kind::kShare, 1000, 2, 10, 100, kStockSessions},
        {0x1102, "上证B股", Kind::kShare, 1000, 3, 1, 100, kStockSessions},
        {0x1103, "上证债券", Kind::kBond, 1000, 2, 10, 10, kStockSessions},
        {0x1104, "上证基金", Kind::kFund, 1000, 3, 1, 100, kStockSessions},
        {0x1200, "深市指数", Kind::kIndex, 1000, 2, 1, 1, kStockSessions},
        {0x1201, "深证A股", Kind::kShare, 1000, 2, 10, 100, kStockSessions},
        {0x1202, "深证B股", Kind::kShare, 1000, 2, 10, 100, kStockSessions},
        {0x1203, "深证债券", Kind::kBond, 1000, 2, 10, 10, kStockSessions},
        {0x1204, "深证基金", Kind::kFund, 1000, 3, 1, 100, kStockSessions},
        {0x1206, "创业板", Kind::kShare, 1000, 2, 10, 100, kStockSessions},
        {0x120E, "板块指数", Kind::kIndex, 1000, 2, 1, 1, kStockSessions},
        {0x2100, "港股主板", Kind::kHongKong, 1000, 3, 1, 1, kHongKongSessions},
        {0x4200, "上海期货", Kind::kFutures, 1, 0, 1, 1, kFuturesSessions},
        {0x8100, "基本汇率", Kind::kForex, 10000, 4, 1, 1, kForexSessions},
        {0x2103, "港股窝轮", Kind::kHongKong, 1000, 3, 1, 1, kHongKongSessions},
        {0x2200, "港股创业板", Kind::kHongKong, 1000, 3, 1, 1, kHongKongSessions},
        {0x2300, "港股指数", Kind::kHongKong, 1000, 2, 1, 1, kHongKongSessions},
    };
}

// True the first time a name is seen, which also reserves it; false if it was already used.
bool SampleUniverse::TakeName(const std::string& name) { return usedNames_.insert(name).second; }

void SampleUniverse::AddSecurities(SampleSize size, int year, SampleRandom& random) {
    SampleRandom late = random.Fork(kLateBoardStream);
    for (int board = 0; board < kBoardCount; ++board) {
        const int count = CountOf(board, size);
        // Boards after the warrants use the late stream, so their counts can change without
        // shifting the draws of the boards before them.
        SampleRandom& draw = board > kHongKongWarrants ? late : random;
        if (boards_[board].kind == Kind::kFutures) {
            AddFutures(size == SampleSize::kSmall ? 2 : 6, count, year, random);
        } else if (boards_[board].kind == Kind::kForex) {
            AddCurrencyPairs(count);
        } else if (board == kHongKongWarrants) {
            // Warrants are written on the main board's Hong Kong stocks, which exist by now
            // because kHongKong comes earlier in the enum.
            AddWarrants(count, random);
        } else if (count > 0) {
            const CodeRanges& ranges = kCodeRanges[board];
            // The first range gets the odd one: 15 codes split into 8 and 7.
            const int firstHalf = ranges.secondLast > 0 ? (count + 1) / 2 : count;
            std::vector<int> codes = DrawCodes(ranges.first, ranges.last, firstHalf, draw);
            if (ranges.secondLast > 0) {
                const std::vector<int> more = DrawCodes(ranges.secondFirst, ranges.secondLast, count - firstHalf, draw);
                codes.insert(codes.end(), more.begin(), more.end());
            }
            // The ordinal runs on across both ranges; ListedName uses it to number treasury bonds
            // and to alternate the fund names.
            for (std::size_t i = 0; i < codes.size(); ++i) {
                securities_.push_back(MakeListed(board, codes[i], static_cast<int>(i), year, draw));
            }
        }
    }
    // Comes after the loop because an industry gets a block index only if some share was drawn for
    // it.
    AddIndexEntries();
    AddHongKongIndexes(late);
}

// These are entered as kHongKong, not kIndex: they start from a level of their own and get no
// member list in indexes_.
void SampleUniverse::AddHongKongIndexes(SampleRandom& random) {
    for (const HongKongIndexEntry& entry : kHongKongIndexEntries) {
        SampleSecurity security;
        security.kind = Kind::kHongKong;
        security.board = kHongKongIndexes;
        security.code.marketType = boards_[kHongKongIndexes].type;
        security.code.SetCode(entry.code);
        security.name = entry.name;
        TakeName(security.name);
        security.beta = 1;
        security.volatility = random.Between(0.008, 0.014);
        security.turnover = 0.01;
        security.startPrice = entry.level;
        security.shares = 1e9;
        security.totalShares = security.shares;
        securities_.push_back(security);
    }
}

// Creates the index securities without members. AddIndexes finds the main ones again by market
// type and code, so both methods must use the same codes. An industry of -1 marks an index that
// stands for no single industry.
void SampleUniverse::AddIndexEntries() {
    const auto indexEntry = [&](int board, const std::string& code, const std::string& name, int industry) {
        SampleSecurity security;
        security.kind = Kind::kIndex;
        security.board = board;
        security.industry = industry;
        security.code.marketType = boards_[board].type;
        security.code.SetCode(code);
        security.name = name;
        securities_.push_back(security);
    };
    indexEntry(kShanghaiIndexes, "1A0001", "上证指数", -1);
    indexEntry(kShanghaiIndexes, "1A0002", "上证Ａ指", -1);
    indexEntry(kShanghaiIndexes, "1A0003", "上证Ｂ指", -1);
    indexEntry(kShanghaiIndexes, "1B0007", "上证成份", -1);
    indexEntry(kShenzhenIndexes, "2A01", "深证成指", -1);
    indexEntry(kShenzhenIndexes, "2A02", "深证Ａ指", -1);
    indexEntry(kShenzhenIndexes, "2A03", "深证Ｂ指", -1);
    indexEntry(kShenzhenIndexes, "2C01", "深证综指", -1);
    const auto& industries = SampleVocabulary::Industries();
    for (int industry = 0; industry < static_cast<int>(industries.size()); ++industry) {
        // A small universe may leave an industry without shares. Its index is then omitted and its
        // code stays free, so the other industries keep their codes.
        const bool present = std::any_of(securities_.begin(), securities_.end(), [&](const SampleSecurity& s) {
            return s.kind == Kind::kShare && s.industry == industry;
        });
        if (present) {
            indexEntry(kBlockIndexes, CodeText(kFirstBlockIndexCode + industry, 6),
                       std::string(industries[industry].block.text) + "指数", industry);
        }
    }
}

// Draws names until one is unused. For a share it also sets security.industry on each try, so the
// industry kept is the one whose suffix the accepted name carries.
std::string SampleUniverse::ListedName(int board, int code, int ordinal, int year, SampleSecurity& security,
                                       SampleRandom& random) {
    const SampleBoard& spec = boards_[board];
    const auto& industries = SampleVocabulary::Industries();
    const int prefixes = SampleVocabulary::PrefixCount();
    // There is no limit on the tries, so the vocabulary must offer more names than the securities
    // that draw from it.
    for (int attempt = 0;; ++attempt) {
        // Adding the attempt can take the number past PrefixCount, which Prefix has to accept.
        const std::string prefix = SampleVocabulary::Prefix(random.Below(prefixes) + attempt);
        std::string name;
        switch (spec.kind) {
            case Kind::kShare: {
                security.industry = random.Below(static_cast<int>(industries.size()));
                const std::string suffix = industries[security.industry].companySuffix.text;
                // Two bytes are one Chinese character in GBK, so a B share keeps the first
                // character of the suffix and ends in a wide B.
                name = prefix + (SubMarketOf(spec.type) == kSubMarketBShares ? suffix.substr(0, 2) + "Ｂ" : suffix);
                break;
            }
            case Kind::kFund:
                name = prefix + Pick(SampleVocabulary::FundStyles(), random).text + (ordinal % 2 == 0 ? "ETF" : "");
                break;
            case Kind::kBond:
                if (code < kCodeRanges[board].secondFirst) {
                    char text[32];
                    // With year 2024 the issue year is 22, 23 or 24, and ordinal 4 gives number 05
                    // at first. Both bond boards count from ordinal 0, so they can meet on the
                    // same name; the attempt then moves the number on.
                    std::snprintf(text, sizeof text, "%02d国债%02d", (year + 100 - random.Below(3)) % 100, ordinal + 1 + attempt);
                    name = text;
                } else {
                    name = prefix + "转债";
                }
                break;
            default: name = prefix + Pick(SampleVocabulary::HongKongSuffixes(), random).text; break;
        }
        if (TakeName(name)) return name;
    }
}

// The draws are made in a fixed sequence from a shared stream. Adding, removing or moving one
// changes this security and those drawn after it.
SampleSecurity SampleUniverse::MakeListed(int board, int code, int ordinal, int year, SampleRandom& random) {
    const SampleBoard& spec = boards_[board];
    SampleSecurity security;
    security.kind = spec.kind;
    security.board = board;
    security.code.marketType = spec.type;
    // Hong Kong codes have five digits and the others six: 1 becomes "00001" or "000001".
    security.code.SetCode(CodeText(code, spec.kind == Kind::kHongKong ? 5 : 6));
    security.region = random.Below(static_cast<int>(SampleVocabulary::Regions().size()));
    // Must come before the switch, whose share case reads the industry that ListedName sets.
    security.name = ListedName(board, code, ordinal, year, security, random);
    security.turnover = random.Between(0.004, 0.03);
    security.shares = LogNormal(random, 3e8, 1.0, 3e7, 1.5e10);
    switch (spec.kind) {
        case Kind::kShare: {
            const SampleIndustry& industry = SampleVocabulary::Industries()[security.industry];
            security.beta = industry.beta * random.Between(0.8, 1.2);
            security.volatility = industry.volatility * random.Between(0.8, 1.25);
            security.startPrice = LogNormal(random, industry.priceLevel, 0.5, 2, 250);
            if (SubMarketOf(spec.type) == kSubMarketBShares) {
                security.startPrice = spec.decimals == 3 ? random.Between(0.3, 2) : random.Between(1, 10);
            } else if (board != kGrowth && random.Chance(kStShare)) {
                // Reached by A shares outside the growth board. The mark is put on after the name
                // was reserved, so usedNames_ holds the name without it. The price is capped at 6.
                security.specialTreatment = true;
                security.name = (random.Chance(0.5) ? "*ST" : "ST") + security.name;
                security.startPrice = std::min(security.startPrice, 6.0);
            }
            if (random.Chance(kLateListingShare)) {
                // The listing day falls from 60 to historyDays_ - kMinuteDays - 2, which leaves
                // more than kMinuteDays days of history after it. The lower bound of 1 keeps the
                // draw valid when the history is too short for that; the day is then 60.
                const int span = std::max(1, historyDays_ - kFirstListingDay - kMinuteDays - 1);
                security.listedFrom = kFirstListingDay + random.Below(span);
            }
            break;
        }
        case Kind::kFund:
            security.beta = random.Between(0.6, 1.0);
            security.volatility = 0.006;
            security.startPrice = random.Between(0.8, 3);
            break;
        case Kind::kBond: {
            // The same boundary as in ListedName, so the name and the price behaviour agree on
            // which bonds are convertible.
            const bool convertible = code >= kCodeRanges[board].secondFirst;
            security.beta = convertible ? 0.4 : 0;
            security.volatility = convertible ? 0.008 : 0.0015;
            security.startPrice = convertible ? random.Between(100, 135) : random.Between(97, 103);
            // Replaces the count drawn above the switch; that earlier draw still counts in the
            // stream.
            security.shares = LogNormal(random, 2e7, 0.6, 2e6, 2e8);
            break;
        }
        default:
            security.beta = random.Between(0.5, 1.2);
            security.volatility = random.Between(0.012, 0.028);
            security.startPrice = LogNormal(random, 8, 1.2, 0.2, 400);
            break;
    }
    // Comes after the switch because bonds replace their share count there. The total is thus at
    // least the shares and at most 1.6 times them.
    security.totalShares = security.shares * random.Between(1.0, 1.6);
    return security;
}

void SampleUniverse::AddFutures(int commodityCount, int months, int year, SampleRandom& random) {
    const auto& commodities = SampleVocabulary::Commodities();
    for (int c = 0; c < commodityCount && c < static_cast<int>(commodities.size()); ++c) {
        for (int month = 1; month <= months; ++month) {
            SampleSecurity security;
            security.kind = Kind::kFutures;
            security.board = kFutures;
            security.code.marketType = boards_[kFutures].type;
            // Year and month as four digits, in even months from April: for 2024 the first three
            // contracts are 2404, 2406 and 2408.
            const std::string delivery = CodeText((year % 100) * 100 + 2 + 2 * month, 4);
            security.code.SetCode(commodities[c].code + delivery);
            security.name = std::string(commodities[c].name.text) + delivery;
            security.beta = 0.3;
            security.volatility = 0.012;
            security.turnover = 0.3;
            security.startPrice = commodities[c].price * random.Between(0.85, 1.15);
            security.tick = commodities[c].tick;
            security.shares = LogNormal(random, 1.5e5, 0.6, 2e4, 1e6);
            securities_.push_back(security);
        }
    }
}

// Makes no random draws, so the number of pairs does not affect other securities. A count beyond
// the vocabulary's list stops at its end.
void SampleUniverse::AddCurrencyPairs(int count) {
    const auto& pairs = SampleVocabulary::CurrencyPairs();
    for (int p = 0; p < count && p < static_cast<int>(pairs.size()); ++p) {
        SampleSecurity security;
        security.kind = Kind::kForex;
        security.board = kForex;
        security.code.marketType = boards_[kForex].type;
        security.code.SetCode(pairs[p].code);
        security.name = pairs[p].name.text;
        security.volatility = 0.004;
        security.startPrice = pairs[p].rate;
        securities_.push_back(security);
    }
}

void SampleUniverse::AddWarrants(int count, const SampleRandom& random) {
    // Their own stream: the other securities draw as they did without them.
    SampleRandom own = random.Fork(kWarrantStream);
    // Copies, not references: the push_back at the end of the loop may move the elements of
    // securities_.
    std::vector<SampleSecurity> stocks;
    for (const SampleSecurity& security : securities_) {
        if (security.board == kHongKong) stocks.push_back(security);
    }
    // At most two codes per stock. Codes 0 and 1 go to the first stock, 2 and 3 to the second; the
    // even one is the call and the odd one the put.
    const std::vector<int> codes = DrawCodes(kCodeRanges[kHongKongWarrants].first, kCodeRanges[kHongKongWarrants].last,
                                             std::min(count, 2 * static_cast<int>(stocks.size())), own);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const SampleSecurity& stock = stocks[i / 2];
        SampleSecurity warrant;
        warrant.kind = Kind::kHongKong;
        warrant.board = kHongKongWarrants;
        warrant.code.marketType = boards_[kHongKongWarrants].type;
        warrant.code.SetCode(CodeText(codes[i], 5));
        warrant.underlying = stock.code;
        warrant.put = i % 2 == 1;
        // A stock at 10 gets a call struck at 11 and a put at 9, so neither has exercise value at
        // the start. The strike is rounded to two decimals.
        warrant.strike = std::round(stock.startPrice * (warrant.put ? 0.9 : 1.1) * 100) / 100;
        // Stocks whose names begin with the same two characters share this stem, and the serial
        // has to tell their warrants apart.
        const std::string stem = FirstCharacters(stock.name, 2) + SampleVocabulary::WarrantSides()[warrant.put ? 1 : 0].text;
        const auto& serials = SampleVocabulary::WarrantSerials();
        for (std::size_t serial = 0; warrant.name.empty(); ++serial) {
            // Past the serials a name repeats; a stock has two warrants.
            const std::string name = stem + serials[serial % serials.size()].text;
            if (TakeName(name) || serial >= serials.size()) warrant.name = name;
        }
        // Calls rise with the market, puts against it, both far more.
        warrant.beta = warrant.put ? -2.0 : 2.0;
        warrant.volatility = own.Between(0.04, 0.07);
        warrant.turnover = own.Between(0.05, 0.2);
        // Priced from 0.8 to 8, so the readers' warrant step of 0.05 stays
        // small against the price.
        warrant.startPrice = LogNormal(own, 2.5, 0.4, 0.8, 8);
        warrant.shares = LogNormal(own, 2e8, 0.5, 5e7, 1e9);
        warrant.totalShares = warrant.shares;
        securities_.push_back(warrant);
    }
}

// Moves the index entries, appended last, to their own boards, and puts codes in ascending order
// within a board. Boards with one code length get numeric order from the text comparison.
void SampleUniverse::SortByBoardAndCode() {
    std::stable_sort(securities_.begin(), securities_.end(), [](const SampleSecurity& a, const SampleSecurity& b) {
        if (a.board != b.board) return a.board < b.board;
        return a.code.CodeView() < b.code.CodeView();
    });
}

// Searches from the front and returns the position of the first match on both market type and
// code, or -1. Positions hold for good only after the sort.
int SampleUniverse::FindSecurity(WORD type, const char* code) const {
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        if (securities_[i].code.marketType == type && securities_[i].code.CodeView() == code) return static_cast<int>(i);
    }
    return -1;
}

void SampleUniverse::AddIndexes() {
    const auto onBoards = [&](std::initializer_list<int> boards) {
        std::vector<int> members;
        for (std::size_t i = 0; i < securities_.size(); ++i) {
            if (std::find(boards.begin(), boards.end(), securities_[i].board) != boards.end()) {
                members.push_back(static_cast<int>(i));
            }
        }
        return members;
    };
    // Keeps the members of highest market value: no more than most, no more than 3/10 of the list,
    // but at least one if there are any. From 14 shares and a limit of 60 it keeps 4; from 460 it
    // keeps 60, as 138 is above the limit.
    const auto largest = [&](std::vector<int> members, std::size_t most) {
        std::stable_sort(members.begin(), members.end(),
                         [&](int a, int b) { return MarketValue(securities_[a]) > MarketValue(securities_[b]); });
        members.resize(std::min(members.size(), std::max<std::size_t>(1, std::min(most, members.size() * 3 / 10))));
        // Back to position order, as in the lists that onBoards returns.
        std::sort(members.begin(), members.end());
        return members;
    };
    // An index whose code is not among the securities is skipped without notice.
    const auto add = [&](WORD type, const char* code, std::vector<int> members, double base) {
        const int security = FindSecurity(type, code);
        if (security >= 0) indexes_.push_back({security, std::move(members), base});
    };
    add(0x1100, "1A0001", onBoards({kShanghaiA, kShanghaiB}), 2800);
    add(0x1100, "1A0002", onBoards({kShanghaiA}), 2900);
    add(0x1100, "1A0003", onBoards({kShanghaiB}), 250);
    add(0x1100, "1B0007", largest(onBoards({kShanghaiA}), 60), 8200);
    add(0x1200, "2A01", largest(onBoards({kShenzhenA, kGrowth}), 40), 9600);
    add(0x1200, "2A02", onBoards({kShenzhenA, kGrowth}), 1900);
    add(0x1200, "2A03", onBoards({kShenzhenB}), 1150);
    add(0x1200, "2C01", onBoards({kShenzhenA, kShenzhenB, kGrowth}), 1800);
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        if (securities_[i].board != kBlockIndexes) continue;
        std::vector<int> members;
        for (std::size_t m = 0; m < securities_.size(); ++m) {
            // Takes shares from all the share boards, B shares and growth included, unlike the
            // main indexes, which are tied to chosen boards.
            if (securities_[m].kind == Kind::kShare && securities_[m].industry == securities_[i].industry) {
                members.push_back(static_cast<int>(m));
            }
        }
        indexes_.push_back({static_cast<int>(i), std::move(members), 1000});
    }
}

// Makes the industry blocks first, then regions, then concepts, and drops those without members.
// Only industry blocks are linked to an index; the others keep -1.
void SampleUniverse::AddBlocks() {
    const auto& industries = SampleVocabulary::Industries();
    for (std::size_t k = 0; k < industries.size(); ++k) {
        SampleBlock block{industries[k].block.text, SampleBlock::Category::kIndustry, {}, -1};
        for (std::size_t i = 0; i < securities_.size(); ++i) {
            if (securities_[i].kind == Kind::kShare && securities_[i].industry == static_cast<int>(k)) {
                block.members.push_back(static_cast<int>(i));
            }
        }
        for (std::size_t x = 0; x < indexes_.size(); ++x) {
            const SampleSecurity& entry = securities_[indexes_[x].security];
            // Stores the position in indexes_, not in securities_. An industry with shares finds
            // one, since AddIndexEntries tested for the same shares.
            if (entry.board == kBlockIndexes && entry.industry == static_cast<int>(k)) block.index = static_cast<int>(x);
        }
        if (!block.members.empty()) blocks_.push_back(std::move(block));
    }
    const auto& regions = SampleVocabulary::Regions();
    for (std::size_t r = 0; r < regions.size(); ++r) {
        SampleBlock block{regions[r].text, SampleBlock::Category::kRegion, {}, -1};
        for (std::size_t i = 0; i < securities_.size(); ++i) {
            if (securities_[i].kind == Kind::kShare && securities_[i].region == static_cast<int>(r)) {
                block.members.push_back(static_cast<int>(i));
            }
        }
        if (!block.members.empty()) blocks_.push_back(std::move(block));
    }
    const auto& concepts = SampleVocabulary::Concepts();
    for (std::size_t c = 0; c < concepts.size(); ++c) {
        SampleBlock block{concepts[c].text, SampleBlock::Category::kConcept, {}, -1};
        for (std::size_t i = 0; i < securities_.size(); ++i) {
            // A fixed share of the shares, spread by a hash of position and concept.
            if (securities_[i].kind == Kind::kShare && (i * 7 + c * 13) % 9 == 0) {
                // One bit per concept, in the vocabulary's order, so the concept number must stay
                // below 32. The bits and the member list are set together and agree.
                securities_[i].concepts |= 1u << c;
                block.members.push_back(static_cast<int>(i));
            }
        }
        if (!block.members.empty()) blocks_.push_back(std::move(block));
    }
}

// Draws without repeats and keeps the order of drawing. It continues the stream AddSecurities
// used, so a change in the draws there changes this list too.
void SampleUniverse::ChooseSelfSelected(SampleRandom& random) {
    std::vector<int> candidates;
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        const SampleSecurity& security = securities_[i];
        // Shares listed partway through the history are left out.
        if ((security.kind == Kind::kShare || security.kind == Kind::kFund) && security.listedFrom == 0) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    // Ends early when the candidates run out, so the list can be shorter than kSelfSelectedCount.
    while (static_cast<int>(selfSelected_.size()) < kSelfSelectedCount && !candidates.empty()) {
        const std::size_t pick = static_cast<std::size_t>(random.Below(static_cast<int>(candidates.size())));
        selfSelected_.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// Null for a security without a member list, which includes the Hong Kong indexes. The pointer
// goes into indexes_ and is valid as long as that vector is unchanged.
const SampleIndex* SampleUniverse::IndexOfSecurity(int security) const {
    for (const SampleIndex& index : indexes_) {
        if (index.security == security) return &index;
    }
    return nullptr;
}
