/*
 * Packs the common start of a one-stock request, as an open writer or as finished bytes.
 */
#include "chart/core/StockRequestPacket.h"

#include "comm/StockCode.h"

PacketWriter StockRequestWriter(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count) {
    RequestHeader header;
    header.type = type;
    // The header holds one byte of the index, so 256 would go out as 0.
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = key;
    header.code = code;
    header.count = count;
    PacketWriter out(header);
    out.Put(code);
    return out;
}

std::string StockRequestPacket(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count) {
    return StockRequestWriter(type, requestIndex, key, code, count).Take();
}
