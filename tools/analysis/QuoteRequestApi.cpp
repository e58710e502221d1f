/*
 * Builds a quote request packet as a byte string; the header's count covers the codes alone, not
 * the closing zeros, and must fit 16 bits.
 */
#include "tools/analysis/QuoteRequestApi.h"

#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"

std::string CodesQuoteRequest(const std::vector<StockCode>& codes, BYTE requestIndex, DWORD key) {
    RequestHeader header;
    header.type = kPacketQuotes;
    header.requestIndex = requestIndex;
    header.key = key;
    header.count = static_cast<std::int16_t>(codes.size());
    PacketWriter out(header);
    for (const StockCode& code : codes) out.Put(code);
    out.Zeros(kRequestUnitSize);
    return out.Take();
}
