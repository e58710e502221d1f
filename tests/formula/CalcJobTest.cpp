/*
 * Runs the calculation jobs on their real threads: a fixture stores day bars for a few stocks,
 * fills the shared job context and its record, starts a job and compares the messages it sends.
 * They go to a window of the test's own thread, so a sending job waits until the test serves
 * messages in WaitUntil. The context is global, which is why a test has to see the job idle before
 * its fixture goes away. Other tests call code that needs no job thread: the bar date search, the
 * exchange calculation and the block column functions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "formula/AnalysisParams.h"
#include "formula/BarDateSearch.h"
#include "formula/BlockColumnFunctions.h"
#include "formula/ConditionMonitor.h"
#include "formula/ExchangeCalculation.h"
#include "formula/MonitorItem.h"
#include "formula/NowQuoteRecord.h"
#include "formula/CExpressionNode.h"
#include "formula/EvalValue.h"
#include "formula/FormulaOp.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaMarkers.h"
#include "formula/MonitorHitRecord.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"
#include "formula/SelectionHitMap.h"
#include "formula/SelectionScheme.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/SelectionFixtures.h"
#include "tests/formula/FormulaDataWindowStub.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/WaitUntil.h"

namespace {

using testsupport::Condition;

// What the target window received of one "Compile Data" message.
struct Received {
    WPARAM code = 0;
    // Filled only by messages without a record of their own, such as the end message, which brings
    // the flags the job ran with.
    LPARAM flags = 0;
    int selected = 0;
    // Stays -1 when a message has no index, by which the tests recognise the monitor's closing
    // message.
    int index = -1;
    int total = 0;
    std::string stock;
    bool reported = false;
    // The size of the selected-stock list a reported stock carries.
    int listed = 0;
    double value = 0.0;
    int firstId = 0;
    int endId = 0;
    std::vector<std::string> columns;
    // Column numbers and texts of a reported item, every set in order, or
    // a block statistics record's values.
    std::vector<double> numbers;
    std::vector<std::string> texts;
    // A monitor hit.
    std::string condition;
};

// A window of the test's thread that keeps what the jobs send it.
class JobTarget {
public:
    // The window procedure is static and finds its object through Active(), so only one target can
    // be in use at a time.
    JobTarget() {
        // A window class is registered once per process, while each test makes a new target, so
        // the static initialiser does it for the first one only.
        static const bool registered = [] {
            WNDCLASS windowClass;
            windowClass.lpfnWndProc = &JobTarget::Procedure;
            windowClass.lpszClassName = "CalcJobTarget";
            return RegisterClass(&windowClass) != 0;
        }();
        (void)registered;
        Active() = this;
        window = CreateWindow("CalcJobTarget", "", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~JobTarget() {
        // A test may already have destroyed the window itself.
        if (IsWindow(window)) DestroyWindow(window);
        Active() = nullptr;
    }

    // The codes in order.
    std::vector<WPARAM> Codes() const {
        std::vector<WPARAM> codes;
        for (const Received& message : messages) codes.push_back(message.code);
        return codes;
    }
    bool Ended() const { return !messages.empty() && messages.back().code == kCalcJobEnded; }

    HWND window;
    std::vector<Received> messages;
    // What the window answers a monitor hit of item i with.
    std::vector<LRESULT> hitAnswers{8};
    // The index of the stock whose report asks the job to stop, or -1.
    int stopAt = -1;

private:
    // Copies the values while the message is being served, so the tests need not hold pointers
    // into the job's records after the sender has moved on. Several column sets are flattened in
    // order, which puts a sort report's own columns ahead of its condition lines.
    static void TakeValues(const CalcValueBlock& value, Received& received) {
        received.value = value.value;
        if (value.selected != nullptr) received.listed = static_cast<int>(value.selected->size());
        if (value.stock != nullptr && received.stock.empty()) received.stock = value.stock->code.GetCode().str();
        if (value.columns == nullptr) return;
        for (const ResultColumnSet* set : *value.columns) {
            for (const auto& column : set->Columns()) {
                received.numbers.push_back(set->Number(column.id));
                received.texts.push_back(set->Text(column.id).str());
            }
        }
    }

    static JobTarget*& Active() {
        static JobTarget* target = nullptr;
        return target;
    }
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // RegisterWindowMessage gives the same number for the same text, so no shared constant is
        // needed to recognise the jobs' message. Everything else, including the messages of the
        // window's creation, goes to the default procedure.
        if (message != RegisterWindowMessage("Compile Data") || Active() == nullptr) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        Received received;
        received.code = wParam;
        if (wParam == kCalcItemDone) {
            const auto& progress = *reinterpret_cast<const CalcProgressRecord*>(lParam);
            received.selected = progress.selected;
            received.index = progress.index;
            received.total = progress.total;
            if (progress.stock != nullptr) received.stock = progress.stock->code.GetCode().str();
            received.reported = progress.value != nullptr;
            if (received.reported) TakeValues(*progress.value, received);
            // The request is made while the sending job still waits for this call to return, so
            // the job can see it before its next report and the tests can expect an exact number
            // of reports.
            if (received.index == Active()->stopAt) GetCalcJobContext().state.store(CalcJobContext::kStopRequested);
        } else if (wParam == kCalcBlockStatDone) {
            const auto& step = *reinterpret_cast<const BlockStatRecord*>(lParam);
            received.index = step.index;
            received.numbers = step.values;
        } else if (wParam == kCalcMonitorHit && lParam != 0) {
            const auto& hit = *reinterpret_cast<const MonitorHitRecord*>(lParam);
            received.stock = hit.stock.GetCode().str();
            received.index = hit.itemIndex;
            received.condition = hit.conditionText.str();
            // Stored here because this branch returns its own answer and does not reach the common
            // end below.
            Active()->messages.push_back(received);
            // The index wraps around the list. By default the list holds the single answer 8,
            // since the braces give a value and not a size, so every item gets 8. An answer of 0
            // makes the monitor drop the item.
            return Active()->hitAnswers[static_cast<std::size_t>(hit.itemIndex) % Active()->hitAnswers.size()];
        } else if (wParam == kCalcColumnsAdded) {
            const auto& notice = *reinterpret_cast<const ColumnNotice*>(lParam);
            received.firstId = notice.firstId;
            received.endId = notice.endId;
            for (const auto& column : notice.columns->Columns()) received.columns.push_back(column.name.str());
        } else {
            // A monitor hit with a zero lParam, the closing message, also ends up here, as there
            // is no record to read.
            received.flags = lParam;
        }
        Active()->messages.push_back(received);
        return 0;
    }
};

// In the order of the price patterns in SetUp, so index i means the same stock in the codes, the
// bars and the expected rows.
const char* const kCodes[] = {"600001", "600002", "600003"};

// The bar files and the settings folder are those of each test's folder.
const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               ResetLocalDataPaths();
                               ResetAppPathCache();
                           }),
                           true);

// Three stocks with five day bars each, 20240102 to 20240106, serve most of the tests. The global
// context is given pointers into the fixture, and TearDown takes them back once the job is idle.
class CalcJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_.Install();
        InitLocalDataPaths();
        // Both formulas have a line P, the close, and a line Q, constantly 12. PY repeats PX under
        // another name because intelligent selection writes a section for each formula name.
        testsupport::AddFormula(formulas_, "PX", 1, "P:CLOSE;Q:12;");
        testsupport::AddFormula(formulas_, "PY", 1, "P:CLOSE;Q:12;");
        // Rising, falling, and up and down.
        const std::vector<int> closes[] = {{10, 11, 12, 13, 14}, {14, 13, 12, 11, 10}, {10, 14, 10, 14, 10}};
        for (int i = 0; i < 3; ++i) {
            auto& stock = stocks_[static_cast<std::size_t>(i)];
            ASSERT_TRUE(data_.StoreDayBarShare(stock, kCodes[i], closes[i]));
            range_.push_back(&stock);
        }
        CalcJobContext& job = GetCalcJobContext();
        job.record = &record_;
        job.target = target_.window;
        job.formulas = &formulas_;
        // The context holds its own copy of the list, while the record points to the fixture's, so
        // changing one does not change the other.
        job.range = range_;
        // The counter is global and moves on with the jobs; without this the column ids expected
        // below would depend on which tests ran before.
        job.lineIds = CalcJobContext::kFirstLineId;
        record_.range = &range_;
        record_.flags = AnalysisParams::kSingleCondition;
    }

    void TearDown() override {
        CalcJobContext& job = GetCalcJobContext();
        // A job that has sent its end message may still be leaving its thread.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return job.state.load() == CalcJobContext::kIdle; }, "the job's end"));
        // The pointers may go only after the wait above: a job still running could be using the
        // record and the window, which are destroyed with the fixture.
        job.record = nullptr;
        job.target = HWND();
        job.range.clear();
        ClearStockHits(true);
    }

    // Starts the job and serves its messages until it has ended.
    void Run(int expected = 1) {
        // A failed ASSERT leaves only Run and not the calling test, which then goes on with
        // whatever messages have arrived.
        ASSERT_EQ(StartCalcThread(), expected);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return target_.Ended(); }, "the job's end message"));
        // The end message is sent before the thread has finished, and a start in between would be
        // refused as a second job.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "idle"));
    }

    // A selection that registers a column: the job then waits in its first
    // send, the column notice, until this thread serves it.
    void StartJobWaitingInItsFirstSend(ReportColumnList*& columns) {
        // The condition and the column are kept in the fixture because the job goes on using them
        // after this function has returned.
        condition_ = Condition("PX", 1, "P", 0, "12");
        record_.condition = condition_.get();
        columns->push_back(&column_);
        // The record keeps the address of the caller's pointer, which is why the parameter is a
        // reference; a copy would be gone on return. The caller's pointer has to outlive the job.
        record_.columns = &columns;
        ASSERT_EQ(StartCalcThread(), 1);
    }

    // The codes of the stocks reported as selected.
    std::vector<std::string> Selected() const {
        std::vector<std::string> codes;
        // In a selection a report with a value record stands for a selected stock; one without it
        // only tells of progress.
        for (const Received& message : target_.messages) {
            if (message.code == kCalcItemDone && message.reported) codes.push_back(message.stock);
        }
        return codes;
    }

    FormulaLibrary library_;
    CFormulaMap formulas_;
    FormulaDataWindowStub data_;
    JobTarget target_;
    std::array<CStockInfo, 3> stocks_;
    std::vector<const CStockInfo*> range_;
    AnalysisParams record_;
    std::unique_ptr<CSelectCondition> condition_;
    ReportColumnDef column_;
};

// Some bits win over others: 0x8400 is still an intelligent selection, and 0x2400 and 0x4400 are
// block jobs, so 0x0400 means a sort only when none of 0x8000, 0x4000 and 0x2000 is set. The bits
// of 0x1340 leave the job a stock selection.
TEST_F(CalcJobTest, TheRecordsFlagsChooseTheJob) {
    const std::pair<std::uint16_t, CalcJobKind> cases[] = {
        {0x0000, CalcJobKind::kStockSelection},      {0x1340, CalcJobKind::kStockSelection},
        {0x8000, CalcJobKind::kIntelligentSelection}, {0x8400, CalcJobKind::kIntelligentSelection},
        {0x2400, CalcJobKind::kBlockReport},          {0x4400, CalcJobKind::kBlockStatistics},
        {0x0400, CalcJobKind::kIndicatorSort},
    };
    for (const auto& [flags, kind] : cases) EXPECT_EQ(ChooseCalcJob(flags), kind) << flags;

    // Stopping an idle job neither changes its state nor waits.
    const std::uint64_t before = plat::Clock::Now();
    StopCalcThread();
    EXPECT_EQ(GetCalcJobContext().state.load(), CalcJobContext::kIdle);
    // The test clock moves when a thread sleeps, so an unchanged time shows that the stop did not
    // wait.
    EXPECT_EQ(plat::Clock::Now(), before);

    GetCalcJobContext().range.clear();
    // An empty range gives -2, a missing range pointer or record -1. The context's range is still
    // empty in the two starts that follow, so those null checks must come before the check for
    // stocks.
    EXPECT_EQ(StartCalcThread(), -2);
    record_.range = nullptr;
    EXPECT_EQ(StartCalcThread(), -1);
    GetCalcJobContext().record = nullptr;
    EXPECT_EQ(StartCalcThread(), -1);
    EXPECT_TRUE(target_.messages.empty());
}

TEST_F(CalcJobTest, AStockSelectionReportsEveryStockAndNumbersItsColumns) {
    // Comparison 0 is "greater than", tested at the last bar: the closes there are 14, 10 and 10,
    // so only 600001 is selected.
    auto condition = Condition("PX", 1, "P", 0, "12");
    record_.condition = condition.get();
    ReportColumnDef first;
    first.name = "甲";
    ReportColumnDef second;
    second.name = "乙";
    ReportColumnList columns{&first, &second};
    ReportColumnList* holder = &columns;
    record_.columns = &holder;
    Run();
    ASSERT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcColumnsAdded, kCalcItemDone, kCalcItemDone, kCalcItemDone,
                                                    kCalcJobEnded}));
    const Received& notice = target_.messages[0];
    EXPECT_EQ(notice.firstId, 11324);
    // The end id is one past the last column: the two columns take 11324 and 11325.
    EXPECT_EQ(notice.endId, 11326);
    EXPECT_EQ(notice.columns, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(first.id, 11324);
    EXPECT_EQ(second.id, 11325);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600001"}));
    for (int i = 0; i < 3; ++i) {
        const Received& progress = target_.messages[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(progress.index, i);
        EXPECT_EQ(progress.total, 3);
        // The count covers the stocks up to the reported one. It is 1 in all three reports because
        // the first stock is the selected one.
        EXPECT_EQ(progress.selected, 1);
        EXPECT_EQ(progress.stock, kCodes[i]);
    }
    EXPECT_EQ(target_.messages.back().flags, AnalysisParams::kSingleCondition);
    // The next job's columns start where this one left the counter.
    EXPECT_EQ(GetCalcJobContext().lineIds.load(), 11364);
    // Left counts bytes, and a Chinese character takes two: "1." is 2, the eight characters 16,
    // the line break 2 and "1.1" another 3, together 23.
    EXPECT_EQ(GetCalcJobContext().Description().Left(23), "1.下列条件之一成立\r\n1.1");

    target_.messages.clear();
    // The first job used two ids but moved the counter by 40, from 11324 to 11364, so the second
    // job's columns cannot share an id with the first one's.
    Run();
    EXPECT_EQ(target_.messages[0].firstId, 11364);
}

TEST_F(CalcJobTest, BlockColumnsKeepTheirIdsAndNoColumnsAreNotAnnounced) {
    CalcJobContext& job = GetCalcJobContext();
    // Uses the engine without a job thread. The target window belongs to the calling thread, so a
    // send runs its procedure directly and the message is stored when the call returns.
    CalcEngine engine(job.state, job.lineIds);
    engine.PrepareJob(target_.window, nullptr, record_);
    ResultColumnSet set;
    ReportColumnDef first;
    first.id = 20;
    first.name = "领涨";
    ReportColumnDef second;
    second.id = 30;
    ReportColumnList columns{&first, &second};
    // With no columns or no set to put them in, registering fails before anything is sent or an id
    // is taken.
    EXPECT_FALSE(engine.RegisterResultColumns(&set, {}));
    EXPECT_FALSE(engine.RegisterResultColumns(nullptr, columns));
    EXPECT_TRUE(target_.messages.empty());
    EXPECT_EQ(job.lineIds.load(), 11324);
    EXPECT_TRUE(engine.RegisterBlockColumns(&set, columns));
    ASSERT_EQ(target_.messages.size(), 1U);
    EXPECT_EQ(target_.messages[0].firstId, 20);
    // For block columns the end id is the last column's own id, 30, and not one past it as for
    // columns numbered by the counter.
    EXPECT_EQ(target_.messages[0].endId, 30);
    EXPECT_EQ(target_.messages[0].columns, (std::vector<std::string>{"领涨", ""}));
    EXPECT_EQ(job.lineIds.load(), 11324);
}

TEST_F(CalcJobTest, KeptHitsAreTheDatedHitsInReverseOrderWithinTheDates) {
    auto condition = Condition("PX", 1, "P", 0, "12");
    record_.condition = condition.get();
    struct Case {
        int start;
        int end;
        std::vector<SelectionHitList> hits;
    };
    // Closes above 12 are bars 3 and 4 of 600001, bars 0 and 1 of 600002 and bars 1 and 3 of
    // 600003; a close of exactly 12 is no hit. Zero dates set no limit. Both given dates belong to
    // the interval, so 20240103 to 20240105 keeps bar 3 of 600001 and drops bar 4.
    const Case cases[] = {
        {0, 0, {{{20240106, 4}, {20240105, 3}}, {{20240103, 1}, {20240102, 0}}, {{20240105, 3}, {20240103, 1}}}},
        {20240103, 20240105, {{{20240105, 3}}, {{20240103, 1}}, {{20240105, 3}, {20240103, 1}}}},
        {20240107, 20240109, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        record_.flags = AnalysisParams::kSingleCondition | AnalysisParams::kHistoryMode | AnalysisParams::kKeepHits;
        // The record holds the interval's end in first and its start in second, the reverse of
        // what the names suggest.
        record_.second = c.start;
        record_.first = c.end;
        target_.messages.clear();
        Run();
        for (int i = 0; i < 3; ++i) {
            const auto hits = FindStockHits(kCodes[i]);
            EXPECT_EQ(hits.value_or(SelectionHitList{}), c.hits[static_cast<std::size_t>(i)]) << c.start << kCodes[i];
            // A stock without hits gets no entry.
            EXPECT_EQ(hits.has_value(), !c.hits[static_cast<std::size_t>(i)].empty());
        }
    }
    // Without kKeepHits, history mode still selects a stock for a hit at any bar, as 600002 and
    // 600003 show, which end at 10, but it stores no hits for FindStockHits.
    record_.flags = AnalysisParams::kSingleCondition | AnalysisParams::kHistoryMode;
    record_.second = 0;
    target_.messages.clear();
    Run();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600001", "600002", "600003"}));
    EXPECT_FALSE(FindStockHits("600001").has_value());
}

TEST_F(CalcJobTest, LaterGroupsCountOnlyHitsInTheirDayWindowOfAnyFirstGroupHit) {
    SelectionScheme scheme;
    auto& rising = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    rising.conditions.push_back(Condition("PX", 1, "P", 0, "12"));
    auto& falling = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    // The window reaches back up to two days from a hit of the first group. 600002 drops below 12
    // on 20240105, after its hits of 20240102 and 20240103, so that does not count; 600001 does
    // not fall at all.
    falling.windowA = 0;
    falling.windowB = 2;
    // The last argument names another line of the formula instead of a number, so P is compared
    // with Q bar by bar.
    falling.conditions.push_back(Condition("PX", 1, "P", 5, "Q"));
    record_.scheme = &scheme;
    record_.flags = AnalysisParams::kFromScheme | AnalysisParams::kHistoryMode | AnalysisParams::kKeepHits;
    Run();
    // 600003 is above 12 on 01-03 and 01-05 and falls below it on 01-04
    // and 01-06: only the second hit has a fall in the two days before.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600003"}));
    EXPECT_EQ(FindStockHits("600003").value_or(SelectionHitList{}), (SelectionHitList{{20240105, 3}}));
    EXPECT_NE(GetCalcJobContext().Description().Find("\r\n2.下列条件之一成立\r\n2.1"), -1);
}

// A market of rising, falling and up-and-down stocks in turn, more than
// the job's threads and its reports to the window at once.
class CalcJobMarketTest : public CalcJobTest {
protected:
    static constexpr int kStocks = 300;

    // The base goes first because the formulas and the context come from it; then its three stocks
    // are replaced in the range by 300, with codes 600100 to 600399.
    void SetUp() override {
        CalcJobTest::SetUp();
        const std::vector<int> closes[] = {{10, 11, 12, 13, 14}, {14, 13, 12, 11, 10}, {10, 14, 10, 14, 10}};
        range_.clear();
        for (int i = 0; i < kStocks; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "6%05d", i + 100);
            ASSERT_TRUE(data_.StoreDayBarShare(market_.emplace_back(), code, closes[i % 3]));
            // A deque does not move its elements when it grows at the end, so the pointers taken
            // here stay good. A growing vector would leave them dangling.
            range_.push_back(&market_.back());
        }
        GetCalcJobContext().range = range_;
        condition_ = Condition("PX", 1, "P", 0, "12");
        record_.condition = condition_.get();
    }

    // The reports of the stocks, which must come in range order.
    std::vector<Received> Reports() const {
        std::vector<Received> reports;
        for (const Received& message : target_.messages) {
            if (message.code == kCalcItemDone) reports.push_back(message);
        }
        return reports;
    }

    std::deque<CStockInfo> market_;
};

TEST_F(CalcJobMarketTest, EveryStockIsReportedInRangeOrderWithTheStocksSelectedUpToIt) {
    record_.flags = AnalysisParams::kSingleCondition | AnalysisParams::kKeepHits;
    Run();
    const std::vector<Received> reports = Reports();
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kStocks));
    int selected = 0;
    for (int i = 0; i < kStocks; ++i) {
        const Received& report = reports[static_cast<std::size_t>(i)];
        // Every third stock rises, so the count runs 1, 1, 1, 2 and so on up to 100. Stocks are
        // tested by several threads, so the reports have to be put back in range order, and the
        // count and the list must be those up to the reported stock, not those at the time of
        // sending.
        const bool rising = i % 3 == 0;
        selected += rising ? 1 : 0;
        ASSERT_EQ(report.index, i);
        EXPECT_EQ(report.stock, range_[static_cast<std::size_t>(i)]->code.GetCode().str());
        EXPECT_EQ(report.total, kStocks);
        EXPECT_EQ(report.selected, selected) << i;
        EXPECT_EQ(report.reported, rising) << i;
        if (rising) { EXPECT_EQ(report.listed, selected) << i; }
    }
    EXPECT_TRUE(target_.Ended());
    // Each stock's own hits, whichever thread tested it.
    EXPECT_EQ(FindStockHits("600100").value_or(SelectionHitList{}), (SelectionHitList{{20240106, 4}}));
    // 600397 has i = 297, a rising stock near the end of the range. 600101 and 600102 close at 10;
    // outside history mode only the last bar counts, so their earlier closes above 12 give no
    // entry.
    EXPECT_EQ(FindStockHits("600397").value_or(SelectionHitList{}), (SelectionHitList{{20240106, 4}}));
    EXPECT_FALSE(FindStockHits("600101").has_value());
    EXPECT_FALSE(FindStockHits("600102").has_value());
}

TEST_F(CalcJobMarketTest, AStopAskedWhileTheWindowTakesReportsEndsThemAtOnce) {
    record_.flags = AnalysisParams::kSingleCondition;
    // Stops at the first report and at one near the end. Results that other threads have ready for
    // later stocks must be dropped, so exactly 1 and 281 reports arrive before the end message.
    for (const int stopAt : {0, 280}) {
        target_.messages.clear();
        target_.stopAt = stopAt;
        Run();
        const std::vector<Received> reports = Reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().index, stopAt);
        EXPECT_EQ(reports.size(), static_cast<std::size_t>(stopAt) + 1);
        EXPECT_EQ(target_.messages.back().code, kCalcJobEnded);
    }
}

TEST_F(CalcJobTest, FinanceConditionsReadTheFinanceRecordOrTheQuote) {
    std::array<float, 40> finance{};
    finance[0] = 1.0f;
    finance[35] = 0.8f;  // "每股收益(元)"
    data_.SetFinance("600002", finance);
    LiveQuoteRecord quote;
    // With the divisor of 100 given to AddStock this is a price of 15.0, just above the 14.5 asked
    // for.
    quote.price = 1500;
    data_.AddStock(0x1101, "600003", testsupport::DayBars({1}), 100, 2);
    data_.SetQuote("600003", quote);
    SelectionScheme scheme;
    auto& any = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    // One met condition is enough for a group. 600002 meets the first through its finance record
    // and 600003 the second through its quote. 600001 has neither, so the third would select it if
    // a missing figure were read as zero.
    any.conditions.push_back(Condition("", CSelectCondition::kLineCondition, "11195", 0, "0.5"));
    any.conditions.push_back(Condition("", CSelectCondition::kLineCondition, "10049", 0, "14.5"));
    // A missing value never meets a condition, not even "less than".
    any.conditions.push_back(Condition("", CSelectCondition::kLineCondition, "11195", 1, "0.5"));
    record_.scheme = &scheme;
    record_.flags = AnalysisParams::kFromScheme;
    Run();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600002", "600003"}));
}

TEST_F(CalcJobTest, StartingWhileAJobRunsAsksItToStop) {
    ReportColumnList columns;
    ReportColumnList* holder = &columns;
    StartJobWaitingInItsFirstSend(holder);
    // The refused start still has an effect: it turns the running job's state into a stop request.
    // The job is waiting in its column notice, so it has reported no stock yet and reports none
    // afterwards.
    EXPECT_EQ(StartCalcThread(), -1);
    EXPECT_EQ(GetCalcJobContext().state.load(), CalcJobContext::kStopRequested);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "the stopped job"));
    // A stopped job still reports its end.
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcColumnsAdded, kCalcJobEnded}));
    target_.messages.clear();
    Run();
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600001"}));
}

TEST_F(CalcJobTest, AJobKeepsTheRecordAndRangeItStartedWith) {
    ReportColumnList columns;
    ReportColumnList* holder = &columns;
    StartJobWaitingInItsFirstSend(holder);
    // The window fills its record and range again for a later job.
    GetCalcJobContext().range.clear();
    // The job has already started, so it has to work from its own copies. Even the flags of the
    // end message are those from the start, although the record is empty by then.
    record_.Clear();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return target_.Ended(); }, "the job's end message"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600001"}));
    EXPECT_EQ(target_.messages.back().flags, AnalysisParams::kSingleCondition);
}

TEST_F(CalcJobTest, AJobWhoseTargetWindowDiesEnds) {
    ReportColumnList columns;
    ReportColumnList* holder = &columns;
    StartJobWaitingInItsFirstSend(holder);
    DestroyWindow(target_.window);
    // Waits for the idle state and not for the end message, which a destroyed window can no longer
    // receive.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "the job's end"));
    for (const Received& message : target_.messages) EXPECT_NE(message.code, kCalcItemDone);
}

TEST_F(CalcJobTest, TheMonitorWorkerFollowsTheSameProtocol) {
    // A lambda without captures converts to a plain thread procedure. The worker is handed the
    // address of its state, reports itself running, works until somebody else changes that value,
    // and sets it to idle as its last act.
    const LPTHREAD_START_ROUTINE worker = [](LPVOID parameter) -> DWORD {
        auto& state = *static_cast<std::atomic<int>*>(parameter);
        state.store(CalcJobContext::kRunning);
        while (state.load() == CalcJobContext::kRunning) Sleep(10);
        state.store(CalcJobContext::kIdle);
        return 0;
    };
    // Here 0 means started and 1 that a worker is already running, unlike StartCalcThread, where 1
    // is the success.
    EXPECT_EQ(StartCalcWorker(worker), 0);
    EXPECT_EQ(StartCalcWorker(worker), 1);
    StopCalcWorker();
    EXPECT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().monitorState.load() == 0; }, "the monitor"));
}

// The keys of a section of "IntelligentSelect.ini".
std::vector<std::string> SectionKeys(const char* section) {
    const CString path = GetAppPath(kPathSetting) + "IntelligentSelect.ini";
    char buffer[1024] = {};
    // The section comes back as strings with a zero byte after each, and the length counts those
    // bytes: "600001=" and "600003=" take 2 * (7 + 1) = 16. A missing file or section has length 0
    // and gives no keys.
    const DWORD length = GetPrivateProfileSection(section, buffer, sizeof buffer, path);
    std::vector<std::string> keys;
    for (DWORD i = 0; i < length; i += static_cast<DWORD>(std::strlen(buffer + i)) + 1) keys.emplace_back(buffer + i);
    return keys;
}

TEST_F(CalcJobTest, IntelligentSelectionWritesTheStocksOfEveryConditionBeforeTheEndDate) {
    SelectionScheme scheme;
    auto& above = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    above.conditions.push_back(Condition("PX", 1, "P", 0, "12"));
    auto& below = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    below.conditions.push_back(Condition("PY", 1, "P", 1, "12"));
    record_.scheme = &scheme;
    record_.flags = AnalysisParams::kIntelligentSelect;
    struct Case {
        int end;
        int bars;
        std::vector<std::string> above;
        std::vector<std::string> below;
    };
    // The last bar before the end date decides.
    const Case cases[] = {
        {20240106, 0, {"600001=", "600003="}, {"600002="}},
        {20240104, 0, {"600002=", "600003="}, {"600001="}},
        {20240104, 1, {"600002=", "600003="}, {"600001="}},
        {20240101, 0, {}, {}},
    };
    // Before 20240106 the deciding bar is 20240105 with closes 13, 11 and 14, so 600001 and 600003
    // are above 12 and 600002 is below. Before 20240104 it is 20240103 with 11, 13 and 14. Before
    // 20240101 there is no bar, and what the earlier cases wrote has to be gone from both
    // sections.
    for (const Case& c : cases) {
        record_.first = c.end;
        record_.second = c.bars;
        target_.messages.clear();
        Run();
        // The result goes to the file, a section for each formula and a key for each stock, so the
        // window gets just three reports without values and the end message.
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(target_.Codes().size(), 4U);
        EXPECT_EQ(SectionKeys("PX"), c.above) << c.end;
        EXPECT_EQ(SectionKeys("PY"), c.below) << c.end;
    }
}

TEST_F(CalcJobTest, TheFirstRewriteOfAMissingFileOnlyCreatesIt) {
    const CString path = GetAppPath(kPathSetting) + "IntelligentSelect.ini";
    auto condition = Condition("PX", 1, "P", 0, "12");
    record_.condition = condition.get();
    record_.flags = AnalysisParams::kIntelligentSelect | AnalysisParams::kSingleCondition;
    record_.first = 20240110;
    // This relies on each test having its own settings folder; with a file left over, the first
    // run would not be the one that creates it.
    ASSERT_FALSE(plat::PathExists(path.str()));
    Run();
    EXPECT_EQ(SectionKeys("PX"), (std::vector<std::string>{"600001="}));
    // Two foreign entries: 600008 stands in the section the job rewrites and has to go, while
    // OTHER belongs to no condition of the record and has to stay.
    WritePrivateProfileString("OTHER", "600009", "", path);
    WritePrivateProfileString("PX", "600008", "", path);
    target_.messages.clear();
    Run();
    EXPECT_EQ(SectionKeys("PX"), (std::vector<std::string>{"600001="}));
    EXPECT_EQ(SectionKeys("OTHER"), (std::vector<std::string>{"600009="}));
}

TEST_F(CalcJobTest, ValueModeReportsTheLineAtTheLastBarBeforeTheEndDate) {
    auto condition = Condition("PX", 1, "P", 0, "12");
    record_.condition = condition.get();
    record_.flags = AnalysisParams::kIntelligentSelect | AnalysisParams::kIndicatorSort;
    record_.first = 20240105;
    Run();
    std::vector<double> values;
    for (const Received& message : target_.messages) {
        if (message.code == kCalcItemDone && message.reported) values.push_back(message.value);
    }
    // The last bar before 20240105 is 20240104, with closes 12, 12 and 10. The comparison is not
    // applied, since 12 is not greater than 12 and is reported all the same, and no section is
    // written.
    EXPECT_EQ(values, (std::vector<double>{12.0, 12.0, 10.0}));
    EXPECT_TRUE(SectionKeys("PX").empty());
}

// Column functions of the report tests: the bar a column is computed at,
// the number of a block's members, a memory failure.
FormulaValue* BarColumn(FormulaValue* result, CExpression*, ColumnArguments*, EvalValue* operand, int*) {
    result->value = operand->barIndex;
    return result;
}

FormulaValue* MemberCountColumn(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    *type = kColumnNumber;
    // The column is given no arguments of its own, so the last one is what the block report adds
    // to hand over the block's members.
    result->value = static_cast<double>(arguments->back()->source->members->size());
    return result;
}

// Plays the part of memory running out within a column. The job has to catch this on its own
// thread, because an exception leaving a thread would end the whole program.
FormulaValue* FailingColumn(FormulaValue*, CExpression*, ColumnArguments*, EvalValue*, int*) { throw std::bad_alloc(); }

TEST(BarDateSearchTest, DatesFindTheirBarsAndTheirNeighbours) {
    const auto bars = testsupport::DayBars({1, 2, 3, 4, 5});  // 01-02 .. 01-06
    const auto one = testsupport::DayBars({1});
    struct Case {
        int date;
        const std::vector<KLineRecord>* bars;
        // Equals the number of bars when the date lies after them all, so it has to be checked
        // before it is used as an index.
        int atOrAfter;
        int before;
        int after;
    };
    const Case cases[] = {
        {20240104, &bars, 2, 2, 2},
        // Between two bars: the later one, or the earlier one before it.
        {20240104, &bars, 2, 2, 2},
        {20240101, &bars, 0, 0, 1},
        {20240110, &bars, 5, -1, -1},
        {20240101, &one, 0, -1, 0},
        {20240102, &one, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const int count = static_cast<int>(c.bars->size());
        EXPECT_EQ(BarIndexAtOrAfter(c.date, c.bars->data(), count), c.atOrAfter) << c.date << " " << count;
        EXPECT_EQ(FindBarIndex(c.date, c.bars->data(), count, 0), c.before) << c.date << " " << count;
        EXPECT_EQ(FindBarIndex(c.date, c.bars->data(), count, 1), c.after) << c.date << " " << count;
    }
    auto gaps = testsupport::DayBars({1, 2, 3});
    gaps[1].time = 20240110;
    gaps[2].time = 20240120;
    // 20240115 has no bar of its own: the next one is bar 2 on 20240120, and the search back, with
    // 0 as its last argument, gives bar 1 on 20240110.
    EXPECT_EQ(BarIndexAtOrAfter(20240115, gaps.data(), 3), 2);
    EXPECT_EQ(FindBarIndex(20240115, gaps.data(), 3, 0), 1);
    EXPECT_EQ(FindBarIndex(20240115, gaps.data(), 3, 1), 2);
    // For an empty list the answer is -1 and not the count 0, so it cannot be taken for the first
    // bar.
    EXPECT_EQ(BarIndexAtOrAfter(20240101, nullptr, 0), -1);
    EXPECT_EQ(FindBarIndex(20240101, nullptr, 0, 1), -1);
}

class IndicatorSortTest : public CalcJobTest {
protected:
    // The column gives the index of the bar it is computed at, so a reported row shows directly
    // which bar the job chose. The argument node is there to receive the number of bars in the
    // interval.
    void SetUp() override {
        CalcJobTest::SetUp();
        column_.name = "末根";
        column_.function = &BarColumn;
        column_.Arguments().push_back(&argument_);
        holder_ = &columns_;
        record_.columns = &holder_;
        record_.flags = AnalysisParams::kIndicatorSort;
    }

    // The column numbers each stock was reported with.
    std::vector<std::vector<double>> Rows() const {
        std::vector<std::vector<double>> rows;
        for (const Received& message : target_.messages) {
            if (message.code == kCalcItemDone && message.reported) rows.push_back(message.numbers);
        }
        return rows;
    }

    CExpressionNode argument_{FormulaOp::Constant};
    ReportColumnList columns_{&column_};
    ReportColumnList* holder_ = nullptr;
};

TEST_F(IndicatorSortTest, ColumnsAreTakenAtTheIntervalsEndBar) {
    const double none = kFormulaInvalid;
    struct Case {
        std::uint16_t flags;
        int end;
        int start;
        double bar;
        double argument;
    };
    const Case cases[] = {
        {0, 20240105, 0, 3, 0},
        // After the last bar: the last bar only with the end-bar rule.
        {0, 20240110, 0, none, 0},
        {AnalysisParams::kEndAtOrAfter, 20240110, 0, 4, 0},
        // The interval's bar count goes to the first argument; a start
        // before the first bar, or on bar 1, counts from bar 0.
        {0, 20240105, 20240104, 3, 2},
        {0, 20240105, 20240103, 3, 4},
        {0, 20240105, 20240101, 3, 4},
        // Before every bar the search lands on bar 0.
        {0, 20240101, 0, 0, 0},
    };
    for (const Case& c : cases) {
        record_.flags = AnalysisParams::kIndicatorSort | c.flags;
        record_.first = c.end;
        record_.second = c.start;
        // The job writes its bar count into this node, and the cases without a start date expect
        // to find 0, so the count of the case before has to be cleared.
        argument_.constant = 0;
        target_.messages.clear();
        Run();
        ASSERT_EQ(target_.Codes().front(), kCalcColumnsAdded);
        // Each of these sort runs numbers its column 11364 again, whereas one selection after
        // another goes on counting.
        EXPECT_EQ(target_.messages.front().firstId, 11364);
        // The three stocks have bars on the same days, so all of them give the same index.
        EXPECT_EQ(Rows(), (std::vector<std::vector<double>>(3, {c.bar}))) << c.end << " " << c.start;
        EXPECT_EQ(argument_.constant, c.argument) << c.end << " " << c.start;
        EXPECT_EQ(target_.messages.back().flags, record_.flags);
    }
}

TEST_F(IndicatorSortTest, ConditionLinesAreColumnsWithTheirLastValue) {
    auto condition = Condition("PX", 1, "P", 0, "12");
    std::vector<CSelectCondition*> conditions{condition.get()};
    record_.columnConditions = &conditions;
    record_.first = 20240104;
    Run();
    // The report's column, then the formula's output lines.
    ASSERT_EQ(target_.Codes().size(), 6U);
    EXPECT_EQ(target_.messages[1].columns, (std::vector<std::string>{"PX.P", "PX.Q"}));
    EXPECT_EQ(target_.messages[1].firstId, 11365);
    // The end bar is 2, 20240104, where P is 12, 12 and 10 and Q is 12. The first number is the
    // report's own column with the bar index. The condition only supplies lines here: its
    // comparison "greater than 12" is met by no stock, yet all are reported.
    EXPECT_EQ(Rows(), (std::vector<std::vector<double>>{{2, 12, 12}, {2, 12, 12}, {2, 10, 12}}));
    EXPECT_EQ(target_.messages[2].stock, "600001");
}

TEST_F(IndicatorSortTest, EveryEndIsReported) {
    // Without a column holder each stock is only counted.
    record_.columns = nullptr;
    // Each stock is still reported with a value record, only without numbers, so three empty rows
    // come back.
    Run();
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcItemDone, kCalcItemDone, kCalcItemDone, kCalcJobEnded}));
    EXPECT_EQ(Rows(), (std::vector<std::vector<double>>(3)));

    ReportColumnList none;
    // A holder with an empty list differs from no holder at all: now the stocks are not even
    // counted, and only the end is sent.
    holder_ = &none;
    record_.columns = &holder_;
    target_.messages.clear();
    Run();
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcJobEnded}));

    holder_ = &columns_;
    column_.function = &FailingColumn;
    record_.first = 20240105;
    target_.messages.clear();
    Run();
    // The columns are announced before any of them is computed, so the notice has already gone out
    // when the function throws. No stock is reported after that, but the end message must still
    // come.
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcColumnsAdded, kCalcJobEnded}));
}

TEST_F(CalcJobTest, BlockReportSendsARowPerBlockWithMembers) {
    ReportColumnDef count;
    count.id = 40;
    count.name = "成员";
    count.function = &MemberCountColumn;
    ReportColumnList columns{&count};
    ReportColumnList* holder = &columns;
    CStockInfo unknown;
    unknown.code.SetCode("999999");
    // The null member is passed over, so this block counts two.
    ReportBlock both{"甲", {&stocks_[0], nullptr, &stocks_[1]}};
    ReportBlock empty{"乙", {}};
    // Its only stock is not in the member map. The block is not empty, though, so it still gets a
    // row, with 0 members.
    ReportBlock missing{"丙", {&unknown}};
    const ReportBlockList blocks{&both, &empty, nullptr, &missing};
    const ReportMemberMap members{{"600001", &stocks_[0]}, {"600002", &stocks_[1]}};
    record_.flags = AnalysisParams::kBlockReport;
    record_.columns = &holder;
    record_.blocks = &blocks;
    record_.members = &members;
    Run();
    ASSERT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcColumnsAdded, kCalcItemDone, kCalcItemDone, kCalcJobEnded}));
    EXPECT_EQ(target_.messages[0].firstId, 40);
    // The empty and the null block give no row; their indices stay unused.
    EXPECT_EQ(target_.messages[1].index, 0);
    EXPECT_EQ(target_.messages[1].numbers, (std::vector<double>{2}));
    // The index is the block's place in the list and the total is the list's length, with the
    // skipped blocks counted: 0 and 3 of 4.
    EXPECT_EQ(target_.messages[2].index, 3);
    EXPECT_EQ(target_.messages[2].total, 4);
    EXPECT_EQ(target_.messages[2].numbers, (std::vector<double>{0}));
    // The counter has moved by 40 even though the block column kept its own id 40.
    EXPECT_EQ(GetCalcJobContext().lineIds.load(), 11364);

    // Without columns the job only ends.
    record_.columns = nullptr;
    target_.messages.clear();
    Run();
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcJobEnded}));
}

TEST_F(CalcJobTest, BlockStatisticsSendEachStocksLastValuesAndShares) {
    CStockInfo single;
    CStockInfo pair;
    ASSERT_TRUE(data_.StoreDayBarShare(single, "600004", {20}));
    ASSERT_TRUE(data_.StoreDayBarShare(pair, "600005", {20, 21}));
    // Added to the context's copy only; the record's range still has three stocks, so the five
    // rows below show which list the job goes through.
    GetCalcJobContext().range.push_back(&single);
    GetCalcJobContext().range.push_back(&pair);
    std::array<float, 40> finance{};
    // All figures differ, so shares taken from a wrong field would give a wrong number instead of
    // passing by chance.
    for (std::size_t i = 0; i < finance.size(); ++i) finance[i] = static_cast<float>(i + 1);
    data_.SetFinance("600001", finance);
    // Looks four bars back: at the last of five bars that is the first close, 10 for 600001, and
    // with fewer bars there is no value.
    testsupport::AddFormula(formulas_, "PZ", 1, "R:REF(CLOSE,4);");
    SelectionScheme scheme;
    auto& group = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    group.conditions.push_back(Condition("PX", 1, "", 0));
    group.conditions.push_back(Condition("PZ", 1, "", 0));
    record_.scheme = &scheme;
    record_.flags = AnalysisParams::kBlockStatistics;
    // Run cannot be used here: every message of this job carries three values, so there is no end
    // message to wait for, and only the idle state shows that it is done.
    ASSERT_EQ(StartCalcThread(), 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "idle"));
    std::vector<int> indices;
    for (const Received& message : target_.messages) {
        indices.push_back(message.index);
        EXPECT_EQ(message.numbers.size(), 3U);
    }
    // The five stocks have indices 0 to 4. One more message follows with index 7, and it repeats
    // the last stock's values.
    ASSERT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 7}));
    // Each formula's last line at the last bar: one bar gives 0, and so
    // does an invalid value; the stock's own shares come last.
    const auto& rows = target_.messages;
    EXPECT_EQ(rows[0].numbers, (std::vector<double>{12, 10, GetCirculatingShares(finance.data(), &stocks_[0].code)}));
    // Only 600001 was given these finance figures, so the shares must not be carried over from one
    // stock to the next.
    EXPECT_NE(rows[1].numbers[2], rows[0].numbers[2]);
    EXPECT_EQ(rows[3].numbers[0], 0.0);
    EXPECT_EQ(rows[3].numbers[1], 0.0);
    EXPECT_EQ(rows[4].numbers[0], 12.0);
    EXPECT_EQ(rows[4].numbers[1], 0.0);
    EXPECT_EQ(rows[5].numbers, rows[4].numbers);
}

TEST_F(CalcJobTest, TheExchangeCalculationCopiesTheLinesOfTheInterval) {
    // This object carries just a name and a kind. The lines themselves come from the fixture's
    // formula of that name, so NONE fails only when they are to be computed.
    CExpression formula;
    formula.SetName("PX");
    formula.SetKind(1);
    CExpression unknown;
    unknown.SetName("NONE");
    unknown.SetKind(1);
    CStockInfo missing;
    missing.code = stocks_[0].code;
    missing.code.SetCode("600009");
    struct Case {
        int end;
        int start;
        int period;
        const CExpression* formula;
        const StockCode* stock;
        int result;
        int firstBarDate;
        std::vector<double> main;
    };
    const StockCode* code = &stocks_[0].code;
    const Case cases[] = {
        {20240104, 20240103, 6, &formula, code, kExchangeCopied, 20240103, {11, 12}},
        // A start before every bar starts at bar 1; the bar at or after
        // the end date closes the interval.
        {20240103, 0, 6, &formula, code, kExchangeCopied, 20240103, {11}},
        {20240110, 20240105, 6, &formula, code, kExchangeCopied, 20240105, {13, 14}},
        // A start after the end bar starts at bar 0.
        {20240104, 20240106, 6, &formula, code, kExchangeCopied, 20240102, {10, 11, 12}},
        {20240102, 0, 6, &formula, code, kExchangeNoBars, 0, {}},
        {20240104, 0, 6, &formula, &missing.code, kExchangeNoBars, 0, {}},
        {20240104, 0, 0, &formula, code, kExchangeBadRequest, 0, {}},
        {20240104, 0, 11, &formula, code, kExchangeBadRequest, 0, {}},
        // The first bar is set before the lines are computed.
        {20240104, 20240103, 6, &unknown, code, kExchangeNotComputed, 20240103, {}},
    };
    // Bars 1 and 2 lie between 20240103 and 20240104, so P gives 11 and 12. An end on 20240102 is
    // bar 0, before the earliest default start at bar 1, so nothing is left to copy. Periods 0 and
    // 11 are refused.
    for (const Case& c : cases) {
        std::array<std::array<FormulaValue, 8>, 3> values;
        ExchangeOutput output;
        for (int slot = 0; slot < 3; ++slot) {
            output.capacity[slot] = 8;
            // A real count is not negative, so a slot that still holds -7 afterwards was not
            // touched.
            output.slots[slot] = {-7, values[static_cast<std::size_t>(slot)].data()};
        }
        ExchangeRequest request;
        request.stock = c.stock;
        request.formula = c.formula;
        request.mainLine = "P";
        request.secondLine = "Q";
        request.endDate = c.end;
        request.startDate = c.start;
        request.period = c.period;
        request.output = &output;
        EXPECT_EQ(RvdExchCalc(&request), c.result) << c.end << " " << c.start << " " << c.period;
        EXPECT_EQ(request.firstBar != nullptr ? request.firstBar->time : 0, c.firstBarDate) << c.end;
        if (c.result != kExchangeCopied) continue;
        const auto n = static_cast<int>(c.main.size());
        ASSERT_EQ(output.slots[0].count, n);
        ASSERT_EQ(output.slots[1].count, n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(values[0][static_cast<std::size_t>(i)].value, c.main[static_cast<std::size_t>(i)]) << c.end;
            EXPECT_EQ(values[1][static_cast<std::size_t>(i)].value, 12.0);
        }
        // No third line: its slot is left alone.
        EXPECT_EQ(output.slots[2].count, -7);
    }
    EXPECT_EQ(RvdExchCalc(nullptr), kExchangeBadRequest);

    // A slot without an array, or too small an array, fails after the
    // slots before it were filled.
    std::array<FormulaValue, 8> main;
    ExchangeOutput output;
    output.capacity[0] = 8;
    output.capacity[1] = 8;
    // Slot 1 has a capacity but no array. Slot 0 is filled before that matters: without a start
    // date the copy runs from bar 1 to bar 4, the end date's bar, which makes four values.
    output.slots[0].values = main.data();
    ExchangeRequest request;
    request.stock = code;
    request.formula = &formula;
    request.mainLine = "P";
    request.secondLine = "Q";
    request.endDate = 20240106;
    request.period = 6;
    request.output = &output;
    EXPECT_EQ(RvdExchCalc(&request), kExchangeCopyFailed);
    EXPECT_EQ(output.slots[0].count, 4);
    output.capacity[0] = 3;
    // Without a second line only slot 0 can fail: its four values do not fit a capacity of 3, and
    // the call reports that instead of copying part of them.
    request.secondLine = "";
    EXPECT_EQ(RvdExchCalc(&request), kExchangeCopyFailed);
}

// A monitoring item over the fixture's stocks with one condition.
struct WatchedItem {
    // The item points to the parameters inside the same object, so a WatchedItem must not be
    // copied or moved. The condition belongs to the caller, who has to keep it until the monitor
    // has ended.
    WatchedItem(CSelectCondition* condition, const std::vector<const CStockInfo*>& stocks) {
        parameters.condition = condition;
        // Lies after the stored bars, so the last bar is the one tested unless a test sets an
        // earlier date.
        parameters.first = 20240110;
        item.parameters = &parameters;
        item.stocks = stocks;
    }
    AnalysisParams parameters;
    MonitorItem item;
};

TEST_F(CalcJobTest, TheMonitorReportsHitsUntilStoppedAndDropsItemsAnsweredWithZero) {
    // The pauses fit one millisecond for each stock, held between 50 and 500: 120 stocks give 120,
    // while 0 and 20 give the lower bound and 2000 the upper.
    const std::pair<std::size_t, DWORD> pauses[] = {{0, 50}, {20, 50}, {120, 120}, {2000, 500}};
    for (const auto& [stocks, pause] : pauses) EXPECT_EQ(ConditionMonitor::StockPause(stocks), pause);

    auto above = Condition("PX", 1, "P", 0, "12");
    auto below = Condition("PX", 1, "P", 1, "12");
    WatchedItem dropped(above.get(), range_);
    WatchedItem kept(below.get(), range_);
    // The first item's interval is the shortest pass.
    dropped.item.interval = 60;
    // The second window: the last three bars before 01-05.
    kept.parameters.first = 20240105;
    // On 20240104, the last bar of this window, the closes are 12, 12 and 10, so only 600003 is
    // below 12. The closes 10 and 11 of 600001 on the window's earlier bars give no hit.
    kept.parameters.second = 3;
    MonitorItemList items{&dropped.item, &kept.item};
    // Item 0 is answered with 0 and switched off after its first hit, item 1 with 8 and kept. Each
    // gives one hit in the first pass, so a third message shows that a second pass has run.
    target_.hitAnswers = {0, 8};
    CalcJobContext& job = GetCalcJobContext();
    // The list and the conditions stay with the test, which therefore has to wait for the
    // monitor's end before it may return.
    PrepareConditionMonitor(&items, target_.window, &formulas_);
    const std::uint64_t start = plat::Clock::Now();
    ASSERT_EQ(StartCalcWorker(&CalcThreadProc), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return target_.messages.size() >= 3; }, "two passes' hits"));
    StopCalcWorker();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return job.monitorState.load() == 0; }, "the monitor's end"));
    ASSERT_GE(target_.messages.size(), 4U);
    EXPECT_EQ(target_.messages.back().code, kCalcMonitorHit);
    // The last message has no hit record, so the window stored it with the default index.
    EXPECT_EQ(target_.messages.back().index, -1);
    // 600001 is above 12 at its last bar; 600003 is below it at 01-04.
    EXPECT_EQ(target_.messages[0].stock, "600001");
    EXPECT_EQ(target_.messages[0].index, 0);
    EXPECT_EQ(target_.messages[0].condition, "[日线]:PX指标线P大于12");
    EXPECT_EQ(target_.messages[1].stock, "600003");
    EXPECT_EQ(target_.messages[1].index, 1);
    EXPECT_EQ(target_.messages[2].stock, "600003");
    EXPECT_EQ(dropped.item.enabled.load(), 0);
    EXPECT_EQ(kept.item.enabled.load(), 1);
    // The dropped item was still part of the first pass, in which its hit was found.
    EXPECT_GE(dropped.item.passes.load(), 1);
    // Two passes of at least a minute each, or one and its stocks' pauses.
    EXPECT_GE(plat::Clock::Now() - start, 60000U + 150U);
}

// A list whose throttle would stretch a pass far past the interval (120
// stocks, 120 ms after each: 14.4 s) is spread over the interval instead,
// so every stock is watched once a second; a short list keeps its pauses.
TEST_F(CalcJobTest, AMonitorWatchesALongListOncePerInterval) {
    // No close comes near 1000, so the window gets no hits and the time measured is that of the
    // passes alone.
    auto never = Condition("PX", 1, "P", 0, "1000");
    std::vector<const CStockInfo*> stocks;
    // Repeats the three stocks 40 times to reach 120 entries; the list holds pointers, so repeats
    // do no harm.
    for (int i = 0; i < 40; ++i) stocks.insert(stocks.end(), range_.begin(), range_.end());
    WatchedItem watched(never.get(), stocks);
    watched.item.interval = 1;
    MonitorItemList items{&watched.item};
    PrepareConditionMonitor(&items, target_.window, &formulas_);
    const std::uint64_t start = plat::Clock::Now();
    ASSERT_EQ(StartCalcWorker(&CalcThreadProc), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return watched.item.passes.load() >= 2; }, "two passes"));
    const std::uint64_t twoPasses = plat::Clock::Now() - start;
    StopCalcWorker();
    ASSERT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().monitorState.load() == 0; }, "the end"));
    EXPECT_GE(twoPasses, 2000U);
    // Far below the 14.4 s of a throttled pass: other threads' sleeps move
    // virtual time too while a loaded machine runs the pass slowly.
    EXPECT_LT(twoPasses, 6000U);
}

TEST_F(CalcJobTest, AMonitorWithoutItemsEndsAfterOnePass) {
    MonitorItemList items;
    PrepareConditionMonitor(&items, target_.window, &formulas_);
    ASSERT_EQ(StartCalcWorker(&CalcThreadProc), 0);
    // Nobody stops this monitor: with nothing to watch it ends by itself and still sends its
    // closing message.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().monitorState.load() == 0; }, "the end"));
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcMonitorHit}));
    // An item with neither condition nor scheme cannot be watched.
    WatchedItem nothing(nullptr, range_);
    items.push_back(&nothing.item);
    target_.messages.clear();
    PrepareConditionMonitor(&items, target_.window, &formulas_);
    ASSERT_EQ(StartCalcWorker(&CalcThreadProc), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().monitorState.load() == 0; }, "the end"));
    EXPECT_EQ(target_.Codes(), (std::vector<WPARAM>{kCalcMonitorHit}));
}

}  // namespace

namespace {

// The block report's columns over the now data of three members: one
// risen, one fallen without trades, one without previous close or
// finance figures.
TEST(BlockColumnFunctionsTest, ColumnsComputeFromTheMembersNowData) {
    struct Member {
        const char* code;
        int previous, last, volume;
        float amount;
        double shares, earnings;
    };
    const Member given[] = {{"600001", 1000, 1100, 50, 5000.0f, 1000.0, 0.5},
                            {"600002", 2000, 1900, 0, 0.0f, 3000.0, 1.0},
                            {"600003", 0, 500, 10, 100.0f, 0.0, 0.0}};
    NowQuoteRecord records[3];
    // The functions are handed base pointers but compute from quote fields, so the members have to
    // be NowQuoteRecord objects.
    std::vector<const CStockInfo*> members;
    for (int i = 0; i < 3; ++i) {
        records[i].code.SetCode(given[i].code);
        records[i].referencePrice = given[i].previous;
        records[i].last = given[i].last;
        records[i].volume = given[i].volume;
        records[i].amount = given[i].amount;
        // Prices are whole numbers in hundredths: 1100 stands for 11.00.
        records[i].priceDivisor = 100;
        records[i].circulatingShares = given[i].shares;
        records[i].earningsPerShare = given[i].earnings;
        members.push_back(&records[i]);
    }
    struct Case {
        const char* name;
        double number;
        const char* text;
    };
    const Case cases[] = {
        {"BK_ZHANGDIEFUDU", 2.5, ""},
        {"BK_Q_ZHANGDIEFUDU", -2000.0 / 70000.0 * 100.0, ""},
        {"BK_VOL", 60.0, ""},
        {"BK_AMOUNT", 5100.0, ""},
        {"BK_DEAL", 200.0 / 3.0, ""},
        {"BK_HUANSHOULV", 50.0 / 4000.0 * 0.0001, ""},
        {"BK_SHIYING", 68000.0 / 3500.0, ""},
        {"BK_LINGZHANG", kFormulaInvalid, "600001"},
        {"BK_LINGDIE", kFormulaInvalid, "600002"},
        {"BK_NUM", 3.0, ""},
    };
    const std::vector<const CStockInfo*> none;
    // The changes are +10% and -5%, on average 2.5; the third member has no previous close and is
    // left out. Weighted by shares they are 1 * 1000 - 1 * 3000 = -2000 over a previous value of
    // 10 * 1000 + 20 * 3000 = 70000. Two of three members traded. Turnover ignores the volume 10
    // of the member without shares, and the price to earnings ratio is 11 * 1000 + 19 * 3000 =
    // 68000 over 500 + 3000 = 3500.
    for (const Case& c : cases) {
        ReportColumnDef column;
        column.id = 11364;
        column.function = FindBlockColumnFunction(c.name);
        ASSERT_NE(column.function, nullptr) << c.name;
        ResultColumnSet set;
        column.ComputeForBlock(&set, &members);
        EXPECT_NEAR(set.Number(11364), c.number, 1e-9) << c.name;
        EXPECT_EQ(set.Text(11364), c.text) << c.name;
        // A block without members has no change, leader or ratio.
        ResultColumnSet empty;
        column.ComputeForBlock(&empty, &none);
        // A sum or count over no members is 0, while an average or ratio would divide by zero and
        // is reported as invalid. The names are turned into strings so that their text is compared
        // and not their addresses.
        const bool sums = c.name == std::string("BK_VOL") || c.name == std::string("BK_AMOUNT") ||
                          c.name == std::string("BK_NUM");
        EXPECT_EQ(empty.Number(11364), sums ? 0.0 : kFormulaInvalid) << c.name;
        EXPECT_EQ(empty.Text(11364), "") << c.name;
    }
    // The lookup tells upper from lower case, so a name spelled differently finds nothing.
    EXPECT_EQ(FindBlockColumnFunction("BK_Num"), nullptr);
}

// A block's turnover counts each member's circulating shares as the stock
// table does (above 10000 in ten thousands), so a block of one stock shows
// the stock's turnover in percent.
TEST(BlockColumnFunctionsTest, TurnoverCountsSharesAsTheStockTable) {
    struct Case {
        std::vector<double> shares;
        double percent;
    };
    // 300 lots of 100 shares each member.
    const Case cases[] = {
        {{30000.0}, 1.0},
        {{1000.0}, 30000.0 / 1000.0 * 0.0001},
        {{30000.0, 1000.0}, 60000.0 / 1003.0 * 0.0001},
    };
    // Each member trades 300 * 100 = 30000 shares. 30000 circulating shares count as 3, which
    // gives 30000 / 3 * 0.0001 = 1.0, while 1000 is not above 10000 and counts as it is. In the
    // mixed block the scaling comes before the sum: 3 + 1000 = 1003.
    for (const Case& c : cases) {
        // Sized once at the start, so the pointers collected below stay good.
        std::vector<NowQuoteRecord> records(c.shares.size());
        std::vector<const CStockInfo*> members;
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].volume = 300;
            records[i].lotSize = 100;
            records[i].circulatingShares = c.shares[i];
            members.push_back(&records[i]);
        }
        ReportColumnDef column;
        column.id = 11364;
        column.function = FindBlockColumnFunction("BK_HUANSHOULV");
        ResultColumnSet set;
        column.ComputeForBlock(&set, &members);
        EXPECT_NEAR(set.Number(11364), c.percent, 1e-12) << c.shares.size() << " members, first " << c.shares[0];
    }
}

}  // namespace
