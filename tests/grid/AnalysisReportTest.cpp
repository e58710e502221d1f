/*
 * Checks the analysis report grids, their settings dialogs and the tabbed container that hosts
 * them by driving real windows with the messages the program would send. There is no calculation
 * engine: a test sends the start command, announces the columns, sends one result per stock and
 * then the end message, in that order, and afterwards reads the ranking and the cell texts back.
 * AnalysisReportTest supplies that message sequence over a market of three stocks;
 * AnalysisDialogTest adds a hook that answers modal boxes, so nothing waits for a user. Market
 * tables, column definitions, the job context and the last page frame are shared by the whole
 * process, which is why several tests set them up and put them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ResultColumnSet.h"
#include "formula/ViewParamBlock.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/PushReceivers.h"
#include "grid/CDlgSelDatetime.h"
#include "grid/CDlgStageSort.h"
#include "grid/CGridIntensityReport.h"
#include "grid/CGridPhaseReport.h"
#include "grid/CGridSelStockResult.h"
#include "grid/CGridTechSortResult.h"
#include "grid/CGridReportAnalysisBase.h"
#include "grid/ReportColumn.h"
#include "grid/CTableBaseWndReportAnalysis.h"
#include "grid/AnalysisDatePicker.h"
#include "grid/CTableParamSetting.h"
#include "grid/StageSortRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "views/CPageTableWnd.h"
#include "views/CZelCoolTab.h"
#include "views/PageParts.h"
#include "views/CoolTabItem.h"
#include "widgets/MessageBoxEx.h"
#include "tests/comm/MarketFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/ui/WindowPage.h"

namespace analysisreport_test {

using Cell = CGridReportAnalysisBase::ValueCell;

// The cell texts of the display kinds: truncated, never rounded, with
// the 亿/万/千 units and the value they stand for.
TEST(AnalysisCellFormatTest, KindsScaleAndTruncate) {
    // shown is the value the cell holds after truncation, that is, its text multiplied back by the
    // unit: 12345.678 becomes "1.23" with 万, so the cell keeps 12300, not the input.
    struct Case {
        double value;
        int kind;
        int reference;
        const char* number;
        const char* unit;
        double shown;
    };
    // Kind 2 puts a sign on the number, kind 0 leaves it off, kind 3 drops the decimals and kind 4
    // splits a yyyymmdd number into a date. Kind 1 takes its sign from the reference, which counts
    // in thousandths: 12000 stands for 12.000, so 12.34 gets a plus and 11.5 a minus, while the
    // cell value stays 11.5. 999.999 is the edge case for truncation: rounding would give 1000 and
    // reach the 千 unit.
    const Case cases[] = {
        {1234.5, 2, 0, "+1.23", "千", 1230.0},
        {150000000.0, 2, 0, "+1.50", "亿", 150000000.0},
        {999.999, 2, 0, "+999.99", "", 999.99},
        {-1234.5, 2, 0, "-1.23", "千", -1230.0},
        {12345.678, 0, 0, "1.23", "万", 12300.0},
        {42.9, 3, 0, "+42", "", 42.0},
        {12.34, 1, 12000, "+12.34", "", 12.34},
        {11.5, 1, 12000, "-11.50", "", 11.5},
        {20261111.0, 4, 0, "2026-11-11", "", 20261111.0},
        {0.125, 0, 0, "0.12", "", 0.12},
    };
    for (const Case& c : cases) {
        Cell cell;
        // A fatal check, because the texts below mean nothing when no cell was made.
        ASSERT_TRUE(CGridReportAnalysisBase::MakeValueCell(c.value, c.kind, c.reference, cell)) << c.value;
        const CGridReportAnalysisBase::CellText text = CGridReportAnalysisBase::FormatCell(cell);
        EXPECT_EQ(text.number, c.number) << c.value;
        EXPECT_EQ(text.unit, c.unit) << c.value;
        EXPECT_DOUBLE_EQ(cell.value, c.shown) << c.value;
    }
    // 2147483647 is the largest 32-bit signed integer. It is refused instead of being formatted as
    // about 21亿, so a caller has to look at the return value before using the cell.
    Cell untouched;
    EXPECT_FALSE(CGridReportAnalysisBase::MakeValueCell(2147483647.0, 2, 0, untouched));
}

// Gives each test a fresh market and stocks_, whose indexes 0, 1 and 2 are 600000, 600036 and
// 600050. The expected rankings are written against that order, so a stock added or moved here
// changes the meaning of the value arrays in the tests.
class AnalysisReportTest : public gridtest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // The tables belong to the process, not to the fixture, so they are emptied here as well
        // as in TearDown. Otherwise stocks left by another test could mix with these three.
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100, 20240305)
            .SubMarket("上证A股", 1, {{"600000", "浦发银行", 10000}, {"600036", "招商银行", 30000}, {"600050", "中国联通", 5000}})
            .Register();
        for (const char* code : {"600000", "600036", "600050"}) {
            // 0x1101 is the market 0x1100 combined with sub-market 1 from the builder above. The
            // codes are found only after Register has run.
            const StockCode stockCode = commtest::MakeCode(0x1101, code);
            stocks_.push_back(FindStockByCode(&stockCode, FALSE));
        }
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }

    // Puts a grid of the given type in a new top-level parent, so a test that calls this twice
    // gets two separate parents and parent_ refers to the latest. The creation check is EXPECT
    // because the fatal gtest checks cannot be used in a function that returns a value.
    template <class Grid>
    Grid* MakeReport() {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1700, 600}));
        auto* grid = new Grid();
        EXPECT_TRUE(grid->Create(CRect(0, 0, 700, 500), parent_, 100, WS_CHILD | WS_VISIBLE));
        return grid;
    }

    // The job's announcement of the report's columns, ids from 11324.
    static void AnnounceColumns(CGridReportAnalysisBase& grid, ResultColumnSet& set) {
        // The same id goes to the report's column and to the result set, which is what lets a
        // value stored under an id arrive in the column with the matching title. endId is one past
        // the last id: 14 columns take 11324 to 11337 and endId is 11338. The notice can live on
        // the stack because SendMessage returns only after the grid has handled it. FieldOf has to
        // be called after this, as the ids are given out here.
        int id = 11324;
        for (const auto& column : grid.Columns()) {
            column->SetFieldId(id);
            set.AddColumn(id++, column->Title());
        }
        ColumnNotice notice;
        notice.firstId = 11324;
        notice.endId = id;
        notice.columns = &set;
        grid.SendMessage(g_msgCompileData, kCalcColumnsAdded, reinterpret_cast<LPARAM>(&notice));
    }

    // One stock's results as the job sends them.
    static void SendResult(CGridReportAnalysisBase& grid, ResultColumnSet& set, const CStockInfo* stock, int index) {
        // The block, the record and the vector are locals that the grid sees by pointer, which
        // holds only because the message is sent and not posted. total stays 3 even when a test
        // sends fewer stocks.
        std::vector<ResultColumnSet*> sets{&set};
        CalcValueBlock value;
        value.columns = &sets;
        value.stock = stock;
        CalcProgressRecord progress;
        progress.total = 3;
        progress.index = index;
        progress.value = &value;
        grid.SendMessage(g_msgCompileData, kCalcItemDone, reinterpret_cast<LPARAM>(&progress));
    }

    static int FieldOf(CGridReportAnalysisBase& grid, const char* title) { return grid.FieldIdByTitle(title); }

    static std::vector<std::string> Codes(const CGridReportAnalysisBase& grid) {
        // Reads the order the grid keeps for its stocks, not the text of its cells, so a test of
        // drawn rows has to call GetItemText as well.
        std::vector<std::string> codes;
        for (const CStockInfo* stock : grid.RowOrder()) codes.emplace_back(stock->code.CodeView());
        return codes;
    }

    // Three stocks' change, turnover and begin date, then the end.
    void RunInterval(CGridPhaseReport& grid) {
        // The caller must have started the run. By stock the values are 600000: 2.5, 30, 0205;
        // 600036: -1, 10, 0201; 600050: 7.25, 20, 0203. The three columns give different orders,
        // so a sort by the wrong column shows up. The set is gone on return, so whatever the tests
        // read afterwards is what the grid kept for itself.
        ResultColumnSet set;
        AnnounceColumns(grid, set);
        const double changes[] = {2.5, -1.0, 7.25};
        const double turnovers[] = {30.0, 10.0, 20.0};
        const char* begins[] = {"20240205", "20240201", "20240203"};
        for (int i = 0; i < 3; ++i) {
            // One set serves all three stocks, so it is emptied first. Without this a stock
            // lacking a value would inherit the previous stock's.
            set.ResetValues();
            set.SetNumber(FieldOf(grid, "涨跌(%)"), changes[i]);
            set.SetNumber(FieldOf(grid, "换手(%)"), turnovers[i]);
            set.SetText(FieldOf(grid, "开始日期"), begins[i]);
            SendResult(grid, set, stocks_[static_cast<std::size_t>(i)], i);
        }
        // The end message is what clears the running state and ranks the rows; until it arrives
        // the results are only collected.
        grid.SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    }

    std::vector<const CStockInfo*> stocks_;
};

// The interval report's end of a run: the sort column moves to the first
// data column and the rows rank by it, highest first.
TEST_F(AnalysisReportTest, IntervalRunRanksBySortTypeColumn) {
    auto* grid = MakeReport<CGridPhaseReport>();
    // With a zero LPARAM the command starts a run on the report's present settings;
    // StageSortRecordReplacesSettings passes a record in the same place to change them.
    grid->SendMessage(g_msgCompileData, 29913, 0);
    ASSERT_TRUE(grid->IsRunning());
    RunInterval(*grid);
    EXPECT_FALSE(grid->IsRunning());
    // By change: 7.25, 2.5, -1.
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600050", "600000", "600036"}));
    ASSERT_FALSE(grid->ShownColumns().empty());
    EXPECT_EQ(grid->ShownColumns().front().second, "涨跌(%)");
    EXPECT_EQ(grid->GetResultText(stocks_[2], FieldOf(*grid, "涨跌(%)")), "+7.25");
    // The rows show their cells.
    EXPECT_EQ(grid->GetItemText(1, grid->GetFixedColumnCount()), "+7.25");
    // Row 0 is the header, so the third ranked stock, 600036 with -1.0, is in row 3. The first
    // data column follows the fixed ones.
    EXPECT_EQ(grid->GetItemText(3, grid->GetFixedColumnCount()), "-1.00");

    // The turnover arrangement re-ranks in place.
    grid->SendMessage(g_msgCompileData, 29914, -2);
    // No new results are sent. Turnovers of 30, 20 and 10 already in the grid give the new order.
    EXPECT_EQ(grid->ShownColumns().front().second, "换手(%)");
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600000", "600050", "600036"}));
}

// A column titled like a quote field takes that field's title format;
// other columns the format of a new column.
TEST_F(AnalysisReportTest, ColumnsBorrowTheFormatsOfTheirQuoteField) {
    auto* sorted = MakeReport<CGridTechSortResult>();
    // The shared definition of the quote field is altered before the columns are announced,
    // because that is when a report column takes over the format. The value 2 differs from the 21
    // a new column gets, so the two cases cannot be confused.
    ASSERT_NE(FindColumnDef(10048), nullptr);
    FindColumnDef(10048)->titleFormat = 2;
    ResultColumnSet sortedSet;
    AnnounceColumns(*sorted, sortedSet);
    const int open = FieldOf(*sorted, "开盘价");
    // An id from 11324 up shows that the title led to the report's own column and not to the quote
    // field 10048 it borrows from.
    ASSERT_GE(open, 11324);
    EXPECT_EQ(FindColumnDef(static_cast<WORD>(open))->titleFormat, 2);
    EXPECT_EQ(sorted->GetColumnItemByField(static_cast<WORD>(open))->GetFormat(), 2);

    auto* interval = MakeReport<CGridPhaseReport>();
    interval->SendMessage(g_msgCompileData, 29913, 0);
    RunInterval(*interval);
    const auto change = static_cast<WORD>(FieldOf(*interval, "涨跌(%)"));
    // No quote field has this title, so the column gets the format of a new one, both in the
    // shared definition and in the grid's own column item.
    EXPECT_EQ(FindColumnDef(change)->titleFormat, 21);
    EXPECT_EQ(interval->GetColumnItemByField(change)->GetFormat(), 21);
}

// Header clicks: the same column twice reverses; "序" does nothing; the
// date column sorts by its text.
TEST_F(AnalysisReportTest, HeaderClicksSortLocally) {
    auto* grid = MakeReport<CGridPhaseReport>();
    // The default width of 700 may leave the later columns outside the window, where a mouse click
    // cannot reach them. The parent is 1700 wide, so 1600 still fits.
    grid->MoveWindow(0, 0, 1600, 500);
    grid->SendMessage(g_msgCompileData, 29913, 0);
    RunInterval(*grid);
    auto columnOf = [&](int field) { return grid->GetColumnIndexByField(static_cast<WORD>(field)); };
    // A click on a header cell with the mouse.
    auto click = [&](int column) {
        // Row 0 is the header. A failed check leaves only this lambda, so the order checks after
        // it still run.
        CRect cell;
        ASSERT_TRUE(grid->GetCellRect(0, column, cell));
        Click(grid->m_hWnd, cell.CenterPoint());
    };
    const int turnover = columnOf(FieldOf(*grid, "换手(%)"));
    // The first click on a new column sorts lowest first: 10, 20, 30. The second one turns that
    // round.
    click(turnover);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600036", "600050", "600000"}));
    click(turnover);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600000", "600050", "600036"}));
    click(columnOf(CGridReportAnalysisBase::kSerialField));
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600000", "600050", "600036"}));
    // Called directly, without the mouse. The dates are text in yyyymmdd form, so text order is
    // also date order: 20240201, 20240203, 20240205.
    grid->OnHeaderClick({0, columnOf(FieldOf(*grid, "开始日期"))}, 1);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600036", "600050", "600000"}));
    // Highest bytes first. GBK orders these common characters by pinyin, so 中 comes before 招 and 招
    // before 浦.
    grid->OnHeaderClick({0, columnOf(CGridReportAnalysisBase::kNameField)}, 0);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600050", "600036", "600000"})) << "by the names' GBK bytes";
}

// A column that only later stocks have: the earlier values keep their
// columns, and a stock without a cell sorts as 0.
TEST_F(AnalysisReportTest, ValueSortsTakeColumnsThatComeLate) {
    auto* grid = MakeReport<CGridPhaseReport>();
    grid->SendMessage(g_msgCompileData, 29913, 0);
    ResultColumnSet set;
    AnnounceColumns(*grid, set);
    const int change = FieldOf(*grid, "涨跌(%)");
    const int turnover = FieldOf(*grid, "换手(%)");
    const double changes[] = {-3.0, 5.0, 1.0};
    const double turnovers[] = {0.0, -10.0, 20.0};
    for (int i = 0; i < 3; ++i) {
        set.ResetValues();
        set.SetNumber(change, changes[i]);
        // Stock 0 gets no turnover cell at all. The -10 of stock 1 is what tells "sorts as 0" from
        // "sorts last": highest first gives 20, the missing 0, then -10.
        if (i > 0) set.SetNumber(turnover, turnovers[i]);
        SendResult(*grid, set, stocks_[static_cast<std::size_t>(i)], i);
    }
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    // Order 0 is highest first and 1 is lowest first. Each change of order is followed by a
    // SortByField call, which does the ranking.
    grid->SetSortOrder(0);
    grid->SortByField(turnover);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600050", "600000", "600036"}));
    grid->SortByField(change);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600036", "600050", "600000"}));
    grid->SetSortOrder(1);
    grid->SortByField(change);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600000", "600050", "600036"}));
}

// A range choice: a market of both exchanges gives two entries, a block
// its name, a block without name nothing.
TEST_F(AnalysisReportTest, RangeChoicesAndEmptyRun) {
    auto* grid = MakeReport<CGridPhaseReport>();
    // The grid's own address as WPARAM marks the message as a range choice. It is cast to the base
    // class first, because that is the type the address is compared as, and a derived pointer need
    // not have the same numeric value.
    const auto self = reinterpret_cast<WPARAM>(static_cast<CGridReportAnalysisBase*>(grid));
    ViewParamBlock choice;
    // 0x100 makes this a choice by market, and 0x1141 is split into 0x1101 and 0x1201. Further
    // down 0x200 makes it a choice by block, which is known only by its name and so stored with
    // the value -1.
    choice.secondWord = 0x100;
    choice.stockCode.marketType = 0x1141;
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, self, reinterpret_cast<LPARAM>(&choice)), 1);
    ASSERT_EQ(grid->Range().size(), 2u);
    EXPECT_EQ(grid->Range()[0].value, 0x1101);
    EXPECT_EQ(grid->Range()[1].value, 0x1201);
    choice.secondWord = 0x200;
    // The text is still empty here, so the choice is refused with 0.
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, self, reinterpret_cast<LPARAM>(&choice)), 0);
    choice.SetText("自选股");
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, self, reinterpret_cast<LPARAM>(&choice)), 1);
    ASSERT_EQ(grid->Range().size(), 1u);
    EXPECT_EQ(grid->Range()[0].name, "自选股");
    EXPECT_EQ(grid->Range()[0].value, -1);

    // The range chooser reads the range (3) and hands its own (1).
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, 3, 0), reinterpret_cast<LRESULT>(&grid->Range()));
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, 1, 0), 0);

    // An empty range gives an empty report that is no longer running.
    grid->Range().clear();
    grid->SendMessage(g_msgCompileData, 29913, 0);
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    EXPECT_FALSE(grid->IsRunning());
    EXPECT_EQ(grid->ComputedCount(), 0);
    // Only the header rows are left. No columns were announced and no result was sent, so the end
    // message has to cope with a run that delivered nothing.
    EXPECT_EQ(grid->GetRowCount(), grid->GetFixedRowCount());
}

// Code 2 saves the rows' stocks as a user block.
TEST_F(AnalysisReportTest, SavesRowsAsUserBlock) {
    auto* grid = MakeReport<CGridPhaseReport>();
    grid->SendMessage(g_msgCompileData, 29913, 0);
    RunInterval(*grid);
    grid->SendMessage(g_msgCompileData, 2, reinterpret_cast<LPARAM>("区间前列"));
    std::vector<CStockInfo*> saved;
    LoadBlockStocks(&saved, "区间前列");
    ASSERT_EQ(saved.size(), 3u);
    // 600050 arrived last but ranks first, so the block is saved in the order of the rows and not
    // in the order the results came.
    EXPECT_EQ(saved.front()->code.CodeView(), "600050");
}

// The stage sort's record: interval, range, exact ex-rights and the
// user formula replace the report's, and the run is asked for again.
TEST_F(AnalysisReportTest, StageSortRecordReplacesSettings) {
    auto* grid = MakeReport<CGridPhaseReport>();
    // The record only points at this vector, so it has to outlive the messages that carry the
    // record.
    std::vector<NameValuePair> range{{"上证A股", 0x1101}};
    StageSortRecord record;
    record.end = 20240305;
    record.begin = 20240305;
    record.command = 29916;
    record.exactExRights = 0;
    record.range = &range;
    // This message only takes over the settings. The answer 1 asks the sender to start the run,
    // which the second message with a zero LPARAM does.
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, 29913, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(grid->GetCommand(), 29916);
    EXPECT_EQ(grid->Params().first, 20240305);
    EXPECT_EQ(grid->Params().second, 20240305);
    EXPECT_EQ(grid->Range().size(), 1u);
    EXPECT_TRUE(grid->SelectedFormulas().empty());
    // The title follows from command 29916 in the record, not from the 29913 the message was sent
    // with.
    EXPECT_EQ(grid->SortColumnTitle(), "震荡幅度(%)");
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, 29913, 0) != 0, true);
    EXPECT_EQ(grid->Params().flags, CGridPhaseReport::kJobFlags);
    // 29917 without a selected formula falls back to the last column.
    record.command = 29917;
    grid->SendMessage(g_msgCompileData, 29913, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(grid->SortColumnTitle().IsEmpty());
}

// A new interval report covers the 30 days before the market's previous
// trading day, over the two A-share markets.
TEST_F(AnalysisReportTest, NewIntervalReportDefaults) {
    auto* grid = MakeReport<CGridPhaseReport>();
    // first is the later date and second the earlier one, the reverse of what the names suggest.
    // The market date is 20240305, so the interval ends on 20240304; 30 days back, over the 29
    // days of February 2024, is 20240203.
    EXPECT_EQ(grid->Params().first, 20240304);
    EXPECT_EQ(grid->Params().second, 20240203);
    EXPECT_EQ(grid->Columns().size(), 14u);
    // The fixture registers just one A-share market, and that is the one the text lists. The comma
    // ends each name, so it stays after the last one too.
    EXPECT_EQ(grid->GetRangeText(), "股票:上证A股,");
}

// While a job runs the settings are refused with the warning.
TEST_F(AnalysisReportTest, SettingsRefusedWhileRunning) {
    auto* grid = MakeReport<CGridPhaseReport>();
    std::vector<CString> texts;
    // Returning no value leaves other kinds of modal window to their usual handling. texts is
    // declared before the hook, so it outlives the lambda that writes to it.
    plat::ModalHook::Scope answers([&texts](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        texts.push_back(request.caption + ":" + request.text);
        return IDOK;
    });
    grid->SendMessage(g_msgCompileData, 29913, 0);
    // A refusal is -1 and also shows one box. Once the job has ended, the same function answers 1.
    EXPECT_EQ(grid->OnSettingsCommand(29920), -1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString("报表分析提示:") + CGridReportAnalysisBase::kRunningRefusal);
    // Without a frame to stop the job, the grid refuses to go.
    EXPECT_FALSE(grid->DestroyWindow());
    // Ends the run so that the grid can be destroyed again, as it refuses while it believes a job
    // is running.
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    EXPECT_EQ(grid->OnSettingsCommand(0), 1);
}

}  // namespace analysisreport_test

namespace analysisreport_test {

// Message boxes answered OK, their caption and text noted.
class AnalysisDialogTest : public AnalysisReportTest {
protected:
    // The hook stays in place for the whole test. Message boxes are noted as "caption:text" and
    // answered with boxAnswer_, modal dialogs are cancelled, and anything else is left alone.
    // Without it a warning would block the test until someone clicked.
    void SetUp() override {
        AnalysisReportTest::SetUp();
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
        answers_ = std::make_unique<plat::ModalHook::Scope>([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.caption + ":" + request.text);
                return boxAnswer_;
            }
            return request.kind == plat::ModalKind::Dialog ? std::optional<INT_PTR>(IDCANCEL) : std::nullopt;
        });
    }
    void TearDown() override {
        // The hook writes to boxes_ through this, so it is removed first, before the base class
        // takes the windows and markets down.
        answers_.reset();
        AnalysisReportTest::TearDown();
    }
    static void SetDate(CWnd& dialog, int id, int date) {
        auto* picker = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id));
        ASSERT_NE(picker, nullptr);
        // Splits a yyyymmdd number: 20240305 gives 2024, then 202403 % 100 = 3, then 5. The time
        // is noon, well away from either day boundary.
        picker->SetTime(CTime(date / 10000, date / 100 % 100, date % 100, 12, 0, 0));
    }

    std::vector<CString> boxes_;
    // Read afresh at each box, so a test can change the answer part way, for example to add the
    // "tell again" bit.
    INT_PTR boxAnswer_ = IDOK;
    std::unique_ptr<plat::ModalHook::Scope> answers_;
};

TEST_F(AnalysisDialogTest, StageSortChecksItsInterval) {
    CDlgStageSort dialog;
    ASSERT_TRUE(dialog.Create(CDlgStageSort::IDD, parent_));
    EXPECT_EQ(dialog.IsDlgButtonChecked(CDlgStageSort::kExactExRights), BST_CHECKED);
    CString range;
    dialog.GetDlgItemText(CDlgStageSort::kRangeText, range);
    EXPECT_EQ(range, "上证A股,") << "the two A-share markets without a current stock";
    // Choosing "用户自定义" with no formula chosen keeps the radio before it.
    dialog.SendMessage(WM_COMMAND, 1878, 0);
    dialog.SendMessage(WM_COMMAND, 1164, 0);
    // Index 2 belongs to button 1878. The click on 1164 has to restore both the index and the two
    // check marks.
    EXPECT_EQ(dialog.GetSortIndex(), 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1878), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1164), BST_UNCHECKED);

    SetDate(dialog, CDlgStageSort::kBeginPicker, 20240305);
    SetDate(dialog, CDlgStageSort::kEndPicker, 20240304);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    // The begin lies one day after the end, so OK shows the box and leaves the dialog open for a
    // correction.
    EXPECT_EQ(boxes_, (std::vector<CString>{"提示:起始时间设置错误"}));
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    // An interval of one day is accepted; the shared range is freed.
    SetDate(dialog, CDlgStageSort::kEndPicker, 20240305);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    // Still the one box from the refusal before, so the second OK raised none.
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
    EXPECT_TRUE(CDlgStageSort::SharedRange().empty());
}

// The page frame of the program's main window that shows the page.
class TablePageFrame : public shelltest::StubPageFrame {
public:
    // Registers itself as the process's last page frame, which is how a dialog finds the page on
    // show. The page is only borrowed and must outlive this object.
    explicit TablePageFrame(CWnd* page) : page_(page) {
        main_ = new CMDIFrameWnd;
        main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400));
        app_.m_pMainWnd = main_;
        SetLastPageFrame(this);
    }
    ~TablePageFrame() override {
        // Taken back before the main window goes, so that nothing finds a frame whose window is
        // being destroyed. As with MFC frame windows, main_ is destroyed and not deleted here.
        SetLastPageFrame(nullptr);
        app_.m_pMainWnd = nullptr;
        main_->DestroyWindow();
    }
    CWnd* GetActivePageView() override { return page_; }

private:
    CWnd* page_;
    CWinApp app_;
    CMDIFrameWnd* main_;
};

// 区间分析报表 opened over the strength report starts from the dialog's
// own interval; over an interval report, from that report's settings.
TEST_F(AnalysisDialogTest, StageSortStartsFromTheIntervalReportShownOnly) {
    auto picked = [](CDlgStageSort& dialog, int id) {
        return PickedDate(*static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id)));
    };
    ViewParamBlock params;
    // Page type 135 opens the strength report, 136 the interval report.
    params.pageWord = 135;
    CTableBaseWndReportAnalysis table;
    ASSERT_TRUE(table.Create(&params, CRect(0, 0, 700, 500), parent_, 101));
    table.OpenTablePage(params, 0, TRUE);
    ASSERT_NE(dynamic_cast<CGridIntensityReport*>(table.GetActiveTable()), nullptr);
    testsupport::WindowPage page;
    page.table = &table;
    // Declared after the table and the page it points to, so it is destroyed before them.
    TablePageFrame frame(&page);
    {
        // The inner block ends this dialog before the second one is created. Its begin date comes
        // from the constructor, as a strength report has no interval to hand over.
        CDlgStageSort dialog;
        const int begin = dialog.GetBeginDate();
        ASSERT_LT(begin, dialog.GetEndDate());
        ASSERT_TRUE(dialog.Create(CDlgStageSort::IDD, parent_));
        EXPECT_EQ(picked(dialog, CDlgStageSort::kBeginPicker), begin);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CDlgStageSort::kExactExRights), BST_CHECKED);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    params.pageWord = 136;
    CGridReportAnalysisBase::SetCommandWord(params, 29915);
    table.OpenTablePage(params, 0, TRUE);
    auto* interval = dynamic_cast<CGridPhaseReport*>(table.GetActiveTable());
    ASSERT_NE(interval, nullptr);
    // first is the end and second the begin, so the pickers must show them the other way round.
    // The cleared flags are what leave the exact ex-rights box unticked below.
    interval->Params().first = 20240301;
    interval->Params().second = 20240201;
    interval->Params().flags = 0;
    CDlgStageSort dialog;
    ASSERT_TRUE(dialog.Create(CDlgStageSort::IDD, parent_));
    EXPECT_EQ(picked(dialog, CDlgStageSort::kBeginPicker), 20240201);
    EXPECT_EQ(picked(dialog, CDlgStageSort::kEndPicker), 20240301);
    EXPECT_EQ(dialog.GetSortIndex(), 3) << "量比幅度";
    EXPECT_EQ(dialog.IsDlgButtonChecked(CDlgStageSort::kExactExRights), BST_UNCHECKED);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

TEST_F(AnalysisDialogTest, TimeDialogClosesWithOkOnlyOnChange) {
    AnalysisParams params;
    params.first = 20240304;
    params.second = 20240201;
    params.flags = 0x20;
    std::vector<NameValuePair> range{{"上证A股", 0x1101}};
    {
        CDlgSelDatetime dialog(parent_, &params, &range);
        ASSERT_TRUE(dialog.Create(CDlgSelDatetime::IDD, parent_));
        dialog.CheckDlgButton(CDlgSelDatetime::kAllHits, BST_CHECKED);
        // CheckDlgButton only changes the tick and sends no notification, so the click is sent by
        // hand.
        dialog.SendMessage(WM_COMMAND, CDlgSelDatetime::kAllHits, 0);
        // 0x20 was set before and the tick adds 0x1000. It is written without waiting for OK, so
        // IDCANCEL as the result does not undo it; it only tells the caller that no new run is
        // needed.
        EXPECT_EQ(params.flags, 0x1020) << "the check changes the record at once";
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(dialog.m_nModalResult, IDCANCEL) << "nothing that restarts the report changed";
    }
    {
        CDlgSelDatetime dialog(parent_, &params, &range);
        ASSERT_TRUE(dialog.Create(CDlgSelDatetime::IDD, parent_));
        // Begin equal to end is refused here, unlike in CDlgStageSort, which accepts an interval
        // of one day.
        SetDate(dialog, CDlgSelDatetime::kBeginPicker, 20240304);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(boxes_, (std::vector<CString>{"提示:起始时间设置错误。"}));
        // One day later than the 20240201 in the record, so this counts as a change: OK is
        // reported and the date is written back.
        SetDate(dialog, CDlgSelDatetime::kBeginPicker, 20240202);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(dialog.m_nModalResult, IDOK);
        EXPECT_EQ(params.second, 20240202);
    }
    // Without a begin date one picker shows, in the place of "从".
    params.second = 0;
    CDlgSelDatetime dialog(parent_, &params, &range);
    ASSERT_TRUE(dialog.Create(CDlgSelDatetime::IDD, parent_));
    // Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
    // and its parent are showing.
    auto shown = [&dialog](int id) { return (dialog.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(CDlgSelDatetime::kBeginPicker));
    EXPECT_FALSE(shown(CDlgSelDatetime::kFromLabel));
    EXPECT_TRUE(shown(CDlgSelDatetime::kEndPicker));
}

TEST_F(AnalysisDialogTest, PeriodDialogRefusesValuesOutsideTheirRange) {
    std::vector<int> periods{3, 5, 10, 20, 60};
    CTableParamSetting dialog(parent_, &periods);
    ASSERT_TRUE(dialog.Create(CTableParamSetting::IDD, parent_));
    // The nearest values outside 1 to 20, one at each end. Each OK is refused with the same text.
    for (const char* text : {"0", "21"}) {
        dialog.SetDlgItemText(10038, text);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(boxes_, (std::vector<CString>(2, "提示:区间1设置错误，只能设置1~20之间的值!")));
    // The first period is put right before the fourth is broken, so that the message can only be
    // about the fourth, whose upper limit is 180.
    dialog.SetDlgItemText(10038, "3");
    dialog.SetDlgItemText(10040, "181");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes_.back(), "提示:区间4设置错误，只能设置1~180之间的值!");
    // All five fields now match the vector again, so OK is accepted but reported as IDCANCEL. Only
    // the 120 entered next in the fifth field makes it IDOK.
    dialog.SetDlgItemText(10040, "20");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.m_nModalResult, IDCANCEL) << "unchanged periods restart nothing";
    dialog.SetDlgItemText(10041, "120");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
    EXPECT_EQ(periods, (std::vector<int>{3, 5, 10, 20, 120}));
}

// The container: the grid and tab name by page type, the history warning
// remembered per report, and a running report that may not go.
TEST_F(AnalysisDialogTest, ContainerChoosesGridByPageType) {
    auto page = [](DWORD type, int command) {
        ViewParamBlock params;
        params.pageWord = type;
        CGridReportAnalysisBase::SetCommandWord(params, command);
        return params;
    };
    CTableBaseWndReportAnalysis table;
    const ViewParamBlock interval = page(136, 29913);
    ASSERT_TRUE(table.Create(&interval, CRect(0, 0, 700, 500), parent_, 101));
    // Has to be set before the page is opened, because opening it shows the history warning. The
    // extra bit is the ticked box that keeps the warning away later.
    boxAnswer_ = IDOK | kMessageBoxTellAgain;
    table.OpenTablePage(interval, 0, TRUE);
    auto* grid = dynamic_cast<CGridPhaseReport*>(table.GetActiveTable());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(table.GetTabStrip()->GetItemRecord(0)->text, "区间分析-涨跌幅度");
    EXPECT_EQ(boxes_, (std::vector<CString>{CString("提示:") + CTableBaseWndReportAnalysis::kHistoryWarning}));

    // The screening results' page has a tab and no grid; 140 neither.
    table.OpenTablePage(page(137, 0), 0, TRUE);
    EXPECT_EQ(table.GetActiveTable(), nullptr);
    EXPECT_EQ(table.GetTabStrip()->GetItemRecord(0)->text, "条件选股结果");
    EXPECT_TRUE(CTableBaseWndReportAnalysis::ReportTabName(page(140, 0)).IsEmpty());

    // Ticked once, the warning of that report stays away.
    table.OpenTablePage(page(136, 29916), 0, TRUE);
    // Fetched anew, because the page without a grid replaced the first one and the old pointer is
    // no longer valid.
    grid = dynamic_cast<CGridPhaseReport*>(table.GetActiveTable());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(boxes_.size(), 1u);

    // A report still calculating, with no frame to stop it, stays.
    grid->SendMessage(g_msgCompileData, 29916, 0);
    table.OpenTablePage(page(137, 0), 0, TRUE);
    // The request for page 137 was turned down and the same grid is still active. Ending the run
    // afterwards lets the container be taken apart.
    EXPECT_EQ(table.GetActiveTable(), grid);
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
}

// Clearing the tabs takes the grid of a running job only once the job
// stopped: the refusal is logged, the job told to stop and waited for.
TEST_F(AnalysisDialogTest, ClearingTheTabsStopsTheRunningJobBeforeItsGridGoes) {
    ViewParamBlock interval;
    interval.pageWord = 136;
    CGridReportAnalysisBase::SetCommandWord(interval, 29913);
    CTableBaseWndReportAnalysis table;
    ASSERT_TRUE(table.Create(&interval, CRect(0, 0, 700, 500), parent_, 101));
    table.OpenTablePage(interval, 0, TRUE);
    auto* grid = dynamic_cast<CGridReportAnalysisBase*>(table.GetActiveTable());
    ASSERT_NE(grid, nullptr);
    // Kept as a handle because the grid object is gone after ClearTabs, while IsWindow can still
    // be asked about the handle.
    const HWND window = grid->m_hWnd;
    grid->SendMessage(g_msgCompileData, 29913, 0);

    // The context is shared by the process. Setting the target to this grid's window and the state
    // to running makes the container believe that a real job is working for the grid.
    CalcJobContext& job = GetCalcJobContext();
    job.target = window;
    job.state = CalcJobContext::kRunning;
    std::atomic<bool> stoppedFirst{false};
    // Plays the part of the calculating thread: it waits for the stop request, notes whether the
    // window still exists, and only then reports idle. That order matters, since the main thread
    // may destroy the window as soon as it sees idle. ClearTabs has to run on the main thread
    // meanwhile, and the join returns only once a stop was requested.
    std::thread worker([&] {
        while (job.state.load() != CalcJobContext::kStopRequested) std::this_thread::yield();
        stoppedFirst = ::IsWindow(window) != FALSE;
        job.state = CalcJobContext::kIdle;
    });
    table.ClearTabs(true);
    worker.join();
    // The window no longer exists, so the shared context must not go on naming it for later tests.
    job.target = HWND();
    EXPECT_TRUE(stoppedFirst);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(table.GetActiveTable(), nullptr);
    const auto log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str());
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("删除表格错误"), std::string::npos);
}

}  // namespace analysisreport_test

namespace analysisreport_test {

TEST_F(AnalysisDialogTest, StrengthColumnsFollowThePeriods) {
    auto* grid = MakeReport<CGridIntensityReport>();
    std::vector<std::string> titles;
    for (const auto& column : grid->Columns()) titles.emplace_back(column->Title().GetString());
    // Five periods give 17 columns: one strength column each, two for the current day, then change
    // and turnover for each period, 5 + 2 + 2 * 5. A single period gives 1 + 2 + 2 = 5, with its
    // change column at index 3.
    ASSERT_EQ(titles.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 9),
              (std::vector<std::string>{"3日强度(%)", "5日强度(%)", "10日强度(%)", "20日强度(%)", "60日强度(%)",
                                        "当日涨跌(%)", "当日换手(%)", "3日涨跌(%)", "3日换手(%)"}));
    EXPECT_EQ(grid->Columns()[4]->Argument(), 60.0);
    grid->Periods() = {7};
    // Changing the periods does not alter the columns by itself; they are made again here.
    grid->BuildColumns();
    EXPECT_EQ(grid->Columns().size(), 5u);
    EXPECT_EQ(grid->Columns()[3]->Title(), "7日涨跌(%)");
    // Running, the period settings are refused.
    EXPECT_NE(grid->SendMessage(g_msgCompileData, CGridIntensityReport::kCommand, 0), 0);
    EXPECT_EQ(grid->Params().flags, CGridIntensityReport::kJobFlags);
    EXPECT_EQ(grid->OnSettingsCommand(CGridIntensityReport::kPeriodSettings), -1);
    EXPECT_EQ(boxes_.size(), 1u);
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
}

TEST_F(AnalysisDialogTest, IndicatorSortNeedsAnIndicatorAndTakesEachOnce) {
    auto* grid = MakeReport<CGridTechSortResult>();
    // With no indicator selected and none passed, the command answers 0, shows the box and starts
    // nothing.
    EXPECT_EQ(grid->SendMessage(g_msgCompileData, CGridTechSortResult::kReplaceCommand, 0), 0);
    EXPECT_EQ(boxes_, (std::vector<CString>{"提示:请先选择分析指标！"}));
    EXPECT_FALSE(grid->IsRunning());
    CExpression macd;
    macd.SetName("MACD");
    macd.SetKind(CExpression::kTechnical);
    // Adding the first indicator starts the run as replacing does.
    EXPECT_NE(grid->SendMessage(g_msgCompileData, CGridTechSortResult::kAddCommand, reinterpret_cast<LPARAM>(&macd)), 0);
    EXPECT_TRUE(grid->IsRunning());
    // The first run is ended before the same indicator is added again, so the second message is
    // not met by a running job. The selection still holds one entry afterwards.
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    grid->SendMessage(g_msgCompileData, CGridTechSortResult::kAddCommand, reinterpret_cast<LPARAM>(&macd));
    ASSERT_EQ(grid->SelectedFormulas().size(), 1u);
    EXPECT_EQ(grid->SelectedFormulas()[0]->formulaName, "MACD");
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
}

}  // namespace analysisreport_test

namespace analysisreport_test {

TEST(ScreeningSummaryTest, HitRateIsTruncated) {
    // 3 of 8 is 37.5%, cut to 37. The next case has no stocks at all and must give 0% without
    // dividing by zero, and a command that is no screening run gives an empty text.
    EXPECT_EQ(CGridSelStockResult::SummaryText(29864, 3, 8), "条件选股,共选中 3 个，选中率 37%。 ");
    EXPECT_EQ(CGridSelStockResult::SummaryText(29866, 0, 0), "指标选股,共选中 0 个，选中率 0%。 ");
    EXPECT_TRUE(CGridSelStockResult::SummaryText(29869, 1, 1).IsEmpty());
}

// A run on the window's request: the grid takes its range and condition
// and answers its own record; a request without a range keeps the range;
// the hits become rows and a block name saves them once.
TEST_F(AnalysisReportTest, ScreeningGridRunsTheWindowsRequest) {
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
    auto* grid = static_cast<CGridSelStockResult*>(CGridSelStockResult::MakeInHost(parent_));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColumnCount(), 19);
    std::vector<NameValuePair> range{{"上证A股", 0x1101}};
    CSelectCondition condition;
    condition.formulaName = "MACD";
    AnalysisParams request;
    request.flags = AnalysisParams::kSingleCondition;
    request.range = &range;
    request.condition = &condition;
    // The answer is the address of the grid's own parameter record, carried in the message result.
    // It must differ from the request, which is a local of the sender.
    const auto* params = reinterpret_cast<const AnalysisParams*>(
        grid->SendMessage(g_msgCompileData, 29864, reinterpret_cast<LPARAM>(&request)));
    ASSERT_NE(params, nullptr);
    EXPECT_NE(params, &request);
    EXPECT_EQ(params->condition->formulaName, "MACD");
    EXPECT_EQ(grid->Range().size(), 1u);
    // A null range means "as before", so the one entry from the first request is still there.
    request.range = nullptr;
    grid->SendMessage(g_msgCompileData, 29864, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(grid->Range().size(), 1u) << "a request without a range keeps the range";

    grid->SetBlockName("选股结果");
    // No columns are announced and the set stays empty, since a hit is told by its stock alone.
    // Stock 1 is left out as a miss, so two rows and two saved stocks are expected.
    ResultColumnSet none;
    for (int i : {0, 2}) SendResult(*grid, none, stocks_[static_cast<std::size_t>(i)], i);
    grid->SendMessage(g_msgCompileData, kCalcJobEnded, 0);
    EXPECT_EQ(Codes(*grid), (std::vector<std::string>{"600000", "600050"}));
    // Clearing the name after saving is what keeps a later run from writing the block again.
    EXPECT_TRUE(grid->GetBlockName().IsEmpty());
    std::vector<CStockInfo*> saved;
    LoadBlockStocks(&saved, "选股结果");
    EXPECT_EQ(saved.size(), 2u);
    // Outside any page, the hits' quotes reach the grid as a push receiver.
    EXPECT_EQ(UnregisterPushReceiver(grid), 1);
}

// The grid's columns: the layout saved under its tab name when there is
// one, else (a name without a layout, "缺省", no name) the quote columns.
TEST_F(AnalysisReportTest, ScreeningGridTakesTheLayoutSavedUnderItsTabName) {
    // The section is the tab name, the keys number the columns from 0, and each value is a field
    // id and a title. 缺省 gets a section too, so the test can show that this name uses the quote
    // columns even when a layout is saved under it.
    const CString file = GetAppPath(kPathSetting) + "TableColGroup.cfg";
    IniWriteString("选股列", "0", "10058,代码", file);
    IniWriteString("选股列", "1", "10049,现价", file);
    IniWriteString("缺省", "0", "10049,现价", file);
    parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
    auto* grid = static_cast<CGridSelStockResult*>(CGridSelStockResult::MakeInHost(parent_));
    ASSERT_NE(grid, nullptr);
    struct Case {
        const char* scheme;
        std::vector<int> fields;
    };
    const std::vector<int> quotes{10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                  10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};
    // All cases use the same grid and the saved layout comes first, so the later ones also show
    // that its two columns are replaced and not left standing.
    const Case cases[] = {{"选股列", {10058, 10049}}, {"无此方案", quotes}, {"缺省", quotes}, {"", quotes}};
    for (const Case& c : cases) {
        // The name must be set before SetupGrid, which builds the columns from it.
        grid->SetSavedScheme(c.scheme);
        grid->SetupGrid(GridSetup::Layout(GridSetup::kColumns));
        std::vector<int> fields;
        for (const auto& item : grid->GetColumnItems()) fields.push_back(item->fieldId);
        EXPECT_EQ(fields, c.fields) << c.scheme;
    }
}

}  // namespace analysisreport_test
