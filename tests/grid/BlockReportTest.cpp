#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/BlockQuoteTable.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfoEx.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "formula/CalcJobRecords.h"
#include "formula/ResultColumnSet.h"
#include "grid/BlockReportData.h"
#include "grid/CGridBlockReport.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "messages/RegisteredMessages.h"
#include "platform/core/CTime.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "tests/comm/MarketFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CDlgProgress.h"

namespace blockreport_test {

using gridtest::Put;

std::string ReadProgramFile(const CString& path) { return plat::ReadFileContents(path.str()).value_or("<missing>"); }

// 2024-03-15 09:59:30 in Shanghai.
constexpr std::int64_t kSavedAt = 1710467970;  // not a packet

// The report over a small market: three shares, the blocks 银行 (two of
// them) and 通信 (one) of the category 行业板块, and their pseudo-stocks.
class BlockReportTest : public gridtest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        plat::Clock::SetUnixTime(kSavedAt);
        DestroyAllMarketTables();
        commtest::MarketBuilder(0x1100, 20240315)
            .SubMarket("上证A股", 1, {{"600000", "浦发银行", 10000}, {"600036", "招商银行", 30000}, {"600050", "中国联通", 5000}})
            .Register();
        for (const char* code : {"600000", "600036", "600050"}) {
            const StockCode stockCode = commtest::MakeCode(0x1101, code);
            stocks_.push_back(FindStockByCode(&stockCode, FALSE));
        }
        AppendBlockCodes(GetBlockStockFilePath("银行"), {stocks_[0], stocks_[1]}, true);
        AppendBlockCodes(GetBlockStockFilePath("通信"), {stocks_[2]}, true);
        commtest::WriteProgramFile(GetBlockFolderFile("block.def"), "[行业板块]\r\n银行=\r\n通信=\r\n");
        GetPublicData()->ResetSystemBlockNames();
        CreateSpecialMarketTables();
        LoadBlockDefinitions(true);
        answers_ = std::make_unique<plat::ModalHook::Scope>([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.caption + ":" + request.text);
            return IDOK;
        });
    }
    void TearDown() override {
        answers_.reset();
        GetBlockReportData().SetBlocks({});
        GetBlockReportData().ClearNowData();
        CDlgProgress::s_bCalculationRunning = FALSE;
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }

    CGridBlockReport* MakeReport() {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1200, 600}));
        auto* grid = new CGridBlockReport();
        EXPECT_TRUE(grid->Create(CRect(0, 0, 1000, 500), parent_, 100, WS_CHILD | WS_VISIBLE));
        return grid;
    }
    // The report after its refresh read the blocks (offline: no request).
    CGridBlockReport* RefreshedReport() {
        CGridBlockReport* grid = MakeReport();
        grid->SendMessage(g_msgCompileData, CGridBlockReport::kShowCommand, -1);
        EXPECT_TRUE(testsupport::WaitUntil(
            [grid] { return !grid->Categories().empty() && !CDlgProgress::s_bCalculationRunning; }, "the refresh"));
        return grid;
    }
    static CStockInfo* Block(const char* name) { return FindSpecialMarketStock(name, kFindByName); }
    static std::vector<CString> RowNames(CGridBlockReport& grid) {
        std::vector<CString> names;
        for (const CStockInfo* stock : grid.RowOrder()) names.push_back(stock->GetName());
        return names;
    }
    // A computed row as the block report job sends it.
    static void SendBlockRow(CGridBlockReport& grid, const char* block, double change, const char* leader) {
        ResultColumnSet set;
        for (const int id : {11364, 11371, 11373}) set.AddColumn(id, CString());
        set.SetNumber(11364, change);
        set.SetNumber(11373, 2);
        set.SetText(11371, leader);
        std::vector<ResultColumnSet*> sets{&set};
        const CalcValueBlock value{0.0, &sets, Block(block), nullptr};
        CalcProgressRecord progress;
        progress.total = 2;
        progress.value = &value;
        grid.SendMessage(g_msgCompileData, kCalcItemDone, reinterpret_cast<LPARAM>(&progress));
    }
    // Answer 0x0202 keyed by the grid: the record area's length, then the
    // records {code, open, last, volume in shares, amount}.
    static std::string NowDataAnswer(const CGridBlockReport& grid, std::uint32_t area, const std::vector<const CStockInfo*>& codes) {
        RequestHeader header;
        header.type = kPacketFieldQuotes;
        header.key = static_cast<DWORD>(grid.m_hWnd.value);
        PacketWriter packet(header);
        packet.Put(fieldquotelayout::kLengthAt, area);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const auto n = static_cast<std::int32_t>(i + 1);
            packet.Put(BasicFieldQuoteEntry{codes[i]->code, 1000 * n, 1100 * n, 1000 * n, 1.5f * static_cast<float>(n)});
        }
        return packet.Take();
    }

    std::vector<CStockInfo*> stocks_;
    std::vector<CString> boxes_;
    std::unique_ptr<plat::ModalHook::Scope> answers_;
};

TEST_F(BlockReportTest, TheRequestAsksTheNowDataOfTheListedCodes) {
    const std::string packet = CGridBlockReport::BuildNowDataRequest({stocks_[0], stocks_[2]}, 7, 0x12345);
    ASSERT_EQ(packet.size(), 8u * 2 + 36);
    const PacketReader request(packet.data(), static_cast<int>(packet.size()));
    EXPECT_EQ(request.Type(), 0x0202);
    EXPECT_EQ(request.RequestIndex(), 7);
    EXPECT_EQ(request.Route(), 4);
    EXPECT_EQ(request.Key(), 0x12345u);
    EXPECT_EQ(request.Code(), stocks_[0]->code);
    EXPECT_EQ(request.Count(), 4);
    EXPECT_EQ(request.Get<std::int32_t>(20), 57);
    EXPECT_EQ(request.Get<std::int32_t>(24), 0);
    EXPECT_EQ(request.Get<WORD>(28), 0x0800);
    EXPECT_EQ(request.Get<WORD>(30), 2);
    EXPECT_EQ(request.CodeAt(32), stocks_[0]->code);
    EXPECT_EQ(request.CodeAt(40), stocks_[2]->code);
    EXPECT_EQ(request.Get<std::int32_t>(48), 0);

    // Only while a request is being sent; with no list, every block's
    // stock once.
    CGridBlockReport* grid = RefreshedReport();
    EXPECT_TRUE(grid->GetRequestData(nullptr, 1).empty());
    std::vector<CStockInfo*> all = grid->GetExclusiveStock();
    std::sort(all.begin(), all.end());
    std::sort(stocks_.begin(), stocks_.end());
    EXPECT_EQ(all, stocks_);
}

// An answer's records become the now data and "TextHq.dat" lines; a
// record area of 50 bytes holds two records, and a code answered twice
// keeps its last values.
TEST_F(BlockReportTest, AnswerRecordsBecomeTheNowDataAndItsTextFile) {
    CGridBlockReport* grid = MakeReport();
    const std::string answer = NowDataAnswer(*grid, 50, {stocks_[0], stocks_[2], stocks_[1]});
    EXPECT_EQ(grid->CopyNowData(PacketReader(answer.data(), static_cast<int>(answer.size()))), 1);
    const ReportMemberMap& now = GetBlockReportData().NowData();
    ASSERT_EQ(now.size(), 2u);
    const auto* first = dynamic_cast<const NowQuoteRecord*>(now.at("600000"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->open, 1000);
    EXPECT_EQ(first->last, 1100);
    // In lots of 100 shares.
    EXPECT_EQ(first->volume, 10);
    EXPECT_FLOAT_EQ(first->amount, 1.5f);
    EXPECT_EQ(first->referencePrice, 10000);
    EXPECT_EQ(ReadProgramFile(GetAppPath(kPathSetting) + "TextHq.dat"),
              "代码:600000 \t最新价: 1100 \t开盘价: 1000 \t金额: 1.500 \t总手: 10\r\n"
              "代码:600050 \t最新价: 2200 \t开盘价: 2000 \t金额: 3.000 \t总手: 20\r\n");

    const std::string twice = NowDataAnswer(*grid, 48, {stocks_[2], stocks_[2]});
    grid->CopyNowData(PacketReader(twice.data(), static_cast<int>(twice.size())));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(dynamic_cast<const NowQuoteRecord*>(now.at("600050"))->last, 2200);
    // A record area longer than the packet reads what the packet holds.
    const std::string cut = NowDataAnswer(*grid, 2400, {stocks_[1]});
    grid->CopyNowData(PacketReader(cut.data(), static_cast<int>(cut.size())));
    EXPECT_EQ(now.size(), 1u);
    EXPECT_EQ(now.count("600036"), 1u);
}

// The text file's amount reads as "%.3f" writes it: exact halves of a
// thousandth go to the even place, a small loss keeps its sign, and
// amounts past the thousandths' integers are written as well.
TEST_F(BlockReportTest, QuoteLineAmountsReadAsThreePlaceDecimals) {
    CGridBlockReport* grid = MakeReport();
    const float amounts[] = {0.0625f, 0.1875f, 2.0005f, -0.0001f, -0.0f, 0.0f, 1234.5678f, 16777215.0f, 9.99e14f,
                             1e16f, -3.4e38f, 1e-40f, std::numeric_limits<float>::infinity()};
    for (const float amount : amounts) {
        std::string answer = NowDataAnswer(*grid, 24, {stocks_[0]});
        Put(answer, fieldquotelayout::kEntriesAt + offsetof(BasicFieldQuoteEntry, amount), amount);
        grid->CopyNowData(PacketReader(answer.data(), static_cast<int>(answer.size())));
        char expected[64];
        std::snprintf(expected, sizeof expected, " \t金额: %.3f \t", static_cast<double>(amount));
        const std::string line = ReadProgramFile(GetAppPath(kPathSetting) + "TextHq.dat");
        EXPECT_NE(line.find(expected), std::string::npos) << amount << ": " << line;
    }
}

// The saved report comes back block by block within the hour, on the
// virtual clock: saved at 09:59:30 it holds at 10:59:29 and is stale at
// 10:59:30 and on any other day.
TEST_F(BlockReportTest, SavedReportRoundTripsAndGoesStaleAfterAnHour) {
    CGridBlockReport* saved = MakeReport();
    SendBlockRow(*saved, "银行", 1234.5, "招商银行");
    SendBlockRow(*saved, "通信", -2.5, "中国联通");
    // A block the table does not know is saved, then read and dropped.
    CStockInfoEx ghost;
    ghost.code.SetCode("BK0099");
    std::strcpy(ghost.longName, "幽灵");
    saved->ResultRowFor(&ghost);
    saved->State().SetBlockResult(ghost);
    const CString path = GetAppPath(kPathSetting) + "Saved.dat";
    ASSERT_TRUE(saved->SaveAs(&path));

    CGridBlockReport* read = MakeReport();
    ASSERT_TRUE(read->OpenFrom(&path));
    // In the order of the blocks' codes.
    EXPECT_EQ(RowNames(*read), (std::vector<CString>{"通信", "银行"}));
    EXPECT_EQ(read->GetResultText(Block("银行"), 11364), "+1.23千");
    EXPECT_DOUBLE_EQ(read->GetResultValue(Block("银行"), 11364), 1230.0);
    EXPECT_EQ(read->GetResultText(Block("通信"), 11371), "中国联通");
    EXPECT_EQ(read->GetResultText(Block("通信"), 11373), "+2");
    EXPECT_EQ(read->State().Blocks().size(), 2u);
    EXPECT_TRUE(read->State().IsValid());
    plat::Clock::SetUnixTime(kSavedAt + 3599);
    EXPECT_TRUE(read->State().IsValid());
    plat::Clock::SetUnixTime(kSavedAt + 3600);
    EXPECT_FALSE(read->State().IsValid());
    plat::Clock::SetUnixTime(kSavedAt + 86400 - 3600);
    EXPECT_FALSE(read->State().IsValid());

    // Another version is read but not used; a cut file is not read.
    plat::Clock::SetUnixTime(kSavedAt);
    std::string bytes = ReadProgramFile(path);
    bytes[0] = static_cast<char>(0xEA);  // not a packet: the file's version
    commtest::WriteProgramFile(path, bytes);
    EXPECT_TRUE(read->OpenFrom(&path));
    EXPECT_FALSE(read->State().IsValid());
    commtest::WriteProgramFile(path, bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(read->OpenFrom(&path));
}

// The hour is counted on the saved and current HHMMSS texts; across an
// hour boundary it is still a whole hour.
TEST_F(BlockReportTest, ASavedReportGoesStaleAWholeHourAfterItsSave) {
    struct Case {
        std::int64_t savedAt;
        std::int64_t elapsed;
        bool stale;
    };
    // 09:50:00 and 09:59:30 of the same day.
    const Case cases[] = {
        {kSavedAt - 570, 1200, false}, {kSavedAt - 570, 3599, false}, {kSavedAt - 570, 3600, true},
        {kSavedAt, 1, false},          {kSavedAt, 7199, true},
    };
    CGridBlockReport* report = MakeReport();
    for (const Case& c : cases) {
        plat::Clock::SetUnixTime(c.savedAt);
        report->State().Stamp();
        plat::Clock::SetUnixTime(c.savedAt + c.elapsed);
        EXPECT_EQ(report->State().IsStale(60), c.stale) << c.savedAt << " + " << c.elapsed;
    }
}

// Offline, a refresh is refused and the rows stay without results, while
// showing the report takes the saved results however old.
TEST_F(BlockReportTest, OfflineTheRefreshIsRefusedAndTheSavedReportShows) {
    CGridBlockReport* saved = MakeReport();
    SendBlockRow(*saved, "通信", 3.0, "中国联通");
    ASSERT_TRUE(saved->SaveAs());
    plat::Clock::SetUnixTime(kSavedAt + 2 * 86400);

    CGridBlockReport* grid = RefreshedReport();
    EXPECT_EQ(boxes_, std::vector<CString>{});
    EXPECT_EQ(grid->GetCurrentCategory()->name, "全部系统板块");
    EXPECT_EQ(RowNames(*grid), (std::vector<CString>{"自选板块", "通信", "银行"}));
    EXPECT_EQ(grid->GetResultText(Block("通信"), 11371), "中国联通");
    EXPECT_EQ(grid->GetRangeText(), "股票:全部系统板块");

    grid->SendMessage(g_msgCompileData, CGridBlockReport::kRefreshCommand, -1);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !boxes_.empty(); }, "the refusal"));
    EXPECT_EQ(boxes_, std::vector<CString>{"报表分析提示:对不起，只有在线的情况下才能运行此功能！"});
    EXPECT_EQ(grid->RowOrder().size(), 3u);
    EXPECT_EQ(grid->GetResultText(Block("通信"), 11371), "");
    EXPECT_FALSE(CDlgProgress::s_bCalculationRunning);
    grid->SendMessage(g_msgCompileData, CGridBlockReport::kShowCommand, -1);
    ASSERT_TRUE(testsupport::WaitUntil([] { return !CDlgProgress::s_bCalculationRunning; }, "the second refresh"));
    EXPECT_EQ(grid->GetResultText(Block("通信"), 11371), "中国联通");

    // A category shows its own blocks, in its order.
    grid->SetCurrentCategoryName("行业板块");
    grid->FillRows();
    EXPECT_EQ(RowNames(*grid), (std::vector<CString>{"银行", "通信"}));
}

// The frame asks for a refresh right after the page made the report and
// started one; a worker that ended before the second asking, its blocks
// not taken yet, is that refresh: no failure is told and one refresh
// fills the report.
TEST_F(BlockReportTest, AskingAgainWhileTheEndedRefreshIsNotTakenStartsNothing) {
    CGridBlockReport* grid = MakeReport();
    grid->SendMessage(g_msgCompileData, CGridBlockReport::kShowCommand, -1);
    // Waited for on a thread without messages: what the worker posted stays queued.
    std::thread waiter([] { EXPECT_TRUE(testsupport::WaitUntil([] { return !CDlgProgress::s_bCalculationRunning; }, "the worker")); });
    waiter.join();
    grid->SendMessage(g_msgCompileData, CGridBlockReport::kShowCommand, -1);
    ASSERT_TRUE(testsupport::WaitUntil([grid] { return !grid->Categories().empty(); }, "the refresh"));
    EXPECT_EQ(boxes_, std::vector<CString>{});
    EXPECT_EQ(RowNames(*grid), (std::vector<CString>{"自选板块", "通信", "银行"}));
}

TEST_F(BlockReportTest, NoBlockFilesIsToldAndEndsTheRefresh) {
    for (const char* name : {"银行", "通信"}) plat::DeleteTree(GetBlockStockFilePath(name).str());
    CGridBlockReport* grid = MakeReport();
    grid->SendMessage(g_msgCompileData, CGridBlockReport::kShowCommand, -1);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !boxes_.empty(); }, "the message"));
    EXPECT_EQ(boxes_, std::vector<CString>{"报表分析提示:对不起，没有板块定义文件。\n请用数据下载功能更新板块数据后再执行本功能！"});
    EXPECT_FALSE(CDlgProgress::s_bCalculationRunning);
    EXPECT_TRUE(grid->Categories().empty());
}

// No whole answer within 30 s: the connection's message; a piece of the
// answer waits 30 s more, answers of others change nothing.
TEST_F(BlockReportTest, AnAnswerNotCompleteWithinThirtySecondsIsTold) {
    CGridBlockReport* grid = RefreshedReport();
    grid->SendQuoteRequest(grid->GetExclusiveStock());
    plat::Clock::Advance(20000);
    const std::string answer = NowDataAnswer(*grid, 24, {stocks_[0]});
    CommEvent piece = testsupport::CompleteAnswerEvent(answer);
    piece.state = CommEvent::kArriving;
    grid->ReceiveAnswer(&piece);
    std::string other = answer;
    Put(other, offsetof(RequestHeader, key), DWORD{1});
    CommEvent foreign = testsupport::CompleteAnswerEvent(other);
    grid->ReceiveAnswer(&foreign);
    plat::Clock::Advance(29999);
    EXPECT_TRUE(boxes_.empty());
    plat::Clock::Advance(1);
    EXPECT_EQ(boxes_, std::vector<CString>{"报表分析提示:对不起，与服务器的连接断开。请连接成功后再使用本功能！"});
}

// "领涨股票" sorts by the leader's name, "涨幅(%)" by value, descending
// unless the order flag is set.
TEST_F(BlockReportTest, SortsByLeaderNameAndByChange) {
    CGridBlockReport* grid = MakeReport();
    SendBlockRow(*grid, "银行", 1.5, "招商银行");
    SendBlockRow(*grid, "通信", 2.5, "中国联通");
    SendBlockRow(*grid, "自选板块", -1.0, "浦发银行");
    struct Case {
        int field;
        BYTE order;
        std::vector<CString> rows;
    };
    const Case cases[] = {
        {11364, 0, {"通信", "银行", "自选板块"}},
        {11364, 1, {"自选板块", "银行", "通信"}},
        // GBK order: 浦 (C6D6), 招 (D5D0), 中 (D6D0).
        {11371, 1, {"自选板块", "银行", "通信"}},
        {11371, 0, {"通信", "银行", "自选板块"}},
    };
    for (const Case& c : cases) {
        grid->SetSortOrder(c.order);
        grid->SortByField(c.field);
        EXPECT_EQ(RowNames(*grid), c.rows) << c.field << " " << int(c.order);
    }
}

// The columns take the decimals of the quote fields they borrow from ("成交
// 比率(%)" those of the turnover, though not its flags).
TEST_F(BlockReportTest, ColumnsTakeTheDecimalsOfTheirQuoteFields) {
    BuildColumnDefTable();
    ASSERT_NE(FindColumnDef(10057), nullptr);
    ASSERT_NE(FindColumnDef(10122), nullptr);
    FindColumnDef(10057)->titleFormat = 3;
    FindColumnDef(10122)->titleFormat = 4;
    CGridBlockReport* grid = RefreshedReport();
    struct Case {
        WORD field;
        int decimals;
    };
    for (const Case& c : {Case{11364, 3}, Case{11365, 3}, Case{11368, 4}, Case{11369, 4}}) {
        ASSERT_NE(FindColumnDef(c.field), nullptr) << c.field;
        EXPECT_EQ(FindColumnDef(c.field)->titleFormat, c.decimals) << c.field;
        ASSERT_NE(grid->GetColumnItemByField(c.field), nullptr) << c.field;
        EXPECT_EQ(grid->GetColumnItemByField(c.field)->GetFormat(), c.decimals) << c.field;
    }
}

}  // namespace blockreport_test
