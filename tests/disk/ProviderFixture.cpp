/*
 * Builds the request packets, market tables and quotes that the disk tests share, and runs the
 * offline provider around each test. A test first adds markets and stores quotes, then passes a
 * packet to Send, and the provider reports to the recorder window opened in SetUp. Registered
 * tables outlive the calls that add them, and helpers return plain pointers to them.
 */
#include "tests/disk/ProviderFixture.h"

#include <cstring>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/RequestPayload.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/WindowApi.h"

namespace disktest {

// The index, key and code are fixed values, so a test can recognise them when an answer repeats
// them.
std::string RequestBytes(WORD type, std::int16_t count, const std::string& payload) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = 7;
    header.key = 0x12345678;
    std::memcpy(&header.code, "PRIVATE!", sizeof header.code);
    header.count = count;
    PacketWriter request(header);
    request.Bytes(payload);
    return request.Take();
}

std::string CodeBytes(const std::vector<StockCode>& codes) {
    std::string bytes;
    for (const StockCode& code : codes) bytes += Bytes(code);
    return bytes;
}

// Lays out an outer header whose count is the number of requests, a table of their lengths at
// kBatchLengthsAt, and then the requests end to end. Lengths are 16-bit signed, so a request must
// stay below 32768 bytes.
std::string BatchBytes(const std::vector<std::string>& requests) {
    std::vector<std::int16_t> lengths;
    for (const std::string& request : requests) lengths.push_back(static_cast<std::int16_t>(request.size()));
    PacketWriter batch;
    batch.Bytes(RequestBytes(kPacketBatch, static_cast<std::int16_t>(requests.size())));
    batch.Records<std::int16_t>(kBatchLengthsAt, lengths);
    for (const std::string& request : requests) batch.Bytes(request);
    return batch.Take();
}

CMarketTable* AddMarket(WORD marketType, const std::vector<StockEntry>& stocks, std::int32_t tradeDate) {
    auto table = std::make_unique<CMarketTable>(marketType);
    MarketHeader& header = table->marketImage.header;
    header.marketType = marketType;
    header.tradeDate = tradeDate;
    header.subMarketCount = 16;
    // All 16 sub-markets are filled in, so a stock type such as 0x1206 finds its record under
    // 0x1200.
    for (int sub = 0; sub < 16; ++sub) {
        SubMarketRecord& record = table->marketImage.subMarkets[sub];
        record.subMarketType = static_cast<WORD>(marketType | sub);
        record.priceUnit = 1000;
        record.tradeMinutes = 240;
        record.volumeUnit = 100;
        // Minutes after midnight: 09:30 to 11:30 and 13:00 to 15:00, together the 240 trade
        // minutes above.
        record.tradingPeriods[0] = {570, 690};
        record.tradingPeriods[1] = {780, 900};
    }
    if (!stocks.empty()) table->ResizeStocks(static_cast<WORD>(stocks.size()));
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        CStockInfo* record = table->GetStock(static_cast<int>(i));
        record->code = Code(stocks[i].type, stocks[i].code);
        record->SetName(stocks[i].code);
        record->referencePrice = stocks[i].previousClose;
        record->extraValue = stocks[i].averageVolume;
        // Enters the stock's code and name as keys that lead to its index in the table.
        table->AddStockKeys(record->code.GetCode(), record->GetName(), "", static_cast<int>(i));
    }
    return RegisterMarketTable(std::move(table));
}

StoredQuote MakeQuote(const StockCode& code, int seed) {
    StoredQuote quote;
    // The last digit of the code sets the thousands and the seed the hundreds, so stocks get
    // different values: 600001 with seed 1 has a body from 1100 and a head from 1150. The sixth
    // character must be a digit.
    const int base = (code.code[5] - '0') * 1000 + seed * 100;
    for (int i = 0; i < kQuoteHeadValues; ++i) quote.head[static_cast<std::size_t>(i)] = base + 50 + i;
    for (int i = 0; i < kQuoteBodyValues; ++i) quote.body[static_cast<std::size_t>(i)] = base + i;
    return quote;
}

CMarketTable* AddQuotedMarket(WORD marketType, const std::vector<StockEntry>& stocks) {
    CMarketTable* table = AddMarket(marketType, stocks);
    // EXPECT is used because ASSERT returns without a value and works only in void functions.
    EXPECT_TRUE(SaveMarketCodeTable(table, FALSE));
    for (const StockEntry& stock : stocks) {
        const StockCode code = Code(stock.type, stock.code);
        EXPECT_TRUE(StoreQuote(code, MakeQuote(code, 1)));
    }
    return table;
}

bool StoreQuote(const StockCode& code, const StoredQuote& quote) {
    // The body is written only after the head succeeds, so a failed call can leave a new head in
    // place.
    return WriteRecordPart(code, quote.head.data(), kPayloadHead, kQuoteHeadSize) &&
           WriteRecordPart(code, quote.body.data(), kPayloadBody, kQuoteBodySize);
}

void ProviderTest::SetUp() {
    DiskTest::SetUp();
    backend_ = std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768});
    plat::Backend::Install(backend_);
    owner_ = std::make_unique<testsupport::CommEventRecorder>();
    const HWND window = owner_->Handle();
    ASSERT_TRUE(IsWindow(window));
    // The server record carries an object id instead of a pointer. Open uses it to reach handle_,
    // which is why the slot is added before the call and handle_ is checked after it.
    handleSlotId_ = plat::ObjectIdTable::Instance().Add(&handle_);
    serverRecord_.ownerWindow = static_cast<DWORD>(window.value);
    serverRecord_.connectionObject = handleSlotId_;
    ASSERT_EQ(g_OfflineProvider->Open(&serverRecord_), 1);
    ASSERT_NE(handle_, 0u);
}

void ProviderTest::TearDown() {
    // The provider is closed while its handle slot and owner window still exist. The remaining
    // windows go before the backend they run on is removed.
    g_OfflineProvider->Close(handle_);
    plat::ObjectIdTable::Instance().Remove(handleSlotId_);
    owner_.reset();
    plat::DestroyThreadWindows(GetCurrentThreadId());
    plat::Backend::Install(nullptr);
    DiskTest::TearDown();
}

LONG ProviderTest::Send(const std::string& packet, WORD kind, DWORD option) {
    // A block of exactly the packet's size, so a read past its end is caught.
    const auto bytes = std::make_unique<BYTE[]>(packet.size());
    std::memcpy(bytes.get(), packet.data(), packet.size());
    LocalSendDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.length = static_cast<DWORD>(packet.size());
    descriptor.packet = bytes.get();
    descriptor.option = option;
    // The packet block and the descriptor are freed when this returns, so the provider must have
    // finished with both by then.
    return g_OfflineProvider->Send(handle_, &descriptor, 4);
}

CString ProviderTest::LastError() {
    // Zeroed first, so a buffer left untouched reads as an empty string.
    char text[64] = {};
    g_OfflineProvider->GetLastError(text, sizeof text);
    return CString(text);
}

}  // namespace disktest
