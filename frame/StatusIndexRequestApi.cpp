/*
 * Turns the status bar's ticker codes, followed by the extra stocks, into code-list packets. The
 * codes are collected first, then split by server kind, and each packet has its header rewritten
 * before it is queued.
 */
#include "frame/StatusIndexRequestApi.h"

#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "frame/CommRequestApi.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameDialogBarApi.h"

namespace {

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
    // Extra stocks alone make no request: without a ticker code the work ends here.
    if (codes.empty()) return 0;
    const StockCodeList extra = CodesOfRecords(ExtraPushStocks());
    codes.insert(codes.end(), extra.begin(), extra.end());
    const int lastKind = GetMultiServerSwitch() == 0 ? kServerKindQuotes : kServerKindForeign;
    for (int kind = kServerKindQuotes; kind <= lastKind; ++kind) {
        PacketWriter request;
        request.Bytes(BuildCodeListRequest(CodesOfKind(codes, kind), 0, kind));
        RequestHeader header = request.Header();
        if (header.count == 0) continue;
        header.type = kPacketIndexTickers;
        // The low two bits of the route stay and the kind goes in from bit 2 up: kind 3 with low
        // bits 1 gives 12 | 1 = 13.
        header.route = static_cast<BYTE>((header.route & 3) | kind << 2);
        request.SetHeader(header);
        packets.push_back(request.Take());
    }
    // Counts the whole vector, including packets it held on entry.
    return static_cast<int>(packets.size());
}
