#pragma once
// What the offline provider needs to answer quote requests: a Shanghai
// market of shares registered and written into the program folder (its
// code table and one quote record a share), and a provider session that
// answers into a window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/ServerRecord.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/files/MarketRecordFiles.h"
#include "platform/base/ObjectIdTable.h"

namespace benchmarket {

// The market's shares "600000" upward with a quote record each; their
// codes.
inline std::vector<StockCode> WriteQuotedMarket(int count) {
    std::vector<StockCode> codes;
    auto table = std::make_unique<CMarketTable>(kMarketShanghai);
    table->marketImage.header.tradeDate = 20240315;
    table->marketImage.header.subMarketCount = 2;
    table->marketImage.subMarkets[1].tradeMinutes = 240;
    table->ResizeStocks(static_cast<WORD>(count));
    for (int i = 0; i < count; ++i) {
        CStockInfo* stock = table->GetStock(i);
        stock->code.marketType = 0x1101;
        stock->code.SetCode(std::to_string(600000 + i));
        stock->referencePrice = 1000 + i % 97;
        table->AddStockKeys(stock->code.GetCode(), stock->code.GetCode(), "", i);
        codes.push_back(stock->code);
    }
    CMarketTable* registered = RegisterMarketTable(std::move(table));
    SaveMarketCodeTable(registered, FALSE);
    for (int i = 0; i < count; ++i) {
        std::int32_t body[28] = {};
        for (int v = 0; v < 28; ++v) body[v] = 900 + (i * 37 + v * 11) % 400;
        WriteRecordPart(codes[static_cast<std::size_t>(i)], body, 24, sizeof body);
    }
    return codes;
}

// An offline provider session whose answers go to the receiver window.
class ProviderSession {
public:
    explicit ProviderSession(HWND receiver) : slotId_(plat::ObjectIdTable::Instance().Add(&handle_)) {
        ServerRecord record{};
        record.ownerWindow = receiver.value;
        record.connectionObject = slotId_;
        g_OfflineProvider->Open(&record);
    }
    ~ProviderSession() {
        g_OfflineProvider->Close(handle_);
        plat::ObjectIdTable::Instance().Remove(slotId_);
    }
    ProviderSession(const ProviderSession&) = delete;
    ProviderSession& operator=(const ProviderSession&) = delete;

    LONG Send(const std::string& packet) {
        LocalSendDescriptor descriptor;
        descriptor.kind = kPacketRequestWithOption;
        descriptor.length = static_cast<DWORD>(packet.size());
        descriptor.packet = packet.data();
        descriptor.option = 1;
        return g_OfflineProvider->Send(handle_, &descriptor, 4);
    }

private:
    DWORD handle_ = 0;
    DWORD slotId_ = 0;
};

}  // namespace benchmarket
