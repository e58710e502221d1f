#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "disk/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaMarkers.h"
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
    LPARAM flags = 0;
    int selected = 0;
    int index = -1;
    int total = 0;
    std::string stock;
    bool reported = false;
    double value = 0.0;
    int firstId = 0;
    int endId = 0;
    std::vector<std::string> columns;
};

// A window of the test's thread that keeps what the jobs send it.
class JobTarget {
public:
    JobTarget() {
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

private:
    static JobTarget*& Active() {
        static JobTarget* target = nullptr;
        return target;
    }
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
            if (received.reported) received.value = progress.value->value;
        } else if (wParam == kCalcColumnsAdded) {
            const auto& notice = *reinterpret_cast<const ColumnNotice*>(lParam);
            received.firstId = notice.firstId;
            received.endId = notice.endId;
            for (const auto& column : notice.columns->Columns()) received.columns.push_back(column.name.str());
        } else {
            received.flags = lParam;
        }
        Active()->messages.push_back(received);
        return 0;
    }
};

const char* const kCodes[] = {"600001", "600002", "600003"};

// The bar files and the settings folder are those of each test's folder.
const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               ResetLocalDataPaths();
                               ResetAppPathCache();
                           }),
                           true);

class CalcJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_.Install();
        InitLocalDataPaths();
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
        job.range = range_;
        job.lineIds = CalcJobContext::kFirstLineId;
        record_.range = &range_;
        record_.flags = AnalysisParams::kSingleCondition;
    }

    void TearDown() override {
        CalcJobContext& job = GetCalcJobContext();
        EXPECT_TRUE(testsupport::WaitUntil([&] { return job.state.load() <= 0; }, "the job's end"));
        job.record = nullptr;
        job.target = HWND();
        job.range.clear();
        ClearStockHits(true);
    }

    // Starts the job and serves its messages until it has ended.
    void Run(int expected = 1) {
        ASSERT_EQ(StartCalcThread(), expected);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return target_.Ended(); }, "the job's end message"));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "idle"));
    }

    // A selection that registers a column: the job then waits in its first
    // send, the column notice, until this thread serves it.
    void StartJobWaitingInItsFirstSend(ReportColumnList*& columns) {
        condition_ = Condition("PX", 1, "P", 0, "12");
        record_.condition = condition_.get();
        columns->push_back(&column_);
        record_.columns = &columns;
        ASSERT_EQ(StartCalcThread(), 1);
    }

    // The codes of the stocks reported as selected.
    std::vector<std::string> Selected() const {
        std::vector<std::string> codes;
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
    EXPECT_EQ(plat::Clock::Now(), before);

    GetCalcJobContext().range.clear();
    EXPECT_EQ(StartCalcThread(), -2);
    record_.range = nullptr;
    EXPECT_EQ(StartCalcThread(), -1);
    GetCalcJobContext().record = nullptr;
    EXPECT_EQ(StartCalcThread(), -1);
    EXPECT_TRUE(target_.messages.empty());
}

TEST_F(CalcJobTest, AStockSelectionReportsEveryStockAndNumbersItsColumns) {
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
    EXPECT_EQ(notice.endId, 11326);
    EXPECT_EQ(notice.columns, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(first.id, 11324);
    EXPECT_EQ(second.id, 11325);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"600001"}));
    for (int i = 0; i < 3; ++i) {
        const Received& progress = target_.messages[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(progress.index, i);
        EXPECT_EQ(progress.total, 3);
        EXPECT_EQ(progress.selected, 1);
        EXPECT_EQ(progress.stock, kCodes[i]);
    }
    EXPECT_EQ(target_.messages.back().flags, AnalysisParams::kSingleCondition);
    // The next job's columns start where this one left the counter.
    EXPECT_EQ(GetCalcJobContext().lineIds.load(), 11364);
    EXPECT_EQ(GetCalcJobContext().Description().Left(23), "1.下列条件之一成立\r\n1.1");

    target_.messages.clear();
    Run();
    EXPECT_EQ(target_.messages[0].firstId, 11364);
}

TEST_F(CalcJobTest, BlockColumnsKeepTheirIdsAndNoColumnsAreNotAnnounced) {
    CalcJobContext& job = GetCalcJobContext();
    CalcEngine engine(job.state, job.lineIds);
    engine.PrepareJob(target_.window, nullptr, record_);
    ResultColumnSet set;
    ReportColumnDef first;
    first.id = 20;
    first.name = "领涨";
    ReportColumnDef second;
    second.id = 30;
    ReportColumnList columns{&first, &second};
    EXPECT_FALSE(engine.RegisterResultColumns(&set, {}));
    EXPECT_FALSE(engine.RegisterResultColumns(nullptr, columns));
    EXPECT_TRUE(target_.messages.empty());
    EXPECT_EQ(job.lineIds.load(), 11324);
    EXPECT_TRUE(engine.RegisterBlockColumns(&set, columns));
    ASSERT_EQ(target_.messages.size(), 1U);
    EXPECT_EQ(target_.messages[0].firstId, 20);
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
    const Case cases[] = {
        {0, 0, {{{20240106, 4}, {20240105, 3}}, {{20240103, 1}, {20240102, 0}}, {{20240105, 3}, {20240103, 1}}}},
        {20240103, 20240105, {{{20240105, 3}}, {{20240103, 1}}, {{20240105, 3}, {20240103, 1}}}},
        {20240107, 20240109, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        record_.flags = AnalysisParams::kSingleCondition | AnalysisParams::kHistoryMode | AnalysisParams::kKeepHits;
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
    falling.windowA = 0;
    falling.windowB = 2;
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

TEST_F(CalcJobTest, FinanceConditionsReadTheFinanceRecordOrTheQuote) {
    std::array<float, 40> finance{};
    finance[0] = 1.0f;
    finance[35] = 0.8f;  // "每股收益(元)"
    data_.SetFinance("600002", finance);
    LiveQuoteRecord quote;
    quote.price = 1500;
    data_.AddStock(0x1101, "600003", testsupport::DayBars({1}), 100, 2);
    data_.SetQuote("600003", quote);
    SelectionScheme scheme;
    auto& any = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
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
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GetCalcJobContext().state.load() == 0; }, "the job's end"));
    for (const Received& message : target_.messages) EXPECT_NE(message.code, kCalcItemDone);
}

TEST_F(CalcJobTest, TheMonitorWorkerFollowsTheSameProtocol) {
    const LPTHREAD_START_ROUTINE worker = [](LPVOID parameter) -> DWORD {
        auto& state = *static_cast<std::atomic<int>*>(parameter);
        state.store(CalcJobContext::kRunning);
        while (state.load() == CalcJobContext::kRunning) Sleep(10);
        state.store(CalcJobContext::kIdle);
        return 0;
    };
    EXPECT_EQ(StartCalcWorker(worker), 0);
    EXPECT_EQ(StartCalcWorker(worker), 1);
    StopCalcWorker();
    EXPECT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().monitorState.load() == 0; }, "the monitor"));
}

// The keys of a section of "IntelligentSelect.ini".
std::vector<std::string> SectionKeys(const char* section) {
    const CString path = GetAppPath(kPathSetting) + "IntelligentSelect.ini";
    char buffer[1024] = {};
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
    for (const Case& c : cases) {
        record_.first = c.end;
        record_.second = c.bars;
        target_.messages.clear();
        Run();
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
    ASSERT_FALSE(plat::PathExists(path.str()));
    Run();
    EXPECT_EQ(SectionKeys("PX"), (std::vector<std::string>{"600001="}));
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
    EXPECT_EQ(values, (std::vector<double>{12.0, 12.0, 10.0}));
    EXPECT_TRUE(SectionKeys("PX").empty());
}

}  // namespace
