#include "frame/StatusIndexRequestApi.h"

#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "frame/CommRequestApi.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"

namespace {

constexpr std::size_t kIndexCodeCountOffset = offsetof(RequestHeader, count);

// The codes a request of the kind carries: all of them while every
// request goes to kind 1.
StockCodeList CodesOfKind(const StockCodeList& codes, int kind) {
    if (GetMultiServerSwitch() == 0) return codes;
    StockCodeList ofKind;
    for (const StockCode& code : codes) {
        if (GetServerKindOfMarket(&code) == kind) ofKind.push_back(code);
    }
    return ofKind;
}

StockCodeList CollectTickerCodes() {
    StockCodeList codes;
    auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow());
    if (status != nullptr) status->TickerData().CollectRequestEntries(codes);
    return codes;
}

}  // namespace

StockRecordList& ExtraPushStocks() {
    static StockRecordList stocks;
    return stocks;
}

int MakeStatusIndexRequests(std::vector<std::string>& packets) {
    StockCodeList codes = CollectTickerCodes();
    if (codes.empty()) return 0;
    const StockCodeList extra = CodesOfRecords(ExtraPushStocks());
    codes.insert(codes.end(), extra.begin(), extra.end());
    const int lastKind = GetMultiServerSwitch() == 0 ? kServerKindQuotes : kServerKindForeign;
    for (int kind = kServerKindQuotes; kind <= lastKind; ++kind) {
        std::string request = BuildCodeListRequest(CodesOfKind(codes, kind), 0, kind);
        if (request[kIndexCodeCountOffset] == 0 && request[kIndexCodeCountOffset + 1] == 0) continue;
        request[0] = static_cast<char>(kPacketIndexTickers & 0xFF);
        request[1] = static_cast<char>(kPacketIndexTickers >> 8);
        request[3] = static_cast<char>((request[3] & 3) | kind << 2);
        packets.push_back(std::move(request));
    }
    return static_cast<int>(packets.size());
}
