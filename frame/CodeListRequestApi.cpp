#include "frame/CodeListRequestApi.h"

#include <algorithm>
#include <unordered_set>

#include "comm/CStockInfo.h"
#include "comm/ServerKinds.h"
#include "comm/StockCode.h"
#include "frame/CommRequestApi.h"
#include "platform/base/ByteWriter.h"

namespace {

// A code as IsSameStockCode compares it: market type and code text with
// its ASCII letters in upper case.
std::string CodeListKey(const StockCode& code) {
    CString text = code.GetCode();
    text.MakeUpper();
    std::string key(reinterpret_cast<const char*>(&code.marketType), sizeof code.marketType);
    return key + text.str();
}

// The codes of the list in order, each once.
StockCodeList CollectDistinctCodes(const StockCodeList& codes) {
    StockCodeList distinct;
    std::unordered_set<std::string> taken;
    for (const StockCode& code : codes) {
        if (taken.insert(CodeListKey(code)).second) distinct.push_back(code);
    }
    return distinct;
}

bool IsSeparatelySubscribed(WORD type) {
    return ((type & 0xFFF0) == 0x4500 && (type & 0xF) == 1) || ((type & 0xFFF0) == 0x4400 && (type & 0xF) == 1) ||
           type == 0x5900;
}

bool IsServedByKind(const StockCode& code, int kind) {
    return IsServerKindFlagged(kind) || GetMultiServerSwitch() == 0 || kind == 0 ||
           GetServerKindOfMarket(&code) == kind;
}

StockCodeList CollectCodes0209(const StockCodeList& codes, int kind) {
    StockCodeList chosen;
    for (const StockCode& code : CollectDistinctCodes(codes)) {
        if (IsSeparatelySubscribed(code.marketType) && IsServedByKind(code, kind)) chosen.push_back(code);
    }
    return chosen;
}

std::string WriteCodeListRequest(WORD type, const StockCodeList& codes, int index, int kind) {
    const std::size_t count = std::min<std::size_t>(codes.size(), kMaxListedCodes);
    plat::ByteWriter out;
    out.U16(type);
    out.U8(static_cast<BYTE>(index));
    out.U8(static_cast<BYTE>(kind << 2));
    out.Zeros(12);
    out.U16(static_cast<WORD>(count));
    out.Zeros(2);
    for (std::size_t i = 0; i < count; ++i) out.Bytes(&codes[i], sizeof(StockCode));
    out.Zeros(8);
    return out.Take();
}

}  // namespace

std::string BuildCodeListRequest(const StockCodeList& codes, int index, int kind) {
    return WriteCodeListRequest(kPacketCodeList, CollectDistinctCodes(codes), index, kind);
}

std::string BuildCodeListRequest0209(const StockCodeList& codes, int index, int kind) {
    return WriteCodeListRequest(kPacketMarketCodeList, CollectCodes0209(codes, kind), index, kind);
}

BOOL ContainsStockCode(const CStockInfo* record, const StockRecordList& list) {
    if (record == nullptr) return FALSE;
    for (const CStockInfo* other : list) {
        if (other != nullptr && IsSameStockCode(other->code, record->code)) return TRUE;
    }
    return FALSE;
}

StockCodeList CodesOfRecords(const StockRecordList& records) {
    StockCodeList codes;
    for (const CStockInfo* record : records) {
        if (record != nullptr) codes.push_back(record->code);
    }
    return codes;
}
