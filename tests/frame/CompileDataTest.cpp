/*
 * Drives a page frame through its "Compile Data" message, whose wParam is a code and whose lParam
 * is a number or a record, and checks the answers, the progress windows and what the frame passes
 * on to other windows. One CompileDataWnd plays the block-tree, screening or alarm window and
 * records the codes it receives. The job tests add formulas and local bar files and let the
 * calculation run in the background, so they wait for its end before their data goes away. The
 * shared state and services are reset after each test.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcJobContext.h"
#include "formula/CExpression.h"
#include "formula/CalcJobRecords.h"
#include "formula/ExchangeCalculation.h"
#include "formula/FormulaLibrary.h"
#include "formula/MonitorHitRecord.h"
#include "formula/MonitorItem.h"
#include "formula/NameValuePair.h"
#include "frame/CompileDataServices.h"
#include "frame/CompileDataState.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HeadlessDesktop.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/formula/FormulaDataWindowStub.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/SelectionFixtures.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CDlgProgress.h"

namespace frametest {
namespace {

// The bar files and the settings folder are those of each test's folder.
const bool g_pathsReset = (testsupport::AddPerTestReset([] {
                               // Both hold on to paths once they are worked out. Kept across
                               // tests, they would lead into the folder of an earlier test.
                               ResetLocalDataPaths();
                               ResetAppPathCache();
                           }),
                           true);

// A window of the formula manager: it keeps the "Compile Data" codes it
// is sent and answers them with a set value.
class CompileDataWnd : public CWnd {
public:
    BOOL Make(CWnd* parent) { return Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), parent, 0); }

    std::vector<WPARAM> codes;
    // Grows in step with codes: the entry at the same index belongs to the same message.
    std::vector<LPARAM> arguments;
    LRESULT answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Creation and other window messages must still reach the base class, or the window would
        // not work as one. They are not recorded either, so codes holds only what the frame sent.
        if (message != g_msgCompileData) return CWnd::WindowProc(message, wParam, lParam);
        codes.push_back(wParam);
        arguments.push_back(lParam);
        return answer;
    }
};

CString StatusText(CDlgProgress* dialog) {
    CString text;
    dialog->m_status.GetWindowText(text);
    return text;
}

class CompileDataTest : public PageFrameTest {
protected:
    void SetUp() override {
        PageFrameTest::SetUp();
        plat::Desktop::Install(desktop_);
        // The frame class matters: Recording() casts to CRecordingFrame without a check.
        frame_ = Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame));
        ASSERT_NE(frame_, nullptr);
        manager_.Make(frame_);
    }
    void TearDown() override {
        CompileDataState& state = GetCompileDataState();
        // A test that stops early may leave a dialog open. The dialogs must go before the state is
        // replaced, because the state holds the pointers used to reach them. The list copies both
        // pointers first, so it doesn't matter if closing a dialog changes the state.
        for (CDlgProgress* dialog : {state.jobProgress, state.statsProgress}) {
            if (dialog != nullptr) dialog->DestroyWindow();
        }
        state = CompileDataState();
        // Services set by a test may reach into that test's own objects, so they must not survive
        // it.
        GetCompileDataServices() = CompileDataServices();
        DestroyAllMarketTables();
        plat::Desktop::Install(nullptr);
        PageFrameTest::TearDown();
    }

    // SendMessage returns after the frame has handled the code, so a test can check the effects
    // right away.
    LRESULT Send(WPARAM code, LPARAM lParam) { return frame_->SendMessage(g_msgCompileData, code, lParam); }
    // Takes records and texts. A bare 0 would fit both overloads equally well and not compile,
    // which is why the tests write LPARAM(0) for null.
    LRESULT Send(WPARAM code, const void* record) { return Send(code, reinterpret_cast<LPARAM>(record)); }

    CRecordingFrame* Recording() const { return static_cast<CRecordingFrame*>(frame_); }

    std::shared_ptr<plat::HeadlessDesktop> desktop_ = std::make_shared<plat::HeadlessDesktop>();
    CChildFrame* frame_ = nullptr;
    CompileDataWnd manager_;
};

TEST_F(CompileDataTest, TheStatisticsWindowShowsEachPassAndClampsTheImportPercent) {
    CompileDataState& state = GetCompileDataState();
    // Code 22 names the window that is told about the run; code 14 with a text then opens the
    // progress window.
    Send(22, &manager_);
    Send(14, "准备...");
    CDlgProgress* dialog = state.statsProgress;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_nStopMode, 4);
    struct Case {
        WPARAM code;
        int value;
        const char* text;
        float bar;
    };
    // Code 13 carries two passes in one number: 99 is 99 percent of the single-stock pass, while
    // 150 is 50 percent of the block pass, with 100 taken off. Code 36 is a plain percent held
    // between 0 and 100, so 130 shows 100 and -5 shows 0.
    const Case cases[] = {{13, 150, "板块统计...", 0.5f},   {13, 99, "单股计算...", 0.99f},
                          {36, 130, "导入中: 100%...", 1.0f}, {36, -5, "导入中: 0%...", 0.0f}};
    for (const Case& c : cases) {
        Send(c.code, c.value);
        EXPECT_EQ(StatusText(dialog), c.text) << c.code << " " << c.value;
        EXPECT_FLOAT_EQ(dialog->m_bar.GetFraction(), c.bar) << c.code << " " << c.value;
    }

    // Closed by the null text; a statistics step then stops the run and
    // tells the block-tree window.
    Send(14, LPARAM(0));
    EXPECT_EQ(state.statsProgress, nullptr);
    Send(13, 40);
    // Nothing was sent to the window while the progress window was open. The single 3 comes from
    // the step that found it closed.
    EXPECT_EQ(manager_.codes, (std::vector<WPARAM>{3}));
    Send(12, LPARAM(0));
    EXPECT_EQ(state.blockTreeWindow, HWND());
}

TEST_F(CompileDataTest, AlarmHitsSoundOnceUntilSilencedAndShowTheirText) {
    const CString sound = GetAppPath(kPathSetting) + "AlarmSound.wav";
    // The sound file has to be there, but only its path is compared, so any content will do.
    ASSERT_TRUE(plat::ReplaceFileContents(sound.str(), "RIFF"));
    const std::string played = "PlaySound " + plat::HostPath(sound.str()).string() + " loop";
    MonitorHitRecord hit;
    // The digits are month, day, hour and minute: 12141035 reads as 12-14 10:35 in the prompt
    // below.
    hit.time = 12141035;
    hit.stock.marketType = 0x1101;
    hit.stock.SetCode("600050");
    hit.conditionText = "MA5上穿MA10";
    EXPECT_EQ(Send(27, LPARAM(0)), -1);

    // The window replies 14, yet the frame answers 8: it passes on that one bit. The reply of 4
    // further down therefore gives 0.
    manager_.answer = 2 | 4 | 8;
    Send(28, &manager_);
    EXPECT_EQ(Send(27, &hit), 8);
    EXPECT_EQ(Send(27, &hit), 8);
    Send(29, LPARAM(0));
    Send(27, &hit);
    // Three hits start the sound just twice. The second hit finds it already playing, and the
    // third may start it again because code 29 stopped it in between.
    EXPECT_EQ(desktop_->Calls(), (std::vector<std::string>{played, "StopSounds", played}));
    // The text isn't held back like the sound: each of the three hits shows its own.
    ASSERT_EQ(Recording()->prompts.size(), 3u);
    // The hit has no description, and the text puts 无 in its place.
    EXPECT_EQ(Recording()->prompts[0],
              "股票600050预警提示信息开始\r\n\r\n预警条件:MA5上穿MA10\r\n预警时间:12-14 10:35\r\n预警描述:无\r\n\r\n"
              "股票600050预警提示信息终止\r\n\r\n");

    // Without a sound flag nothing plays; the engine's keep-watching flag
    // is the answer.
    Send(29, LPARAM(0));
    // Code 29 above may have logged a stop; clearing the log leaves only what the next hit does.
    desktop_->ClearCalls();
    manager_.answer = 4;
    EXPECT_EQ(Send(27, &hit), 0);
    EXPECT_TRUE(desktop_->Calls().empty());

    // The switch is written even when no alarm list was ever made.
    Send(40, LPARAM(0));
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(IniReadInt("选项", "预警开关", -1, GetOptionsFilePath()), 0);
    Send(40, 1);
    EXPECT_EQ(IniReadInt("选项", "预警开关", -1, GetOptionsFilePath()), 1);
}

TEST_F(CompileDataTest, TheAlarmListOutlivesThePageThatMadeIt) {
    // The service below captures nothing, so the windows it makes need static storage. The vector
    // owns them, and its size counts how often the service ran.
    static std::vector<std::unique_ptr<CWnd>> made;
    made.clear();
    GetCompileDataServices().makeAlarmList = [](CWnd* owner) {
        made.push_back(std::make_unique<CWnd>());
        made.back()->CreateEx(0, nullptr, "预警列表", WS_POPUP, CRect(0, 0, 50, 50), owner, 0);
        return made.back()->m_hWnd;
    };
    CChildFrame* other = Open(RUNTIME_CLASS(CViewCutPage), kPageTypeReport, RUNTIME_CLASS(CRecordingFrame), "乙");
    ASSERT_NE(other, nullptr);
    // The second page makes the list, so that closing this page puts the list's owner to the test
    // while the fixture's frame stays open.
    other->SendMessage(g_msgCompileData, 41, 1);
    const HWND list = GetCompileDataState().alarmList;
    ASSERT_TRUE(::IsWindowVisible(list));
    other->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(list)) << "alarms keep watching when a page closes";
    Send(41, 1);
    // The first page gets the list that already exists; the service isn't asked for a second one.
    EXPECT_EQ(GetCompileDataState().alarmList, list);
    EXPECT_EQ(made.size(), 1u);
    // The windows are static and would otherwise outlive the fixture and its desktop.
    made.clear();
}

TEST_F(CompileDataTest, TheDataRequestsAnswerFromTheMarketTables) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "上证指数", 3000000}});
    const StockCode index = shelltest::TickerCode(0x1100, "1A0001");
    const StockCode unknown = shelltest::TickerCode(0x1100, "1A0999");
    // The answer is the address of the stock record packed into an LRESULT. The two requests below
    // must give the same address, so a copy of the record would fail.
    const auto* stock = reinterpret_cast<const CStockInfo*>(Send(0x10008, &index));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetName(), "上证指数");
    EXPECT_EQ(Send(0x10001, "1A0001"), reinterpret_cast<LRESULT>(stock));
    EXPECT_EQ(Send(19, &index), reinterpret_cast<LRESULT>(stock));
    EXPECT_EQ(Send(0x10008, &unknown), 0);
    // 1000 is the value the market was added with. Code 0x10002 reaches it through a stock code,
    // code 68 through the bare market type passed as a number.
    EXPECT_EQ(Send(0x10002, &index), 1000);
    EXPECT_EQ(Send(68, 0x1100), 1000);
    EXPECT_EQ(Send(0x10003, &index), GetPriceDecimals(&index));
    // Every data request and every pointer request answers 0 for null,
    // the alarm hit -1.
    for (const WPARAM code : {0x10001u, 0x10002u, 0x10003u, 0x10004u, 0x10005u, 0x10006u, 0x10007u, 0x10008u, 19u,
                              30u, 80u, 29865u, 29867u}) {
        EXPECT_EQ(Send(code, LPARAM(0)), 0) << code;
    }
    EXPECT_EQ(Send(39, LPARAM(0)), 1);
    EXPECT_EQ(Send(69, LPARAM(0)), 2);
}

// A screening job over three stocks of local bar files: the screening
// window gets every stock and the end, the frame keeps the progress
// window until the screening window's code 5.
class CompileDataJobTest : public CompileDataTest {
protected:
    void SetUp() override {
        CompileDataTest::SetUp();
        library_.Install();
        InitLocalDataPaths();
        testsupport::AddFormula(library_.Formulas(), "PX", 1, "P:CLOSE;");
        // The last closes are 14, 10 and 13 against a condition value of 12, so the first and
        // third stocks end above it and the second below.
        const std::vector<int> closes[] = {{10, 11, 14}, {14, 13, 10}, {10, 14, 13}};
        const char* const codes[] = {"600001", "600002", "600003"};
        for (int i = 0; i < 3; ++i) {
            auto& stock = stocks_[static_cast<std::size_t>(i)];
            ASSERT_TRUE(data_.StoreDayBarShare(stock, codes[i], closes[i]));
            // The pointers stay valid because the stocks are a fixed array in the fixture and
            // never move.
            range_.push_back(&stock);
        }
        // Stands in for the range lookup: any entry at all yields the three stocks, no entry
        // yields an empty list. Tests choose between the two by filling items_ or leaving it
        // empty. The result lives in static storage, since the caller gets a pointer to it.
        GetCompileDataServices().collectRange = [](const void* items) -> std::vector<CStockInfo*>* {
            const auto& entries = *static_cast<const std::vector<NameValuePair>*>(items);
            Collected().clear();
            if (!entries.empty()) Collected() = Active()->range_;
            return &Collected();
        };
        // The service finds the running test through this pointer, so it must be set before a job
        // starts.
        Active() = this;
        condition_ = testsupport::Condition("PX", 1, "P", 0, "12");
        record_.flags = AnalysisParams::kSingleCondition;
        record_.condition = condition_.get();
        record_.range = &items_;
        GetCompileDataState().screeningWindow = manager_.m_hWnd;
    }
    void TearDown() override {
        // The job works on the record, condition and stocks of this fixture. It has to be over
        // before any of them is destroyed, and only then may the shared pointer to the record be
        // cleared.
        EXPECT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().state.load() <= 0; }, "the job's end"));
        GetCalcJobContext().record = nullptr;
        Active() = nullptr;
        CompileDataTest::TearDown();
    }

    static CompileDataJobTest*& Active() {
        static CompileDataJobTest* test = nullptr;
        return test;
    }
    static std::vector<CStockInfo*>& Collected() {
        static std::vector<CStockInfo*> stocks;
        return stocks;
    }

    FormulaLibrary library_;
    FormulaDataWindowStub data_;
    std::array<CStockInfo, 3> stocks_;
    std::vector<CStockInfo*> range_;
    std::vector<NameValuePair> items_;
    AnalysisParams record_;
    std::unique_ptr<CSelectCondition> condition_;
};

TEST_F(CompileDataJobTest, AScreeningReportsToTheScreeningWindowUnderItsProgressWindow) {
    // An empty range starts nothing.
    EXPECT_EQ(Send(29865, &record_), 0);
    EXPECT_EQ(boxes_, (std::vector<CString>{"股票范围里没有股票列表，不能选股！"}));
    EXPECT_EQ(GetCompileDataState().jobProgress, nullptr);

    items_.push_back({"上证A股", 0x1101});
    ASSERT_EQ(Send(29865, &record_), 1);
    CDlgProgress* dialog = GetCompileDataState().jobProgress;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(StatusText(dialog), "进行中...");
    EXPECT_EQ(dialog->m_nStopMode, 6);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !manager_.codes.empty() && manager_.codes.back() == 5; },
                                       "the job's end"));
    // Each of the three stocks sends a 4, the one below the condition value included, and the 5
    // follows last.
    EXPECT_EQ(manager_.codes, (std::vector<WPARAM>{4, 4, 4, 5}));
    // The screening window counts the job on.
    const CalcCountRecord count{12, 3};
    Send(17, &count);
    EXPECT_EQ(StatusText(dialog), "进行中: 3 / 12");
    EXPECT_FLOAT_EQ(dialog->m_bar.GetFraction(), 0.25f);
    // A total of zero has no percentage; the bar must go to 0 instead of dividing.
    const CalcCountRecord none{0, 0};
    Send(17, &none);
    EXPECT_FLOAT_EQ(dialog->m_bar.GetFraction(), 0.0f);
    // Within a whole percent the window is not redrawn; the end always is.
    const std::pair<CalcCountRecord, const char*> steps[] = {
        {{400, 3}, "进行中: 0 / 0"}, {{400, 4}, "进行中: 4 / 400"}, {{400, 7}, "进行中: 4 / 400"},
        {{400, 400}, "进行中: 400 / 400"}};
    for (const auto& [step, text] : steps) {
        Send(17, &step);
        EXPECT_EQ(StatusText(dialog), text) << step.done;
    }

    manager_.codes.clear();
    // Sent to the frame, code 5 is passed on to the screening window and also closes the progress
    // window.
    Send(5, LPARAM(0));
    EXPECT_EQ(manager_.codes, (std::vector<WPARAM>{5}));
    EXPECT_EQ(GetCompileDataState().jobProgress, nullptr);
}

TEST_F(CompileDataJobTest, TheMonitorStartsAndStopsThroughTheFrameAndItsHitsReachTheAlarmEngine) {
    Send(28, &manager_);
    // With 8 the alarm window asks to keep watching, so the item must still be enabled when the
    // monitor ends.
    manager_.answer = 8;
    MonitorItem item;
    item.parameters = &record_;
    item.stocks = {&stocks_[0], &stocks_[1]};
    record_.first = 20240110;
    MonitorItemList items{&item};
    EXPECT_EQ(Send(25, LPARAM(0)), 0);
    ASSERT_EQ(Send(25, &items), 1);
    // 600001 ends above 12: the engine weighs the hit and keeps the item.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !manager_.codes.empty(); }, "the first hit"));
    EXPECT_EQ(manager_.codes.front(), 0U);
    // A running monitor keeps its items.
    EXPECT_EQ(Send(25, &items), 1);
    Send(26, LPARAM(0));
    // The item and the list are locals that the monitor reads, so it must have stopped before this
    // test returns.
    ASSERT_TRUE(testsupport::WaitUntil([] { return GetCalcJobContext().monitorState.load() == 0; }, "the end"));
    EXPECT_EQ(item.enabled.load(), 1);
}

TEST_F(CompileDataJobTest, TheExchangeCalculationAnswersItsResultCode) {
    EXPECT_EQ(Send(66, LPARAM(0)), kExchangeBadRequest);
    CExpression formula;
    formula.SetName("PX");
    formula.SetKind(1);
    std::array<FormulaValue, 4> values;
    ExchangeOutput output;
    // The caller owns the value buffer and states its size; the calculation fills the buffer and
    // reports how much it used in count.
    output.capacity[0] = 4;
    output.slots[0].values = values.data();
    ExchangeRequest request;
    request.stock = &stocks_[1].code;
    request.formula = &formula;
    request.mainLine = "P";
    request.endDate = 20240110;
    request.period = 6;
    request.output = &output;
    EXPECT_EQ(Send(66, &request), kExchangeCopied);
    // Two values come back although four would fit. The formula draws the close, so the second
    // value is 10, the last close of 600002.
    ASSERT_EQ(output.slots[0].count, 2);
    EXPECT_EQ(values[1].value, 10.0);
}

TEST_F(CompileDataJobTest, BlockStatisticsEndPastTheStocksOfTheCategory) {
    CompileDataState& state = GetCompileDataState();
    Send(22, &manager_);
    state.blockTree = {{"分类", {{"甲", {}}, {"乙", {}}}, {}, {}, {}}};
    Send(11, LPARAM(0));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !manager_.codes.empty(); }, "the statistics' end"));
    // Two blocks of three stocks: each stock reports, then the end.
    EXPECT_EQ(manager_.codes, (std::vector<WPARAM>{1}));
    // The category holds two blocks but gets three results, one for each stock of the range.
    EXPECT_EQ(state.blockTree[0].results.size(), 3U);
    ASSERT_NE(state.statsProgress, nullptr);
    EXPECT_EQ(StatusText(state.statsProgress), "单股计算...");
    // The last step carried 66, which is 2 * 100 / 3 cut to a whole percent. The window is still
    // open after the end, and TearDown closes it.
    EXPECT_FLOAT_EQ(state.statsProgress->m_bar.GetFraction(), 0.66f);
}

}  // namespace
}  // namespace frametest
