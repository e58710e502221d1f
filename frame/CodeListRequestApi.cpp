#include "frame/CodeListRequestApi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ServerKinds.h"
#include "comm/StockCode.h"
#include "frame/CommRequestApi.h"
#include "platform/base/ByteWriter.h"

namespace {

// A code as IsSameStockCode compares it: market type and code text with
// its ASCII letters in upper case, zero-filled after the text.
using CodeListKey = std::array<char, sizeof(WORD) + StockCode::kCodeLength>;

CodeListKey KeyOf(const StockCode& code) {
    CodeListKey key{};
    std::memcpy(key.data(), &code.marketType, sizeof code.marketType);
    std::size_t at = sizeof code.marketType;
    for (const char c : code.CodeView()) key[at++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return key;
}

// The codes of the list in order, each once: the keys sorted side by side
// with their places tell the repeats (every page request carries its
// codes, so this runs for every batch).
StockCodeList CollectDistinctCodes(const StockCodeList& codes) {
    std::vector<std::pair<CodeListKey, std::size_t>> keys;
    keys.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) keys.emplace_back(KeyOf(codes[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<bool> repeated(codes.size());
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].first == keys[k - 1].first) repeated[keys[k].second] = true;
    }
    StockCodeList distinct;
    distinct.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!repeated[i]) distinct.push_back(codes[i]);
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
