#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "comm/CMarketTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerFlags.h"
#include "comm/StockCode.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/offline/LocalSendDescriptor.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "foundation/ValueText.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridRowsClient.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/grid/GridFixture.h"
#include "tests/support/CompleteAnswer.h"

namespace gridtest {
namespace {

constexpr WORD kLastField = 10049;
constexpr WORD kHighField = 10053;
// Where the offline provider finds the session's window and handle slot
// in a server record.
constexpr std::size_t kOwnerWindowOffset = 342;
constexpr std::size_t kHandleSlotOffset = 346;


// A table that notes the colour each pushed row is written with.
class FlashNotingTable : public CKxGridTable {
public:
    void UpdateRowFromQuote(int row, CStockInfo* stock, int priceUnit, int priceDecimals, int referencePrice,
                            const BYTE* quote, const BYTE* extra, const GridCellStyle* style, UINT flags) override {
        if (style != nullptr && style->color != nullptr) flashes.push_back(style->color->GetColor());
        if (style != nullptr) fonts.push_back(style->font);
        CKxGridTable::UpdateRowFromQuote(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    }
    std::vector<COLORREF> flashes;
    std::vector<const FontItem*> fonts;
};

// A quote report over a market of the offline provider, whose answers go
// to the table's window as a server's would.
class GridTableAnswerTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        StockServerFlags = 0;
        DestroyAllMarketTables();
        BuildColumnDefTable();
        market_ = disktest::AddQuotedMarket(
            0x1100, {{0x1101, "600001", 1000}, {0x1101, "600002", 1200}, {0x1101, "600003", 900}});
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 1000, 700}));
        table_ = new FlashNotingTable;
        ASSERT_NE(table_->Create(CRect(0, 0, 10, 10), parent_, 0, WS_CHILD | WS_VISIBLE), 0);
        table_->MoveWindow(0, 0, 900, 600);
        PageInfo report{};
        report.secondWord = CKxGridTable::kMarketReport;
        report.stockCode.marketType = 0x1101;
        table_->SetStockRecord(report);
        for (WORD field : {WORD{10058}, WORD{10047}, kLastField, kHighField}) table_->AddFieldColumn(field);
        GridSetup setup;
        setup.flags = GridSetup::kColumns;
        setup.rowCount = 1;
        setup.fixedRowCount = 1;
        setup.items = &table_->GetColumnItems();
        table_->SetupGrid(setup);
        table_->LoadRowStocks({market_->GetStock(0), market_->GetStock(1), market_->GetStock(2)});
        setup.flags = GridSetup::kRows;
        table_->SetupGrid(setup);
        OpenSession();
    }
    void TearDown() override {
        g_OfflineProvider->Close(session_);
        plat::ObjectIdTable::Instance().Remove(sessionSlot_);
        DestroyAllMarketTables();
        GridFixture::TearDown();
    }

    void OpenSession() {
        std::array<BYTE, 830> record{};
        const HWND window = table_->m_hWnd;
        sessionSlot_ = plat::ObjectIdTable::Instance().Add(&session_);
        std::memcpy(record.data() + kOwnerWindowOffset, &window.value, sizeof window.value);
        std::memcpy(record.data() + kHandleSlotOffset, &sessionSlot_, sizeof sessionSlot_);
        ASSERT_EQ(g_OfflineProvider->Open(record.data()), 1);
    }

    // The packet goes to the offline provider; its answer reaches the table.
    void Ask(const std::string& packet) {
        std::vector<BYTE> bytes(packet.begin(), packet.end());
        LocalSendDescriptor descriptor;
        descriptor.kind = 0x0C12;
        descriptor.length = static_cast<DWORD>(bytes.size());
        descriptor.packet = bytes.data();
        descriptor.option = 1;
        g_OfflineProvider->Send(session_, &descriptor, 4);
        Pump();
    }

    // A price as the table writes it for the stock.
    static CString PriceText(const CStockInfo& stock, int price) {
        return FormatIntText(price, stock.referencePrice, GetPriceUnit(&stock.code),
                             static_cast<short>(GetPriceDecimals(&stock.code)), 0);
    }

    // Every stored quote's last price and high are its base + 3 and + 1.
    static int Base(const CStockInfo& stock) { return (stock.code.code[5] - '0') * 1000 + 100; }

    CMarketTable* market_ = nullptr;
    FlashNotingTable* table_ = nullptr;
    DWORD session_ = 0;
    DWORD sessionSlot_ = 0;
};

TEST_F(GridTableAnswerTest, QuotesOfTheVisibleRowsFillTheirCells) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    const int highColumn = table_->FindColumnByField(kHighField);
    ASSERT_EQ(table_->GetRowCount(), 4);
    EXPECT_TRUE(table_->GetItemText(2, lastColumn).IsEmpty());

    Ask(table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr));
    for (int row = 1; row <= 3; ++row) {
        const CStockInfo& stock = *market_->GetStock(row - 1);
        EXPECT_EQ(table_->GetRowStock(row), &stock);
        EXPECT_EQ(table_->GetItemText(row, lastColumn), PriceText(stock, Base(stock) + 3)) << row;
        EXPECT_EQ(table_->GetItemText(row, highColumn), PriceText(stock, Base(stock) + 1)) << row;
    }
}

TEST_F(GridTableAnswerTest, AnswersOfOtherRequestsAndTablesAreDropped) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    // An older request index.
    const std::string old = table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr);
    NextRequestIndex(1);
    Ask(old);
    EXPECT_TRUE(table_->GetItemText(1, lastColumn).IsEmpty());
    // The current index, but another table's key.
    std::string other = table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr);
    Put(other, 4, table_->GetRequestKey() + 1);
    Ask(other);
    EXPECT_TRUE(table_->GetItemText(1, lastColumn).IsEmpty());
}

TEST_F(GridTableAnswerTest, PushesOfAnyIndexRewriteTheirRows) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    Ask(table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr));
    const CStockInfo& stock = *market_->GetStock(1);
    const CString shown = table_->GetItemText(2, lastColumn);

    // A 0x0A01 push of one quote record with a new last price.
    std::string push(20 + 144, '\0');
    Put(push, 0, WORD{0x0A01});
    Put(push, 2, static_cast<BYTE>(GetCurrentRequestIndex() + 5));
    Put(push, 16, std::int32_t{1});
    Put(push, 20, stock.code);
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 40});
    CommEvent event = testsupport::CompleteAnswerEvent(push);
    table_->ReceiveAnswer(&event);
    EXPECT_NE(table_->GetItemText(2, lastColumn), shown);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 40));

    // Only complete answer data counts.
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 60});
    event.eventCode = CommEvent::kLoginAnswer;
    table_->ReceiveAnswer(&event);
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kArriving;
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 40));
    event.state = CommEvent::kComplete;

    // The same record cut short is not read past the answer's end.
    event.totalLength = 20 + 100;
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 50});
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 40));
}

// A pushed price above the one shown flashes its row in the rise colour,
// one below in the fall colour, the same price in white (also one whose
// text, 0.29, reads a hair below it); the tip colours have no say.
TEST_F(GridTableAnswerTest, APushFlashesItsRowByThePriceMove) {
    Ask(table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr));
    ColorItem* tip = GetPublicData()->GetColorItem(121);
    const COLORREF tipColour = tip->colour;
    tip->colour = RGB(1, 2, 3);
    const CStockInfo& stock = *market_->GetStock(1);
    struct Case {
        int pushed;
        COLORREF flash;
    };
    const COLORREF rise = GetPublicData()->GetColorItem(9)->GetColor();
    const COLORREF fall = GetPublicData()->GetColorItem(10)->GetColor();
    const COLORREF same = RGB(255, 255, 255);
    const auto push = [&](int price) {
        std::string packet(20 + 144, '\0');
        Put(packet, 0, WORD{0x0A01});
        Put(packet, 16, std::int32_t{1});
        Put(packet, 20, stock.code);
        Put(packet, 20 + 32 + 12, std::int32_t{price});
        CommEvent event = testsupport::CompleteAnswerEvent(packet);
        table_->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    };
    std::vector<COLORREF> expected;
    for (const Case& c : {Case{2140, rise}, Case{2140, same}, Case{290, fall}, Case{290, same}}) {
        push(c.pushed);
        expected.push_back(c.flash);
    }
    EXPECT_EQ(table_->flashes, expected);
    tip->colour = tipColour;

    // The values are painted in the body cells' font, the big quote font
    // while the table shows it.
    const FontItem* body = GetPublicData()->GetFontItem(CKxGridCtrl::kBodyFontItem);
    EXPECT_EQ(table_->fonts, std::vector<const FontItem*>(expected.size(), body));
    table_->ToggleBigFont();
    table_->fonts.clear();
    push(2150);
    EXPECT_EQ(table_->fonts,
              std::vector<const FontItem*>{&GetPublicData()->FontMember(CKxGridCtrl::kBigQuoteFontMember)});
    // The big font mode is the program's: it goes off again.
    table_->ToggleBigFont();
}

// Records what the table's rows tell.
struct RowsLog final : GridRowsClient {
    void CellsChanged(int row, std::span<const int> columns) override {
        told.emplace_back(row, std::vector<int>(columns.begin(), columns.end()));
    }
    std::vector<std::pair<int, std::vector<int>>> told;
};

// Each quote record of an answer or a push writes its row under one
// update, so the grid is told of the row once with its changed cells.
TEST_F(GridTableAnswerTest, EachRecordTellsTheGridItsRowOnce) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    const int highColumn = table_->FindColumnByField(kHighField);
    RowsLog log;
    table_->Rows().SetClient(&log);
    Ask(table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr));
    ASSERT_EQ(log.told.size(), 3u);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(log.told[row - 1].first, row);
        EXPECT_THAT(log.told[row - 1].second, testing::IsSupersetOf({lastColumn, highColumn}));
    }

    log.told.clear();
    const CStockInfo& stock = *market_->GetStock(2);
    std::string push(20 + 144, '\0');
    Put(push, 0, WORD{0x0A01});
    Put(push, 16, std::int32_t{1});
    Put(push, 20, stock.code);
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 40});
    Put(push, 20 + 32 + 4, std::int32_t{Base(stock) + 1});
    CommEvent event = testsupport::CompleteAnswerEvent(push);
    table_->ReceiveAnswer(&event);
    ASSERT_EQ(log.told.size(), 1u);
    EXPECT_EQ(log.told[0].first, 3);
    EXPECT_THAT(log.told[0].second, testing::Contains(lastColumn));
    EXPECT_THAT(log.told[0].second, testing::Not(testing::Contains(highColumn)));
    table_->Rows().SetClient(nullptr);
}

// A push whose evenly divided payload puts a record at an odd place, as
// fuzzing found it: the records are read where they lie, at their own
// alignment, and a count beyond the payload takes only what is there.
TEST_F(GridTableAnswerTest, RecordsAtAnyPlaceAreReadWithinTheAnswer) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    const CStockInfo& stock = *market_->GetStock(1);
    std::string push(20 + 2 * 145, '\0');
    Put(push, 0, WORD{0x0A01});
    Put(push, 16, std::int32_t{2});
    StockCode unknown;
    unknown.marketType = 0x6F01;
    unknown.SetCode("XXXXXX");
    Put(push, 20, unknown);
    Put(push, 20 + 145, stock.code);
    Put(push, 20 + 145 + 32 + 12, std::int32_t{Base(stock) + 70});
    CommEvent event = testsupport::CompleteAnswerEvent(push);
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 70));

    Put(push, 16, std::int32_t{0x7FFFFFFF});
    Put(push, 20, stock.code);
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 80});
    event.totalLength = 20 + 144;
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 80));
}

// A large-order push (0x0A01 keyed 0x0A01) holds 20-byte trade records
// from byte 18: its count and first market type read as one 32-bit count,
// and its bytes from 20 can look like a quote record of a shown stock.
// Neither the table nor a search for a stock's record takes it as quotes.
TEST_F(GridTableAnswerTest, LargeOrderPushesAreNoQuotes) {
    const int lastColumn = table_->FindColumnByField(kLastField);
    Ask(table_->BuildRequests(NextRequestIndex(1), -1, nullptr, nullptr));
    CStockInfo& stock = *market_->GetStock(1);
    const CString shown = table_->GetItemText(2, lastColumn);

    constexpr int kTrades = 8;
    std::string push(18 + 20 * kTrades, '\0');
    Put(push, 0, WORD{0x0A01});
    Put(push, 4, DWORD{0x0A01});
    Put(push, 16, WORD{kTrades});
    // The first trade's code, read from byte 20, is the shown stock's.
    Put(push, 18, stock.code.marketType);
    Put(push, 20, stock.code);
    Put(push, 20 + 32 + 12, std::int32_t{Base(stock) + 90});
    CommEvent event = testsupport::CompleteAnswerEvent(push);
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), shown);
    const BYTE* record = nullptr;
    EXPECT_EQ(table_->FindCodeInAnswer(event.packet, event.totalLength, &stock, record, nullptr), -1);
    EXPECT_EQ(record, nullptr);

    // The same bytes keyed as a quote push are a quote of the stock.
    Put(push, 4, DWORD{0});
    table_->ReceiveAnswer(&event);
    EXPECT_EQ(table_->GetItemText(2, lastColumn), PriceText(stock, Base(stock) + 90));
}

TEST_F(GridTableAnswerTest, SortedPagesResizeThePagingToTheirTotalOrCount) {
    std::vector<CStockInfo*> stocks;
    for (int k = 0; k < 100; ++k) stocks.push_back(market_->GetStock(k % 3));
    table_->SetPaged(TRUE);
    table_->LoadRowStocks(stocks);
    GridSetup rows;
    rows.flags = GridSetup::kRows;
    table_->SetupGrid(rows);
    const auto sortedAnswer = [this](std::int16_t count, std::int16_t total) {
        std::string answer(20 + 144 * count, '\0');
        Put(answer, 0, WORD{0x0203});
        Put(answer, 2, GetCurrentRequestIndex());
        Put(answer, 4, table_->GetRequestKey());
        Put(answer, 16, count);
        Put(answer, 18, total);
        for (int k = 0; k < count; ++k) Put(answer, 20 + 144 * k, market_->GetStock(k % 3)->code);
        return answer;
    };
    const auto take = [this](const std::string& answer) {
        const CommEvent event = testsupport::CompleteAnswerEvent(answer);
        table_->ReceiveAnswer(&event);
    };
    NextRequestIndex(1);
    // Fewer records than the page holds: the page ends after them.
    const CKxGridCtrl::PageEntry* page = table_->GetCurrentPageRange();
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->last - page->first + 1, 7);
    take(sortedAnswer(7, 100));
    page = table_->GetCurrentPageRange();
    EXPECT_EQ(page->last - page->first + 1, 7);
    EXPECT_EQ(table_->GetRowStocks().size(), 101u);

    // A total other than the list's: the list and the paging follow it.
    take(sortedAnswer(3, 250));
    EXPECT_EQ(table_->GetRowStocks().size(), 251u);
    EXPECT_EQ(table_->GetRowStockAt(250), nullptr);
}

}  // namespace
}  // namespace gridtest
