#include "chart/core/StockRequestPacket.h"

#include "comm/StockCode.h"
#include "platform/base/ByteWriter.h"

std::string StockRequestPacket(WORD type, int requestIndex, DWORD key, const StockCode& code, std::int16_t count) {
    plat::ByteWriter out;
    out.U16(type);
    out.U8(static_cast<BYTE>(requestIndex));
    out.U8(0);
    out.U32(key);
    out.Bytes(&code, sizeof code);
    out.I16(count);
    out.U16(0);
    out.Bytes(&code, sizeof code);
    return out.Take();
}
