#pragma once
// What the offline-provider tests share: a headless window that records
// every report it gets, a provider session opened on it through a server
// record, request packets, market tables with their record files and the
// quotes stored in them.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/ServerRecord.h"
#include "disk/files/RecordFileFormat.h"
#include "platform/win/HeadlessBackend.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/ui/CommEventRecorder.h"

namespace disktest {

// A stock of a market table: its type, code, previous close and five-day
// average volume.
struct StockEntry {
    WORD type;
    const char* code;
    std::int32_t previousClose = 0;
    std::int32_t averageVolume = 0;
};

// A stock's quote head and body as a record file holds them.
struct StoredQuote {
    std::array<std::int32_t, kQuoteHeadValues> head{};
    std::array<std::int32_t, kQuoteBodyValues> body{};
};

// A 20-byte request header (type, sequence 7, key, private key) with the
// count field and the payload after it.
std::string RequestBytes(WORD type, std::int16_t count, const std::string& payload = {});
template <class T>
std::string Bytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
std::string CodeBytes(const std::vector<StockCode>& codes);
// A batch packet of the requests.
std::string BatchBytes(const std::vector<std::string>& requests);

// Registers a market table of the type with one sub-market per stock type
// met (trading 240 minutes), holding the stocks in order.
CMarketTable* AddMarket(WORD marketType, const std::vector<StockEntry>& stocks, std::int32_t tradeDate = 20240315);
// AddMarket, then the market's record file saved and MakeQuote(code, 1)
// stored for each stock.
CMarketTable* AddQuotedMarket(WORD marketType, const std::vector<StockEntry>& stocks);
// Distinct values per code and seed.
StoredQuote MakeQuote(const StockCode& code, int seed);
// Writes the quote into the code's record; false when it has none.
bool StoreQuote(const StockCode& code, const StoredQuote& quote);

class ProviderTest : public DiskTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends the packet in a descriptor of the kind with the option.
    LONG Send(const std::string& packet, WORD kind = 0x0C12, DWORD option = 1);
    CString LastError();
    std::vector<testsupport::CommReport> Reports() const { return owner_->Reports(); }
    // The packets of the complete ("state 4") reports, in order.
    std::vector<std::string> Answers() const { return owner_->Answers(); }

    std::unique_ptr<testsupport::CommEventRecorder> owner_;
    DWORD handle_ = 0;

private:
    std::shared_ptr<plat::HeadlessBackend> backend_;
    ServerRecord serverRecord_{};
    DWORD handleSlotId_ = 0;
};

}  // namespace disktest
