/*
 * Generates a small sample market from a fixed seed and checks it by reading it back the way the
 * program does. Most tests write the files with SampleMarket::Generate, load them with
 * StartAsTheProgram where tables are needed, and compare them with a SampleModel built from the
 * same options, which reproduces the same securities and figures. A few tests play the model or a
 * session in memory and write nothing. The market tables, finance and ex-rights data and cached
 * paths are global state, so they are reset between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/HkStaticTable.h"
#include "comm/BlockStockFile.h"
#include "comm/DailyPriceLimits.h"
#include "comm/ExRightsData.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MainIndexCodeApi.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/MarketValueTexts.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/QuoteFields.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "disk/files/BarFiles.h"
#include "disk/files/HisDataBaseFile.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolderSearch.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoPathApi.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MassDataStorage.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/MinuteItems.h"
#include "disk/files/QuoteRows.h"
#include "disk/files/StockHistoryFiles.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleDataFolders.h"
#include "sample/SampleHistory.h"
#include "sample/SampleIndexBook.h"
#include "sample/SampleMarket.h"
#include "sample/SampleModel.h"
#include "sample/SampleNews.h"
#include "sample/SampleRecords.h"
#include "sample/SampleSession.h"
#include "tests/support/TestEnvironment.h"

namespace sampletest {
namespace {

// The comma expression makes the registration part of a constant's initialiser, so it runs with
// the static initialisation and no test has to call it. The three resets matter because the paths
// are cached: a test would otherwise go on using folders that an earlier test had resolved.
const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               ResetLocalDataPaths();
                               ResetAppPathCache();
                               ResetInfoProvider();
                           }),
                           true);

// Dates are plain yyyymmdd integers throughout. This one is a Friday and a trading day, so the
// last bar of each series is expected to carry exactly this date.
constexpr int kLastDate = 20240315;

// Seed, size and last date are fixed, so a SampleModel built from these options describes the very
// market that Generate wrote with them. Tests rely on this to compare files with the model. The
// job count is the one thing callers vary, and it must not change the result.
SampleOptions SmallSample(int jobs = 3) {
    SampleOptions options;
    options.size = SampleSize::kSmall;
    options.seed = 7;
    options.lastDate = kLastDate;
    options.jobs = jobs;
    return options;
}

// Runs check on the played day of every share of the small sample that
// traded; the count of shares checked.
template <typename Check>
int CheckTradedShares(Check check) {
    // Works on the model alone and needs no generated files. The loop index is the security's
    // place in the universe, which is also what History().Run takes.
    const SampleModel model(SmallSample());
    int checked = 0;
    for (std::size_t i = 0; i < model.Universe().Securities().size(); ++i) {
        const SampleSecurity& security = model.Universe().Securities()[i];
        if (security.kind != SampleSecurity::Kind::kShare) continue;
        const SampleSeries series = model.History().Run(static_cast<int>(i), nullptr);
        // A share without ticks did not trade on the last day and has no high, low or volume split
        // to check. It is left out of the count too, which lets callers demand more than zero and
        // fail if the check never ran.
        if (series.ticks.empty()) continue;
        check(security.name, series);
        ++checked;
    }
    return checked;
}

// Opened in binary mode so that line ends are not translated and the bytes compare exactly. A file
// that cannot be opened gives an empty string rather than an error.
std::string HostFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of every file of the sample, by path below the program folder.
std::map<std::string, std::string> SampleBytes() {
    // An entry may be a single file or a folder, and one that does not exist is neither and adds
    // nothing. Paths are kept relative to the program folder, so two runs give equal keys, and the
    // map's order makes the comparison independent of the order in which the folders are walked.
    std::map<std::string, std::string> files;
    const std::filesystem::path root = testsupport::ProgramFolder();
    for (const std::filesystem::path& entry : SampleDataFolders::SampleEntries()) {
        if (std::filesystem::is_regular_file(root / entry)) files[entry.string()] = HostFileBytes(root / entry);
        if (!std::filesystem::is_directory(root / entry)) continue;
        for (const auto& file : std::filesystem::recursive_directory_iterator(root / entry)) {
            if (file.is_regular_file()) files[file.path().lexically_relative(root).string()] = HostFileBytes(file.path());
        }
    }
    return files;
}

// Deletes what Generate wrote, so that it can run again in the same test. An ASSERT that fails
// here leaves this helper but not the calling test, which then goes on with the failure recorded.
void RemoveSample() {
    for (const std::filesystem::path& entry : SampleDataFolders::SampleEntries()) {
        std::string path = "C:\\JolenStar\\" + entry.string();
        // The entries are host paths with forward slashes, while the program's file functions are
        // given drive paths with backslashes.
        std::replace(path.begin(), path.end(), '/', '\\');
        ASSERT_TRUE(plat::DeleteTree(path)) << path;
    }
    // The folders made are remembered with the data roots.
    ResetLocalDataPaths();
}

// The tables, finance and ex-rights figures as the program reads them at
// start-up, with its record files indexed.
void StartAsTheProgram() {
    // Must follow Generate, since the files it wrote are what gets loaded. Tables from earlier
    // work are destroyed first, so that later lookups answer from the new files. Tests that read
    // only settings or information files skip this step.
    DestroyAllMarketTables();
    ReadAllStockFiles(CString());
    LoadFinanceData(CString());
    LoadExRightsData(CString());
    SaveAllMarketCodeTables();
}

// The security of a code, or -1.
int FindSampleSecurity(const SampleUniverse& universe, const StockCode& code) {
    // Searches the list from the front and returns the place in Securities(), the same kind of
    // index that the universe's indexes and dual listings store. Callers must check for -1 before
    // using it as a subscript.
    const auto& securities = universe.Securities();
    const auto found = std::find_if(securities.begin(), securities.end(),
                                    [&code](const SampleSecurity& security) { return security.code == code; });
    return found == securities.end() ? -1 : static_cast<int>(found - securities.begin());
}

// The limit depends on the board's type and on whether the share is under special treatment.
// Callers take 0 to mean that the security has no daily limit.
int LimitPercent(const SampleUniverse& universe, const SampleSecurity& security) {
    return DailyLimitPercent(universe.BoardOf(security).type, security.specialTreatment);
}

// The reference of a bar: the previous close, on an ex-rights day brought
// to the new basis by the day's record and rounded to a price step, as the
// exchanges quote it.
double ReferenceOf(const KLineRecord& previous, const KLineRecord& bar, const std::vector<ExRightsRecord*>& records,
                   double unit, double step) {
    // Worked in stored price units. With a previous close of 1000, a unit of 100, a cash
    // adjustment of -0.5 and a multiplier of 1.5, the price 10 becomes (10 - 0.5) / 1.5 = 6.333,
    // or 633.3 in units, and a step of 1 rounds it to 633. Without a record on the bar's date the
    // previous close is returned unchanged.
    double reference = previous.close;
    for (const ExRightsRecord* record : records) {
        // Records of other dates are passed over. Should two share the date, the second works on
        // the result of the first, so they compound.
        if (record->date != bar.time) continue;
        reference = (reference / unit + record->cashAdjust) / record->multiplier * unit;
        reference = std::round(reference / step) * step;
    }
    return reference;
}

// TearDown runs even after an ASSERT has ended a test early, so a failing test does not leave its
// tables, finance figures or ex-rights records to the next one. Tests that touch none of this
// global data use plain TEST.
class SampleMarketTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyAllMarketTables();
        EmptyFinanceData();
        EmptyExRightsData();
    }
};

// The cases mix weekends with weekdays that fall in holidays: 16 March 2024 is a Saturday, while 9
// and 16 February are Fridays around the Spring Festival and 7 October is a Monday. A calendar
// that knew only weekends would fail on them.
TEST(SampleCalendarTest, WeekendsAndHolidaysAreClosed) {
    const struct {
        int date;
        bool trading;
    } cases[] = {{20240315, true}, {20240316, false}, {20240101, false}, {20240209, false},
                 {20240216, false}, {20240219, true}, {20241007, false}, {20240404, true}};
    for (const auto& c : cases) EXPECT_EQ(SampleCalendar::IsTradingDay(c.date), c.trading) << c.date;
    // 17 March 2024 is a Sunday, so the search steps back two days to Friday the 15th.
    EXPECT_EQ(SampleCalendar::LastTradingDayOnOrBefore(20240317), 20240315);
    // The list counts the end date itself and runs oldest first. Asking for two days ending on 19
    // February therefore gives the 8th and the 19th, with the whole holiday between them skipped.
    EXPECT_EQ(SampleCalendar::TradingDaysEndingAt(20240219, 2), (std::vector<int>{20240208, 20240219}));
}

TEST_F(SampleMarketTest, AFolderWithMarketDataIsLeftAlone) {
    // A single market file is enough to make Generate refuse. The result must then say that
    // nothing was written, count no securities and give a reason, and the existing file must keep
    // its bytes.
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\InitDat\\"));
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\InitDat\\4352.int", "user's"));
    const SampleMarket::Result result = SampleMarket::Generate(SmallSample(), nullptr);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.securities, 0);
    EXPECT_FALSE(result.error.empty());
    // Looks in a different folder from the user's file: refusing has to mean that no part of the
    // sample is written, not just that the one existing file is spared.
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\FenshiDat\\4352.fen"));
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\InitDat\\4352.int"), "user's");
}

TEST_F(SampleMarketTest, TheSameSeedGivesTheSameBytesWhateverTheThreads) {
    int reported = 0;
    // The callback keeps the latest count alone, so the comparison below proves that the final
    // report reached the full number of securities. It is read after Generate has returned.
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(3), [&](int done, int total) {
                    EXPECT_LE(done, total);
                    reported = done;
                }).written);
    const std::map<std::string, std::string> first = SampleBytes();
    EXPECT_EQ(reported, static_cast<int>(SampleModel(SmallSample()).Universe().Securities().size()));
    // Generate refuses a folder that already holds market data, so the first sample has to go
    // before the second can be written. Its bytes are already held in memory.
    RemoveSample();
    const SampleMarket::Result again = SampleMarket::Generate(SmallSample(1), nullptr);
    ASSERT_TRUE(again.written) << again.error;
    // Two empty maps would also be equal, so the comparison counts for something only when the
    // first run produced a fair number of files.
    EXPECT_GT(first.size(), 100u);
    // Compared inside EXPECT_TRUE, so a failure reports just that they differ instead of printing
    // the contents of every file.
    EXPECT_TRUE(first == SampleBytes());
}

TEST_F(SampleMarketTest, TheSampleReadsBackThroughTheProgramsReaders) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        const SampleSecurity& security = universe.Securities()[i];
        // Each security of the model must be found in the loaded tables. The checks below then
        // follow it through its name, its daily bars, its quote row and its reference price, which
        // come from different files and have to agree.
        const CStockInfo* stock = FindStockByCode(&security.code, FALSE);
        ASSERT_NE(stock, nullptr) << security.code.GetCode().str();
        EXPECT_EQ(std::string(stock->NameView()), security.name);
        // The initials index is searched with the first four letters: it
        // finds names without a character of several readings.
        if (stock->InitialsView().size() <= 4) {
            // Compares two truth values: a stock with initials must be found by them, and one with
            // none must not be found by an empty search text.
            EXPECT_EQ(FindStock(stock->GetInitialsText(), 0, kFindByInitials | kFindNoCurrent, FALSE) != nullptr,
                      stock->InitialsView().size() > 0);
        }
        const KLineArray* bars = ReadLocalDayData(security.code);
        ASSERT_NE(bars, nullptr) << security.name;
        // is_sorted asks whether a later element goes before an earlier one, so with <= two equal
        // dates count as out of order. The check thus demands strictly rising dates, with no day
        // listed twice.
        EXPECT_TRUE(std::is_sorted(bars->begin(), bars->end(),
                                   [](const KLineRecord& a, const KLineRecord& b) { return a.time <= b.time; }));
        EXPECT_EQ(bars->back().time, kLastDate);
        QuoteRow row;
        ASSERT_EQ(ReadQuoteRow(security.code, row), QuoteRead::kRead) << security.name;
        // The fourth body value of the quote row is the last price, which must equal the close of
        // the final daily bar.
        EXPECT_EQ(row.body[3], bars->back().close) << security.name;
        std::vector<ExRightsRecord*> records;
        GetExRights(&security.code, records);
        const bool exToday = std::any_of(records.begin(), records.end(), [](const ExRightsRecord* record) {
            return record->date == kLastDate;
        });
        // Normally the reference price is the close of the bar before the last. On an ex-rights
        // day it is adjusted and would differ, and a security with a single bar has no earlier
        // close, so both cases are left out.
        if (bars->size() > 1 && !exToday) {
            EXPECT_EQ(stock->referencePrice, (*bars)[bars->size() - 2].close) << security.name;
        }
    }
    const StockCode shenzhen = FindIndexStock(27)->code;
    StockDataArea area;
    {
        // The market tables are locked just for the read, and the block ends the lock before the
        // long checks on the area begin.
        const MarketTableLock lock = LockMarketTables();
        ASSERT_TRUE(ReadStockDataArea(shenzhen, area));
    }
    // The day has 240 trading minutes and one point for the open, so the items run from 0 to 240
    // and the last one starts at 240 times the item size.
    EXPECT_EQ(area.ItemCount(), 241);
    std::int32_t lastValue = 0;
    std::memcpy(&lastValue, area.Items() + 240 * kMinuteItemSize, sizeof lastValue);
    EXPECT_EQ(lastValue, ReadLocalDayData(shenzhen)->back().close) << "the index's last minute is its close";
    // Its minutes carry the buy and sell force, which split the volume,
    // and the advance-decline line, a running sum of rising less falling.
    const auto field = [&area](int minute, int at) {
        // Fields are copied out with memcpy because the items are raw bytes: reading through a
        // cast pointer would assume an alignment and an object type that a byte buffer does not
        // have.
        std::int32_t value = 0;
        std::memcpy(&value, area.Items() + minute * kMinuteItemSize + at, sizeof value);
        return value;
    };
    // The member counts are 16-bit fields and are widened on return, so sums and differences of
    // two counts are worked in 32 bits.
    const auto counts = [&area](int minute, int at) {
        std::int16_t value = 0;
        std::memcpy(&value, area.Items() + minute * kMinuteItemSize + at, sizeof value);
        return static_cast<std::int32_t>(value);
    };
    std::int32_t advanceDecline = 0;
    for (int minute = 0; minute < 241; ++minute) {
        const std::int32_t members = counts(minute, 26) + counts(minute, 28);
        // Buy force at 12 and sell force at 16 must add up to the minute's volume at 4 with no
        // unit lost in the split. When no member rises or falls there is nothing to split by, and
        // both are expected to be 0.
        EXPECT_EQ(field(minute, 12) + field(minute, 16), members > 0 ? field(minute, 4) : 0) << minute;
        // The division truncates toward zero in each minute, before the sum. With 37 rising and 12
        // falling, 25 / 10 adds 2; with the two swapped it takes off 2; a difference of 9 adds
        // nothing. Dividing the total at the end instead would give other values.
        advanceDecline += (counts(minute, 26) - counts(minute, 28)) / 10;
        EXPECT_EQ(field(minute, 32), advanceDecline) << minute;
    }
    // The home page's upper table ranks the block indexes' sub-market.
    RequestHeader header;
    header.type = kPacketSortedReport;
    PacketWriter request(header);
    SortedReportRequest blockIndexes{};
    blockIndexes.selector = 0x120E;
    request.Put(blockIndexes);
    // The selection below names offsets up to the block name, so the request is lengthened to four
    // bytes past that field's start. A shorter packet would end before a field that the selection
    // points to.
    request.PadTo(sortedreportlayout::kBlockNameAt + sizeof(std::uint32_t));
    const std::string ranking = request.Take();
    std::vector<QuoteRow> rows;
    {
        const MarketTableLock lock = LockMarketTables();
        const RowSelection selection{sortedreportlayout::kSelectorAt, sortedreportlayout::kListedAt,
                                     sortedreportlayout::kCodesAt, sortedreportlayout::kBlockNameAt};
        ASSERT_TRUE(CollectQuoteRows(PacketReader(ranking.data(), static_cast<int>(ranking.size())), selection, 0, rows));
    }
    // The expected count comes from the model, not from the tables that answered the request. It
    // must also be above zero, or an empty answer would pass.
    const auto blockIndexCount = std::count_if(universe.Securities().begin(), universe.Securities().end(),
                                               [](const SampleSecurity& s) { return s.code.marketType == 0x120E; });
    EXPECT_EQ(static_cast<std::ptrdiff_t>(rows.size()), blockIndexCount);
    EXPECT_GT(blockIndexCount, 0);
    // The Hong Kong static records: a stock lists the stocks of its
    // industry, then its calls and puts; a warrant its stock, the stock's
    // calls and puts, and its strike price.
    DestroyHkStaticTable();
    int related = 0;
    int warrants = 0;
    for (const SampleSecurity& security : universe.Securities()) {
        if (security.kind != SampleSecurity::Kind::kHongKong) continue;
        std::size_t size = 0;
        const BYTE* record = FindHkStaticRecord(&security.code, &size);
        ASSERT_NE(record, nullptr) << security.name;
        // Three 16-bit counts at offset 144 say how many 8-byte codes follow from offset 152, and
        // in which groups. With counts 3, 2 and 1 the record takes 152 + 48 = 200 bytes; places 0
        // to 2 are the first group, 3 and 4 are calls and 5 is a put.
        std::int16_t counts[3] = {};
        std::memcpy(counts, record + 144, sizeof counts);
        ASSERT_EQ(size, 152u + 8u * static_cast<std::size_t>(counts[0] + counts[1] + counts[2]));
        const auto codeAt = [record](int place) {
            StockCode code;
            std::memcpy(&code, record + 152 + 8 * place, sizeof code);
            return code;
        };
        // A warrant's first code is its underlying stock, while a stock is its own reference. From
        // here on, both kinds are checked against the same stock.
        const bool warrant = security.code.marketType == 0x2103;
        const StockCode stock = warrant ? codeAt(0) : security.code;
        // Starts after the first group, so just the calls and puts are visited. Each must exist in
        // the universe and belong to the same stock, and its place decides whether it has to be a
        // call or a put.
        for (int place = counts[0]; place < counts[0] + counts[1] + counts[2]; ++place) {
            const int found = FindSampleSecurity(universe, codeAt(place));
            ASSERT_GE(found, 0) << security.name;
            const SampleSecurity& listed = universe.Securities()[static_cast<std::size_t>(found)];
            EXPECT_EQ(listed.underlying, stock) << security.name;
            EXPECT_EQ(listed.put, place >= counts[0] + counts[1]) << security.name;
        }
        // The strike is a double at offset 128. It must be positive for a warrant and exactly 0
        // for a stock, which has none.
        double strike = 0;
        std::memcpy(&strike, record + 128, sizeof strike);
        if (warrant) {
            ++warrants;
            EXPECT_EQ(counts[0], 1) << security.name;
            EXPECT_EQ(stock, security.underlying) << security.name;
            EXPECT_GT(strike, 0) << security.name;
            EXPECT_GT(counts[1] + counts[2], 0) << security.name << ": among its stock's warrants";
        } else {
            EXPECT_EQ(strike, 0) << security.name;
            // Summed over the plain stocks rather than checked one by one, since a stock alone in
            // its industry has no others to list. The total below shows that some stocks do.
            related += counts[0];
        }
    }
    EXPECT_GT(related, 0);
    EXPECT_GT(warrants, 0);
    DestroyHkStaticTable();
}

// The shares are named as a server names them, with every reading the
// shipped pinyin table gives: a bank's 行 by hang, then by xing.
TEST_F(SampleMarketTest, NamesGetTheInitialsOfEveryReading) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    int banks = 0;
    for (const SampleSecurity& security : model.Universe().Securities()) {
        if (security.kind != SampleSecurity::Kind::kShare || !security.name.ends_with("银行")) continue;
        const CStockInfo* stock = FindStockByCode(&security.code, FALSE);
        ASSERT_NE(stock, nullptr);
        // Initials are stored in groups of four letters, one group for each combination of
        // readings. In a name of four characters ending in 银行 the last letter of the first group
        // is at index 3 and that of the second at index 7, so 行 shows there as H and then as X.
        EXPECT_EQ(stock->initials[3], 'H') << security.name;
        EXPECT_EQ(stock->initials[7], 'X') << security.name;
        ++banks;
    }
    // The checks sit behind a filter on the name, so the test needs at least one bank in the
    // sample to prove anything.
    EXPECT_GT(banks, 0);
}

TEST_F(SampleMarketTest, BarsKeepTheirLimitsAndExRightsRecordsMatchTheGaps) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    int gaps = 0;
    for (const SampleSecurity& security : universe.Securities()) {
        const int limit = LimitPercent(universe, security);
        // A security without a daily limit offers nothing to compare, and its ex-rights gaps are
        // not counted either.
        if (limit == 0) continue;
        const double unit = universe.BoardOf(security).priceUnit;
        // A contract may trade in steps of its own.
        const double step = security.tick > 0 ? security.tick : universe.BoardOf(security).tick;
        std::vector<ExRightsRecord*> records;
        GetExRights(&security.code, records);
        // Held as a copy, so the bars no longer depend on the pointer that the reader returned.
        const KLineArray bars = *ReadLocalDayData(security.code);
        // Starts at the second bar because each check needs the bar before it for the reference.
        for (std::size_t k = 1; k < bars.size(); ++k) {
            const double reference = ReferenceOf(bars[k - 1], bars[k], records, unit, step);
            // One step of slack on each side covers the rounding of limit prices. With a reference
            // of 1000, a limit of 10 percent and a step of 1, a high up to 1101 and a low down to
            // 899 are accepted.
            EXPECT_LE(bars[k].high, reference * (100 + limit) / 100 + step) << security.name << " " << bars[k].time;
            EXPECT_GE(bars[k].low, reference * (100 - limit) / 100 - step) << security.name << " " << bars[k].time;
            for (const ExRightsRecord* record : records) {
                if (record->date != bars[k].time || record->bonusRatio <= 0) continue;
                // Measured against the raw previous close, not the adjusted reference. With a
                // limit of 10 percent and a close of 1000, a bonus issue must open below 900, a
                // fall that no ordinary day could show. This proves that the price really moves to
                // the new basis, which the checks above alone would not.
                EXPECT_LT(bars[k].open, bars[k - 1].close * (100 - limit) / 100) << security.name << " gaps down";
                ++gaps;
            }
        }
    }
    EXPECT_GT(gaps, 0) << "some bonus issue falls in the sample";
}

// Rebuilds the daily change of one index from its members. If 1000 shares go from 10 to 11 and
// 2000 stay at 5, the value goes from 20000 to 21000 and the index must rise by the factor 1.05.
// Working with the ratio of two days avoids the need to know the index's base.
TEST_F(SampleMarketTest, IndexesMoveAsTheirConstituentsMarketValue) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    const SampleIndex& index = universe.Indexes()[1];  // the Shanghai A shares'
    const KLineArray indexBars = *ReadLocalDayData(universe.Securities()[index.security].code);
    std::vector<KLineArray> members;
    std::vector<std::vector<ExRightsRecord*>> records;
    std::vector<double> shares;
    // Members, records and shares are filled in step, so the same position in each of the three
    // vectors belongs to the same company.
    for (int member : index.members) {
        const StockCode& code = universe.Securities()[member].code;
        members.push_back(*ReadLocalDayData(code));
        records.emplace_back();
        GetExRights(&code, records.back());
        // The factor of 10000 is common to every member and cancels in the ratio. What matters is
        // how the members' share counts relate to each other.
        shares.push_back(GetQuoteFieldValue(FindFinanceRecord(&code)->values, kFieldCirculatingAShares) * 10000);
    }
    // Finds a bar by date, since a member need not have one for each day of the index and the
    // positions may differ. The pointer leads into the vector passed in, and null means that there
    // is no bar on that day.
    const auto barOn = [](const KLineArray& bars, int date) -> const KLineRecord* {
        const auto found = std::find_if(bars.begin(), bars.end(), [date](const KLineRecord& bar) { return bar.time == date; });
        return found != bars.end() ? &*found : nullptr;
    };
    int checked = 0;
    for (std::size_t k = 1; k < indexBars.size(); ++k) {
        const int date = indexBars[k].time;
        double now = 0;
        double before = 0;
        bool whole = true;
        for (std::size_t m = 0; m < members.size() && whole; ++m) {
            const KLineRecord* today = barOn(members[m], date);
            const KLineRecord* yesterday = barOn(members[m], indexBars[k - 1].time);
            // Shares on the day: those of today less the bonus issues after it.
            double held = shares[m];
            for (const ExRightsRecord* record : records[m]) {
                // Across an ex-rights date the two closes are on different bases and cannot be set
                // against each other, so a day on which a member has a record is left out
                // altogether.
                if (record->date == date) whole = false;
                // The finance record gives today's shares, so later bonus issues are undone for
                // earlier days. With 1500 shares now and a ratio of 0.5 issued after the date,
                // 1500 / 1.5 = 1000 were held then.
                if (record->date > date) held /= 1 + record->bonusRatio;
            }
            whole = whole && today != nullptr && yesterday != nullptr;
            if (!whole) break;
            now += held * today->close;
            before += held * yesterday->close;
        }
        if (!whole) continue;
        // The tolerance allows for the closes being rounded to whole stored units, which keeps the
        // two ratios from matching exactly.
        EXPECT_NEAR(static_cast<double>(indexBars[k].close) / indexBars[k - 1].close, now / before, 2e-6) << date;
        ++checked;
    }
    // Days with a missing bar or an ex-rights record are skipped, so this makes sure that the
    // skipping has not emptied the test.
    EXPECT_GT(checked, 100);
}

TEST_F(SampleMarketTest, TradesTrendDaysBlocksAndInformationAreWritten) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    const auto firstShare = std::find_if(universe.Securities().begin(), universe.Securities().end(),
                                         [](const SampleSecurity& s) { return s.kind == SampleSecurity::Kind::kShare; });
    const StockCode& share = firstShare->code;
    // Each row gives a record type, the number of days its file must hold and the records expected
    // on the last day. A record count of 0 means that the size of the day is not checked.
    for (const auto& [type, days, records] : {std::tuple{0x0304, 5, 241}, std::tuple{0x0305, 1, 0}}) {
        HisDataBaseFile file;
        ASSERT_TRUE(OpenStockHistory(file, share, static_cast<WORD>(type)));
        std::vector<BYTE> bytes;
        EXPECT_TRUE(file.ReadDay(&bytes, nullptr, kLastDate, -1, 0, kLastDate)) << type;
        EXPECT_EQ(file.Header().count, days) << type;
        if (records > 0) {
            EXPECT_EQ(bytes.size(), static_cast<std::size_t>(records) * file.Header().recordSize);
        }
    }
    // An index's minute records of the last day: its value, the day's
    // volume and amount so far, its rising and falling members.
    const StockCode& composite = universe.Securities()[universe.Indexes()[0].security].code;
    HisDataBaseFile indexFile;
    ASSERT_TRUE(OpenStockHistory(indexFile, composite, kPacketTick16Records));
    std::vector<BYTE> minutes;
    ASSERT_TRUE(indexFile.ReadDay(&minutes, nullptr, kLastDate, -1, 0, kLastDate));
    // 241 minute records of 16 bytes each. In the last one the amount is a float 8 bytes before
    // the end, followed by two 16-bit counts in the final 4 bytes.
    ASSERT_EQ(minutes.size(), 241u * 16);
    float amount = 0;
    std::memcpy(&amount, minutes.data() + minutes.size() - 8, sizeof amount);
    EXPECT_GT(amount, 0.0F) << "the day's amount";
    std::uint16_t members[2] = {};
    std::memcpy(members, minutes.data() + minutes.size() - 4, sizeof members);
    EXPECT_GT(members[0] + members[1], 0) << "rising and falling members";
    EXPECT_EQ(ReadBlockCodes(kSelfBlockName)->size(), universe.SelfSelected().size());
    for (const SampleBlock& block : universe.Blocks()) {
        EXPECT_EQ(ReadBlockCodes(block.name.c_str())->size(), block.members.size()) << block.name;
        // A negative index marks a block that has no block index of its own, so there is no second
        // name to look it up by.
        if (block.index < 0) continue;
        const SampleSecurity& index = universe.Securities()[universe.Indexes()[block.index].security];
        // The members are also found under the first eight bytes of the index's name, which hold
        // at most four double-byte characters. They must not be found under its code.
        EXPECT_EQ(ReadBlockCodes(index.name.substr(0, 8).c_str())->size(), block.members.size())
            << "the block index's members";
        EXPECT_FALSE(ReadBlockCodes(index.code.GetCode()).has_value()) << "no block named by a code";
    }
    // The F10 page's index and content, found as the page finds them.
    CString indexPath;
    CString folder;
    ASSERT_TRUE(GetInfoIndexPath(&share, "%sF10资讯路径", &indexPath, &folder, CString(), CString(), "infopath.ini", nullptr));
    const std::optional<std::string> index = plat::ReadFileContents((folder + InfoFileName(indexPath)).str());
    ASSERT_TRUE(index.has_value());
    int count = 0;
    // The records are located within the bytes of the index, so that string has to stay alive and
    // unchanged for as long as they are used.
    const InfoIndexRecord* records = LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(index->data()),
                                                            static_cast<int>(index->size()), &count);
    ASSERT_EQ(count, 4);
    CString contentPath;
    ASSERT_TRUE(GetInfoContentPath(&share, &records[0], "%sF10资讯路径", &contentPath, nullptr, CString(), CString(),
                                   "infopath.ini", nullptr));
    const std::optional<std::string> content = plat::ReadFileContents((folder + InfoFileName(contentPath)).str());
    ASSERT_TRUE(content.has_value());
    // The last item must end exactly where the content file ends. Bytes left over, or an item
    // reaching past the end, would mean that the index and the content were written from different
    // lengths.
    EXPECT_EQ(records[3].ContentStart() + records[3].ContentLength(), content->size());
    EXPECT_NE(content->find(firstShare->name), std::string::npos);
    EXPECT_NE(content->find("2023-12-31"), std::string::npos) << "the finance summary lists the reports";

    // The main indexes' pages, under the exchange codes the page asks by.
    int filedIndexes = 0;
    for (const SampleSecurity& security : universe.Securities()) {
        StockCode filed;
        // Indexes that MapIndexCode does not map have no page to look for. For the others the
        // mapped code is used to build the path, not the sample's own code.
        if (security.kind != SampleSecurity::Kind::kIndex || !MapIndexCode(&security.code, &filed)) continue;
        ASSERT_TRUE(GetInfoIndexPath(&filed, "%sF10资讯路径", &indexPath, &folder, CString(), CString(), "infopath.ini",
                                     nullptr));
        const std::optional<std::string> page = plat::ReadFileContents((folder + InfoFileName(indexPath)).str());
        ASSERT_TRUE(page.has_value()) << security.name;
        LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(page->data()), static_cast<int>(page->size()), &count);
        EXPECT_EQ(count, 1) << security.name;
        ++filedIndexes;
    }
    // An exact count, because the loop passes over unmapped indexes without a word: a mapping that
    // stopped working would otherwise check nothing and still succeed.
    EXPECT_EQ(filedIndexes, 2);
}

// The information tree lists the sample's news, notices, commentary and
// research reports; the local information search finds them by a
// company's name, and each kind's index lists its last days' items, the
// latest first, whose text is in its content file.
TEST_F(SampleMarketTest, InformationItemsAreListedInTheTreeAndFoundByTheSearch) {
    // StartAsTheProgram is not needed here, since the tree, the index and content files and the
    // search are read from disk without the market tables.
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    const SampleModel model(SmallSample());
    const CString tree = GetAppPath(kPathSetting) + "InfoTree.ini";
    std::vector<CString> kinds;
    IniReadSectionKeys(SampleNews::kSection, kinds, tree);
    ASSERT_EQ(kinds.size(), SampleNews::Kinds().size());
    std::string firstTitle;
    for (const CString& kind : kinds) {
        CString indexPath;
        CString folder;
        ASSERT_TRUE(GetInfoIndexPath(nullptr, "%s特色资讯路径", &indexPath, &folder, SampleNews::kSection, kind,
                                     "InfoTree.ini", nullptr));
        const std::optional<std::string> index = plat::ReadFileContents((folder + InfoFileName(indexPath)).str());
        ASSERT_TRUE(index.has_value()) << kind.GetString();
        int count = 0;
        const InfoIndexRecord* records = LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(index->data()),
                                                                static_cast<int>(index->size()), &count);
        // The count is exact: each kind lists a fixed number of items for each of a fixed number
        // of days, whatever the kind.
        ASSERT_EQ(count, SampleNews::kDays * SampleNews::kItemsPerDay) << kind.GetString();
        EXPECT_EQ(records[0].Date(), kLastDate);
        EXPECT_GE(records[0].Date(), records[count - 1].Date());
        CString contentPath;
        ASSERT_TRUE(GetInfoContentPath(nullptr, &records[0], "%s特色资讯路径", &contentPath, nullptr, SampleNews::kSection,
                                       kind, "InfoTree.ini", nullptr));
        const std::optional<std::string> content = plat::ReadFileContents((folder + InfoFileName(contentPath)).str());
        ASSERT_TRUE(content.has_value());
        // Checked before the substr below, which would throw if the item started beyond the end of
        // the content and would quietly shorten an item that ran past it.
        ASSERT_LE(records[0].ContentStart() + records[0].ContentLength(), content->size());
        const std::string text = content->substr(records[0].ContentStart(), records[0].ContentLength());
        EXPECT_NE(text.find(records[0].Title().GetString()), std::string::npos) << "the item's text under its title";
        // Keeps the newest company news title for the search at the end of the test, since a
        // company's name is cut from its beginning.
        if (std::string(kind.GetString()) == SampleNews::Kinds()[SampleNews::kCompanyNews]) firstTitle = records[0].Title().GetString();
        // Research reports alone carry attachments. The other kinds are checked for having none
        // and then leave the loop's body, so what follows applies to a single kind.
        if (std::string(kind.GetString()) != SampleNews::Kinds()[SampleNews::kResearchReports]) {
            EXPECT_EQ(records[0].GetAttachCount(), 0) << kind.GetString();
            continue;
        }
        // A research report links to its attachment, which is filed under
        // its stamp beside the content and named after the text.
        ASSERT_EQ(records[0].GetAttachCount(), 1);
        EXPECT_EQ(records[0].Author(), "研究员");
        EXPECT_NE(text.find("<a href=\"KXINFOATTATCH&0\">研究报告摘要.txt</a>"), std::string::npos) << text;
        // The attachment's name also stands in a block at the end of the text, starting 82 bytes
        // before its end. It takes 16 bytes: six double-byte characters and the four of .txt.
        EXPECT_EQ(text.substr(text.size() - 82, 16), std::string("研究报告摘要.txt"));
        // The stamp, written as a decimal number, is the attachment's file name in the same folder
        // as the content.
        const auto stamp = records[0].Get<DWORD>(InfoIndexRecord::kAttachStampsOffset);
        const std::optional<std::string> attachment = plat::ReadFileContents((folder + std::to_string(stamp).c_str()).str());
        ASSERT_TRUE(attachment.has_value()) << stamp;
        EXPECT_NE(attachment->find(records[0].Title().GetString()), std::string::npos);
    }
    // A company's name, as a user would search for it.
    const std::string company = firstTitle.substr(0, 4);
    InfoSearchTarget target;
    target.keywords = {company.c_str()};
    target.resultFile = GetInfoSearchFolder() + "样本.fav";
    InfoFolderSearch search(target);
    search.SearchPathFiles();
    EXPECT_GT(search.HitCount(), 0) << company;
}

// The tree's exchange items, which 15 on a share's page looks up, list a
// bulletin for each share of their own exchange and of no other.
TEST_F(SampleMarketTest, EachExchangesItemListsABulletinForEachOfItsShares) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    const SampleModel model(SmallSample());
    // The exchange names and their market codes are two lists in the same order, so one index
    // serves both. Changing the order of one alone would pair each name with the other's shares.
    for (std::size_t exchange = 0; exchange < SampleNews::Exchanges().size(); ++exchange) {
        const CString key = SampleNews::Exchanges()[exchange].c_str();
        std::set<std::string> shares;
        for (const SampleSecurity& share : model.Universe().Securities()) {
            // The high byte of the market type tells the exchange and the low byte the board, so
            // the mask gathers the shares of all boards: 0x1201 and 0x120E both become 0x1200.
            if (share.kind == SampleSecurity::Kind::kShare &&
                (share.code.marketType & 0xFF00) == SampleNews::kExchangeMarkets[exchange]) {
                shares.insert(std::string(share.code.CodeView()));
            }
        }
        ASSERT_FALSE(shares.empty());
        CString indexPath;
        CString folder;
        ASSERT_TRUE(GetInfoIndexPath(nullptr, "%s特色资讯路径", &indexPath, &folder, SampleNews::kExchangeSection, key,
                                     "InfoTree.ini", nullptr));
        const std::optional<std::string> index = plat::ReadFileContents((folder + InfoFileName(indexPath)).str());
        ASSERT_TRUE(index.has_value()) << key.GetString();
        int count = 0;
        const InfoIndexRecord* records = LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(index->data()),
                                                                static_cast<int>(index->size()), &count);
        ASSERT_NE(records, nullptr) << key.GetString();
        std::set<std::string> listed;
        for (int i = 0; i < count; ++i) {
            const std::string title = records[i].Title().GetString();
            const std::size_t open = title.find('(');
            ASSERT_NE(open, std::string::npos) << title;
            // The code stands between the first parentheses of the title. In AB(123456) they are
            // at 2 and 9, so 9 - 2 - 1 = 6 characters are taken from position 3.
            listed.insert(title.substr(open + 1, title.find(')', open) - open - 1));
            if (i > 0) {
                EXPECT_GE(records[i - 1].Date(), records[i].Date()) << "the latest first";
            }
        }
        // The set drops repeated codes, so the count is compared as well. Together they show that
        // each share has exactly one bulletin and that no share of another exchange is listed.
        EXPECT_EQ(count, static_cast<int>(shares.size())) << key.GetString();
        EXPECT_EQ(listed, shares) << key.GetString();
        CString contentPath;
        ASSERT_TRUE(GetInfoContentPath(nullptr, &records[0], "%s特色资讯路径", &contentPath, nullptr,
                                       SampleNews::kExchangeSection, key, "InfoTree.ini", nullptr));
        const std::optional<std::string> content = plat::ReadFileContents((folder + InfoFileName(contentPath)).str());
        ASSERT_TRUE(content.has_value());
        ASSERT_LE(records[0].ContentStart() + records[0].ContentLength(), content->size());
        EXPECT_NE(content->substr(records[0].ContentStart(), records[0].ContentLength()).find(records[0].Title().GetString()),
                  std::string::npos);
    }
}

// The futures calculator lists a kind per commodity the sample trades,
// each with the six terms it reads.
TEST_F(SampleMarketTest, TheFuturesCalculatorHasAKindPerCommodityTraded) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    const SampleModel model(SmallSample());
    const CString file = GetAppPath(kPathSetting) + "FuturesCalc.ini";
    std::vector<CString> kinds;
    IniReadSectionKeys("futures", kinds, file);
    ASSERT_FALSE(kinds.empty());
    for (const CString& kind : kinds) {
        // A contract's name begins with its commodity's name, which is the key in the file. A kind
        // that no contract matches would offer a commodity that the sample does not trade.
        const auto contract = std::find_if(model.Universe().Securities().begin(), model.Universe().Securities().end(),
                                           [&kind](const SampleSecurity& security) {
                                               return security.kind == SampleSecurity::Kind::kFutures &&
                                                      security.name.starts_with(kind.GetString());
                                           });
        EXPECT_NE(contract, model.Universe().Securities().end()) << kind.GetString() << " has contracts";
        const std::string terms = IniGetString("futures", kind, "", file).GetString();
        // Six terms are parted by five semicolons.
        EXPECT_EQ(std::count(terms.begin(), terms.end(), ';'), 5) << terms;
        // atof reads the leading number and stops at the first semicolon, so this looks at the
        // first term alone. Text that is no number gives 0 and fails.
        EXPECT_GT(std::atof(terms.c_str()), 0) << "a margin";
    }
}

// Each share's finance file holds its quarterly reports up to the sample's
// last date, as the finance graphics page reads them: in the finance
// record's units, the year's profits summed from its start, the last
// year's figures those of the share's finance record.
TEST_F(SampleMarketTest, SharesHaveQuarterlyFinanceReportsThatEndWithTheirFinanceRecord) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    constexpr std::size_t kRecordSize = sizeof(FinanceReportRecord);
    // Item numbers count from 1, so item 3 lies 8 bytes into the values of its report. The finance
    // record is indexed with the number itself, which is why item 3 is compared with values[3]
    // further down.
    const auto item = [](const std::string& bytes, std::size_t report, int number) {
        float value = 0;
        std::memcpy(&value, bytes.data() + report * kRecordSize + offsetof(FinanceReportRecord, values) +
                                sizeof value * static_cast<std::size_t>(number - 1),
                    sizeof value);
        return static_cast<double>(value);
    };
    int shares = 0;
    for (const SampleSecurity& security : model.Universe().Securities()) {
        if (security.kind != SampleSecurity::Kind::kShare) continue;
        ++shares;
        const std::optional<std::string> bytes = plat::ReadFileContents(
            GetLocalDataFilePath(&security.code, kPacketFinance, kPathModeCodeText, nullptr, 0).str());
        ASSERT_TRUE(bytes.has_value()) << security.name;
        // The file is a plain run of records with no header, so its size must be a whole multiple
        // of the record size.
        ASSERT_EQ(bytes->size() % kRecordSize, 0u);
        const std::size_t count = bytes->size() / kRecordSize;
        // At least four reports are required, because the last check reads the one three places
        // before the last, and the unsigned subtraction would wrap round with fewer.
        ASSERT_GE(count, 4u);
        std::int32_t previous = 0;
        for (std::size_t r = 0; r < count; ++r) {
            std::int32_t date = 0;
            std::memcpy(&date, bytes->data() + r * kRecordSize, sizeof date);
            EXPECT_GT(date, previous);
            // The remainder by 10000 is month and day, so 20231231 gives 1231. Just the four
            // quarter ends are accepted, and the check before it demands rising dates without
            // repeats.
            EXPECT_TRUE(date % 10000 == 331 || date % 10000 == 630 || date % 10000 == 930 || date % 10000 == 1231) << date;
            previous = date;
        }
        // The sample ends on 15 March 2024, before the quarter that ends on 31 March, so the
        // year-end report is the newest.
        EXPECT_EQ(previous, 20231231) << "the last quarter before the sample's last date";
        const FinanceRecord* record = FindFinanceRecord(&security.code);
        ASSERT_NE(record, nullptr);
        const std::size_t last = count - 1;
        EXPECT_FLOAT_EQ(static_cast<float>(item(*bytes, last, 3)), record->values[3]) << "total shares";
        EXPECT_FLOAT_EQ(static_cast<float>(item(*bytes, last, 12)), record->values[12]) << "total assets";
        EXPECT_FLOAT_EQ(static_cast<float>(item(*bytes, last, 35)), record->values[35]) << "earnings per share";
        EXPECT_GT(record->values[38], 0.0F) << security.name << ": the equity ratio of all its listed shares";
        EXPECT_LT(record->values[38], 100.0F) << security.name << ": the equity ratio of all its listed shares";
        // Three reports before the year-end one is the first quarter's. As profits are summed from
        // the start of the year, a quarter must be smaller than the whole; absolute values let the
        // same hold for a company that makes losses.
        EXPECT_LT(std::abs(item(*bytes, last - 3, 32)), std::abs(item(*bytes, last, 32))) << "profits summed over the year";
    }
    EXPECT_GT(shares, 0);
}

// Each trade of a share's last day has its order book, at the trade's own
// best prices; each market's trades of 400 lots or more are listed in
// time order.
TEST_F(SampleMarketTest, TheLastDayKeepsAnOrderBookPerTradeTheDaysBeforeOneEveryFewMinutesAndTheLargeTrades) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    const auto firstShare = std::find_if(universe.Securities().begin(), universe.Securities().end(),
                                         [](const SampleSecurity& s) { return s.kind == SampleSecurity::Kind::kShare; });
    const StockCode& share = firstShare->code;
    std::vector<BYTE> ticks;
    std::vector<BYTE> books;
    HisDataBaseFile tickFile;
    HisDataBaseFile bookFile;
    ASSERT_TRUE(OpenStockHistory(tickFile, share, kPacketQuoteTicks));
    ASSERT_TRUE(tickFile.ReadDay(&ticks, nullptr, kLastDate, -1, 0, kLastDate));
    ASSERT_TRUE(OpenStockHistory(bookFile, share, kPacketBsoRecords));
    ASSERT_TRUE(bookFile.ReadDay(&books, nullptr, kLastDate, -1, 0, kLastDate));
    ASSERT_GT(ticks.size(), 0u);
    // Books take 96 bytes and ticks 24. Equal counts let the loop below pair them by position.
    ASSERT_EQ(books.size() / 96, ticks.size() / 24) << "a book per trade";
    const auto at = [](const std::vector<BYTE>& bytes, std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    };
    const std::int32_t reference = FindStockByCode(&share, FALSE)->referencePrice;
    for (std::size_t k = 0; k < ticks.size() / 24; ++k) {
        const std::size_t tick = k * 24;
        const std::size_t book = k * 96;
        // The minute is a 16-bit field in the book but a 32-bit one in the tick, so the value read
        // from the book is cut to 16 bits before comparing.
        EXPECT_EQ(static_cast<std::int16_t>(at(books, book)), at(ticks, tick)) << "minute " << k;
        EXPECT_EQ(at(books, book + 8), at(ticks, tick + 4)) << "price " << k;
        // The reference price does not change during the day, so each book repeats the one in the
        // market table.
        EXPECT_EQ(at(books, book + 12), reference);
        EXPECT_EQ(at(books, book + 16), at(ticks, tick + 12)) << "best bid " << k;
        EXPECT_EQ(at(books, book + 56), at(ticks, tick + 16)) << "best ask " << k;
    }

    // The days before keep a book every few minutes: what "前一日" of the
    // order-book history asks for, ending on the day's close.
    const KLineArray* bars = ReadLocalDayData(share);
    ASSERT_NE(bars, nullptr);
    ASSERT_GT(bars->size(), static_cast<std::size_t>(SampleHistory::kBookDays));
    // Visits the kBookDays bars before the last one. If it were 5 and there were 100 bars, d would
    // run from 94 to 98, leaving out bar 99, the last day, which was checked above.
    for (std::size_t d = bars->size() - 1 - SampleHistory::kBookDays; d + 1 < bars->size(); ++d) {
        const KLineRecord& bar = (*bars)[d];
        std::vector<BYTE> day;
        ASSERT_TRUE(bookFile.ReadDay(&day, nullptr, bar.time, -1, 0, kLastDate)) << bar.time;
        const std::size_t count = day.size() / 96;
        // One book at the open and one after each interval: an interval of 5 minutes would give
        // 240 / 5 + 1 = 49.
        ASSERT_EQ(count, static_cast<std::size_t>(240 / SampleHistory::kBookMinutes + 1)) << bar.time;
        EXPECT_EQ(at(day, 8), bar.open) << "the first book is the open's, on " << bar.time;
        EXPECT_EQ(at(day, (count - 1) * 96 + 8), bar.close) << "the last is the close's, on " << bar.time;
        EXPECT_EQ(at(day, 12), (*bars)[d - 1].close) << "the previous close, on " << bar.time;
        for (std::size_t k = 1; k < count; ++k) {
            EXPECT_GT(at(day, k * 96), at(day, (k - 1) * 96)) << "later minutes, on " << bar.time;
            EXPECT_GE(at(day, k * 96 + 4), at(day, (k - 1) * 96 + 4)) << "the day's volume grows, on " << bar.time;
            const std::int32_t price = at(day, k * 96 + 8);
            const std::int32_t bid = at(day, k * 96 + 16);
            const std::int32_t ask = at(day, k * 96 + 56);
            // A bid or ask of 0 is accepted as a side without orders. Otherwise the bid may not be
            // above the price nor the ask below it.
            EXPECT_TRUE((bid == 0 || bid <= price) && (ask == 0 || ask >= price)) << "the book around the price, on " << bar.time;
        }
    }
    int large = 0;
    for (WORD market : {WORD{0x1100}, WORD{0x1200}}) {
        std::vector<BYTE> trades;
        ReadMassData(trades, market);
        std::int32_t minute = 0;
        // Trades are 24-byte records with the minute at 0, the code at 4 and the lots at 16. The
        // loop also counts them over both markets, so that two empty lists cannot pass.
        for (std::size_t record = 0; record < trades.size(); record += 24, ++large) {
            StockCode code;
            std::memcpy(&code, trades.data() + record + 4, sizeof code);
            // Clearing the low four bits leaves the market that was asked for, whichever board the
            // trade belongs to.
            EXPECT_EQ(code.marketType & 0xFFF0, market);
            EXPECT_FALSE(IsIndexCodeType(code.marketType));
            EXPECT_GE(at(trades, record), minute) << "in time order";
            minute = at(trades, record);
            EXPECT_GE(at(trades, record + 16), 400) << "lots";
        }
    }
    EXPECT_GT(large, 0);
}

// The quote's outer and inner volumes are its tick list's trades told by
// the side nearer each price, half to each midway (the odd unit the ask's),
// as the price table tells them: the panel and the table agree.
TEST_F(SampleMarketTest, TheDaysOuterAndInnerVolumesAreItsTicksToldByTheNearerSide) {
    EXPECT_GT(CheckTradedShares([](const std::string& name, const SampleSeries& series) {
        std::uint32_t outer = 0;
        std::uint32_t inner = 0;
        std::uint32_t before = 0;
        for (const SampleTick& tick : series.ticks) {
            // Ticks carry the day's volume so far, so a trade's own volume is the difference from
            // the tick before. The first is measured from 0.
            const std::uint32_t volume = tick.totalVolume - before;
            before = tick.totalVolume;
            const auto toAsk = std::llabs(static_cast<long long>(tick.price) - tick.ask);
            const auto toBid = std::llabs(static_cast<long long>(tick.price) - tick.bid);
            // With a bid of 100 and an ask of 102, a trade of 101 units at 101 is midway: 50 go to
            // the inner volume and the remaining 51 to the outer. At 100 all of it is inner, at
            // 102 all outer. Taking the outer part as the rest keeps the two adding up to the
            // volume.
            const std::uint32_t in = toBid < toAsk ? volume : toAsk < toBid ? 0 : volume / 2;
            inner += in;
            outer += volume - in;
        }
        EXPECT_EQ(outer, series.quote.outerVolume) << name;
        EXPECT_EQ(inner, series.quote.innerVolume) << name;
    }), 0);
}

// The day's high and low are prices traded: the highest and lowest of its
// tick list (the price table's first and last rows), of its minute line
// and of its one-minute bars, as the panel and the day's bar give them.
TEST_F(SampleMarketTest, TheDaysHighAndLowAreItsHighestAndLowestTradedPrices) {
    EXPECT_GT(CheckTradedShares([](const std::string& name, const SampleSeries& series) {
        const auto traded = std::ranges::minmax(series.ticks, {}, &SampleTick::price);
        const std::vector<SampleQuote>& points = series.trendDays.back().points;
        const auto line = std::ranges::minmax(points, {}, &SampleQuote::last);
        // The minute bars may reach back over earlier days, so just those of the last day are
        // taken from the end. There is one fewer than the points of the trend line, which has an
        // extra point for the open.
        const auto bars = std::span(series.minuteBars).last(points.size() - 1);
        // Four separately kept figures must give the same high: the quote, the daily bar, the
        // minute line and the minute bars. All are held against the tick list, so a price that was
        // never traded cannot appear in any of them. The lows are treated alike.
        for (const std::int32_t high : {series.quote.high, series.dayBars.back().high, line.max.last,
                                        std::ranges::max(bars, {}, &KLineRecord::high).high}) {
            EXPECT_EQ(high, traded.max.price) << name;
        }
        for (const std::int32_t low : {series.quote.low, series.dayBars.back().low, line.min.last,
                                       std::ranges::min(bars, {}, &KLineRecord::low).low}) {
            EXPECT_EQ(low, traded.min.price) << name;
        }
    }), 0);
}

// The companies listed in several markets are written for the linked
// analysis and the A/H comparison, and their A shares' finance records
// count the other markets' shares; the Hong Kong growth and index markets
// hold their instruments.
TEST_F(SampleMarketTest, DualListedCompaniesAreWrittenWithTheirShareCapital) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const SampleUniverse& universe = model.Universe();
    ASSERT_EQ(universe.DualListings().size(), 4u) << "as many as the small sample's Hong Kong stocks";
    // The listings name their shares by place in the universe. A missing B share is -1, which must
    // not be passed here, so the caller tests for it first.
    const auto code = [&](int security) { return universe.Securities()[static_cast<std::size_t>(security)].code; };
    const CString companies = GetSettingsFilePath("UniteAnalyseStock.ini");
    std::string pairs;
    for (std::size_t n = 0; n < universe.DualListings().size(); ++n) {
        const SampleDualListing& listing = universe.DualListings()[n];
        const std::string section = std::to_string(n);
        // A key that is missing reads as an empty string. That is what a company without a B share
        // is expected to give below.
        const auto value = [&](const char* key) {
            char text[32] = {};
            GetPrivateProfileString(section.c_str(), key, "", text, sizeof text, companies);
            return std::string(text);
        };
        EXPECT_EQ(value("A-Type"), std::to_string(code(listing.a).marketType));
        EXPECT_EQ(value("A-Code"), std::string(code(listing.a).CodeView()));
        EXPECT_EQ(value("H-Code"), std::string(code(listing.h).CodeView()));
        EXPECT_EQ(value("B-Code"), listing.b >= 0 ? std::string(code(listing.b).CodeView()) : "") << n;
        const StockCode a = code(listing.a);
        const FinanceRecord* record = FindFinanceRecord(&a);
        ASSERT_NE(record, nullptr);
        const double total = GetQuoteFieldValue(record->values, kFieldTotalShares);
        const double parts = GetQuoteFieldValue(record->values, kFieldBShares) +
                             GetQuoteFieldValue(record->values, kFieldHShares);
        EXPECT_GT(GetQuoteFieldValue(record->values, kFieldHShares), 0);
        // B and H shares together must stay below the total, which leaves room for the A shares.
        EXPECT_LT(parts, total);
        // Collects one line of A code, comma and H code for each company in the order of the
        // listings. The comparison with the file is exact, so order and line ends count as well.
        pairs += std::string(a.CodeView()) + "," + std::string(code(listing.h).CodeView()) + "\r\n";
    }
    EXPECT_EQ(universe.DualListings()[1].b, -1) << "every second company has no B share";
    EXPECT_EQ(plat::ReadFileContents(GetSettingsFilePath("HACompare.txt").str()), pairs);
    for (const WORD market : {WORD{0x2200}, WORD{0x2300}}) {
        const CMarketTable* table = FindMarketTable(market);
        ASSERT_NE(table, nullptr) << market;
        EXPECT_GT(table->GetStockCount(), 0) << market;
    }
    const StockCode hsi = [] {
        StockCode index;
        index.marketType = 0x2300;
        index.SetCode("HSI");
        return index;
    }();
    EXPECT_NE(FindStockByCode(&hsi, FALSE), nullptr);
}

// The sample holds the value texts a server sends: the program shows each
// share under special treatment by its name with the warning mark, and
// every other share by its own name.
TEST_F(SampleMarketTest, SharesUnderSpecialTreatmentHaveAValueTextForTheirName) {
    // A small sample with two such shares.
    SampleOptions options = SmallSample();
    // The count of 2 at the end of the test belongs to this seed, and another may yield a
    // different number of marked shares. The model must be built from these same options and not
    // from a fresh SmallSample.
    options.seed = 2;
    ASSERT_TRUE(SampleMarket::Generate(options, nullptr).written);
    const SampleModel model(options);
    LoadValueTextIndex();
    int marked = 0;
    for (const SampleSecurity& security : model.Universe().Securities()) {
        const WORD market = security.code.marketType;
        LoadMarketValueTexts(market, TRUE);
        const CString text = GetValueText(CString("名称-") + security.code.GetCode(), market);
        // Shares without special treatment must give an empty text, not their own name: the lookup
        // has an entry just for those whose shown name differs.
        EXPECT_EQ(text.str(), security.specialTreatment ? security.name + "(警示)" : std::string()) << security.name;
        marked += security.specialTreatment ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
    LoadValueTextIndex();
}

// Hong Kong minutes and trades carry their own volume, the others the day's
// volume so far: the record's minutes, its last trade, the day's trades and
// the trend day, each against the closing quote's day volume.
TEST_F(SampleMarketTest, HongKongMinutesAndTradesCarryTheirOwnVolume) {
    ASSERT_TRUE(SampleMarket::Generate(SmallSample(), nullptr).written);
    StartAsTheProgram();
    const SampleModel model(SmallSample());
    const auto u32 = [](const BYTE* at) {
        std::uint32_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    // The volumes of count records of a size, by the volume's offset.
    const auto volumes = [&u32](const BYTE* records, int count, std::size_t size, std::size_t at) {
        std::vector<std::uint32_t> values;
        for (int i = 0; i < count; ++i) values.push_back(u32(records + static_cast<std::size_t>(i) * size + at));
        return values;
    };
    // Added up in 64 bits, so a sum that went wrong would show as a larger number and not wrap
    // round to a plausible one.
    const auto sum = [](const std::vector<std::uint32_t>& values) {
        return std::accumulate(values.begin(), values.end(), std::uint64_t{0});
    };
    int hongKong = 0;
    for (const SampleSecurity& security : model.Universe().Securities()) {
        const bool own = security.kind == SampleSecurity::Kind::kHongKong;
        if (!own && security.kind != SampleSecurity::Kind::kShare) continue;
        hongKong += own ? 1 : 0;
        StockDataArea area;
        {
            const MarketTableLock lock = LockMarketTables();
            ASSERT_TRUE(ReadStockDataArea(security.code, area)) << security.name;
        }
        const std::uint32_t dayVolume = u32(area.record + kQuoteBodyOffset + 16);
        const std::uint32_t lastTrade = u32(area.record + kQuoteHeadOffset + 4);
        ASSERT_GT(dayVolume, 0u) << security.name;
        const auto minutes = volumes(area.Items(), area.ItemCount(), kMinuteItemSize, 4);
        const auto ticks = volumes(area.bytes.data(), area.TickCount(), kTickSize, 8);
        ASSERT_FALSE(ticks.empty()) << security.name;
        // Three minutes of 10, 20 and 5 are stored as they are for Hong Kong, so their sum is the
        // day's 35. For the others they are stored as 10, 30 and 35, so the last one is. Mixing up
        // the two forms would give a wrong day volume.
        EXPECT_EQ(own ? sum(minutes) : minutes.back(), dayVolume) << security.name;
        // The last tick follows the same rule: for Hong Kong it equals the last trade's volume in
        // the quote head, otherwise the day's volume.
        EXPECT_EQ(ticks.back(), own ? lastTrade : dayVolume) << security.name;
        EXPECT_EQ(u32(area.bytes.data() + static_cast<std::size_t>(area.TickCount() - 1) * kTickSize + 20),
                  own ? std::uint32_t{'A'} : 0u)
            << security.name << ": an ordinary trade";
        // The volume lies at a different offset in each record type, 8 in a tick and 4 in a trend
        // record. The record size is taken from the file's header.
        for (const auto& [type, volumeAt] : {std::tuple{kPacketQuoteTicks, 8}, std::tuple{kPacketTrendDay, 4}}) {
            HisDataBaseFile file;
            ASSERT_TRUE(OpenStockHistory(file, security.code, type));
            std::vector<BYTE> bytes;
            ASSERT_TRUE(file.ReadDay(&bytes, nullptr, kLastDate, -1, 0, kLastDate)) << type;
            const std::size_t size = file.Header().recordSize;
            const auto day = volumes(bytes.data(), static_cast<int>(bytes.size() / size), size, volumeAt);
            EXPECT_EQ(own ? sum(day) : day.back(), dayVolume) << security.name << " " << type;
        }
    }
    EXPECT_GT(hongKong, 0);
}

// What the buy/sell force answer (0x0303) carries for each minute item.
TEST(SampleRecordsTest, MinutesCarryTheBuySellForceThePushesGive) {
    // One made-up minute serves all kinds, so the differences in the answers come from the kind
    // alone. Its bids add up to 1500 and its asks to 150. For an index the volume of 1000 is split
    // 3 to 1 by its members, giving 750 and 250.
    SampleQuote point;
    point.volume = 1000;
    point.bidVolumes = {100, 200, 300, 400, 500};
    point.askVolumes = {10, 20, 30, 40, 50};
    point.rising = 3;
    point.falling = 1;
    using Kind = SampleSecurity::Kind;
    const struct {
        Kind kind;
        std::int32_t buy;
        std::int32_t sell;
    } cases[] = {
        // The book's five bids and five asks, as the terminal sums a push.
        {Kind::kShare, 1500, 150},
        {Kind::kFund, 1500, 150},
        {Kind::kHongKong, 1500, 150},
        // The minute's volume by rising and falling members.
        {Kind::kIndex, 750, 250},
        {Kind::kFutures, 0, 0},
    };
    for (const auto& c : cases) {
        // The same point is given twice and both minutes are expected to give the same pair, which
        // shows that the forces belong to each minute and are not added up over the day.
        const std::string items = SampleRecords::MinuteItems(c.kind, {point, point});
        ASSERT_EQ(items.size(), 2 * kMinuteItemSize);
        PacketWriter answer;
        PackMinuteValues(kPacketBuySellMinutes, reinterpret_cast<const BYTE*>(items.data()), 2, answer);
        const std::string values = answer.Take();
        // Two minutes with two 32-bit values each make 16 bytes, stored as buy and sell in turn.
        ASSERT_EQ(values.size(), 16u);
        std::int32_t pairs[4] = {};
        std::memcpy(pairs, values.data(), sizeof pairs);
        for (int minute = 0; minute < 2; ++minute) {
            EXPECT_EQ(pairs[2 * minute], c.buy) << static_cast<int>(c.kind) << " minute " << minute;
            EXPECT_EQ(pairs[2 * minute + 1], c.sell) << static_cast<int>(c.kind) << " minute " << minute;
        }
    }
}

TEST_F(SampleMarketTest, ASessionReplaysTheLastDayToItsSeries) {
    const SampleModel model(SmallSample());
    const int last = static_cast<int>(model.Dates().size()) - 1;
    // The session plays the last date and starts its indexes from the closes of the day before,
    // which is why the previous date's index is passed.
    SampleSession session(model, last, SampleSession::IndexCloses(model, last - 1));
    session.AdvanceTo(600);
    const int share = model.Universe().SelfSelected().front();
    ASSERT_NE(session.Security(share), nullptr);
    // At minute 600 of the day some points must still lie ahead. This shows that the session stops
    // at the time asked for and does not play the whole day at once.
    EXPECT_LT(session.Security(share)->NextPoint(), session.Security(share)->Points()) << "trading at 10:00";
    // Going on to midnight passes every market's close, so the figures can be compared with a
    // finished day.
    session.AdvanceTo(24 * 60);
    for (std::size_t i = 0; i < model.Universe().Securities().size(); ++i) {
        const SampleIntraday* day = session.Security(static_cast<int>(i));
        // Securities for which the session holds no trading day are passed over. The rest must end
        // with the same last price, volume and high as a direct run of the history.
        if (day == nullptr) continue;
        const SampleSeries series = model.History().Run(static_cast<int>(i), nullptr);
        EXPECT_EQ(day->Quote().last, series.quote.last) << model.Universe().Securities()[i].name;
        EXPECT_EQ(day->Quote().volume, series.quote.volume) << model.Universe().Securities()[i].name;
        EXPECT_EQ(day->Quote().high, series.dayBars.back().high) << model.Universe().Securities()[i].name;
    }
    // The indexes are worked out again independently of the session: running each security that is
    // not an index with the book feeds it their trading, and the book then yields the index
    // series. Indexes are left out of the loop because they are the result, not a source.
    const std::unique_ptr<SampleIndexBook> book = model.NewIndexBook();
    for (std::size_t i = 0; i < model.Universe().Securities().size(); ++i) {
        if (model.Universe().Securities()[i].kind != SampleSecurity::Kind::kIndex) model.History().Run(static_cast<int>(i), book.get());
    }
    for (std::size_t x = 0; x < model.Universe().Indexes().size(); ++x) {
        // The played day written at the roll shows the close the session showed.
        EXPECT_EQ(session.Index(static_cast<int>(x)).last, book->Series(static_cast<int>(x), model.Dates()).quote.last) << x;
    }
}

}  // namespace
}  // namespace sampletest
