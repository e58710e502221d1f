/*
 * Turns a list of stock codes into the bytes of the two subscription requests. The constructor
 * drops repeated codes and sets apart those of separately subscribed markets; the size and write
 * methods then work from these two lists without changing them. A caller asks for the size,
 * provides a buffer of that length and has the request written into it, as the string-returning
 * methods do. CodeListRequestsOf keeps the last object built and hands it out again while the
 * codes stay the same.
 */
#include "frame/CodeListRequests.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/RequestHeader.h"
#include "comm/ServerKinds.h"
#include "comm/StockCode.h"
#include "frame/CommRequestApi.h"

namespace {

constexpr std::size_t kCodeSize = sizeof(StockCode);
constexpr std::size_t kTrailingZeros = 8;

// A code as IsSameStockCode compares it: market type and code text with
// its ASCII letters in upper case, zero-filled after the text.
using CodeListKey = std::array<char, sizeof(WORD) + StockCode::kCodeLength>;

// The key serves only to bring equal codes together; the market type is copied in memory order, so
// sorted keys are not in market order.
CodeListKey KeyOf(const StockCode& code) {
    CodeListKey key{};
    std::memcpy(key.data(), &code.marketType, sizeof code.marketType);
    std::size_t at = sizeof code.marketType;
    for (const char c : code.CodeView()) key[at++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return key;
}

// The codes of the list in order, each once: the keys sorted side by side
// with their places tell the repeats.
StockCodeList CollectDistinctCodes(const StockCodeList& codes) {
    std::vector<std::pair<CodeListKey, std::size_t>> keys;
    keys.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) keys.emplace_back(KeyOf(codes[i]), i);
    // Equal keys are ordered by their place in the list, so the earliest one comes first and the
    // later ones are marked. For A, b, a the order is A at 0, a at 2, b at 1; place 2 is marked
    // and A, b remain in their first spelling.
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

// Exactly three types pass: 0x4501, 0x4401 and 0x5900.
bool IsSeparatelySubscribed(WORD type) {
    return ((type & 0xFFF0) == 0x4500 && (type & 0xF) == 1) || ((type & 0xFFF0) == 0x4400 && (type & 0xF) == 1) ||
           type == 0x5900;
}

bool IsServedByKind(const StockCode& code, int kind) {
    return IsServerKindFlagged(kind) || GetMultiServerSwitch() == 0 || kind == 0 ||
           GetServerKindOfMarket(&code) == kind;
}

// The limit is (32767 - 20 - 8) / 8 = 4092 codes, which makes the longest request 32764 bytes.
// Size, count field and copied bytes all use this limit and must go on agreeing.
std::size_t Listed(std::size_t count) { return std::min<std::size_t>(count, kMaxListedCodes); }

std::size_t RequestSize(std::size_t count) { return kCodeListHeaderSize + Listed(count) * kCodeSize + kTrailingZeros; }

// The header, with the count of codes, at out; returns where the codes go.
char* WriteHeader(char* out, WORD type, int index, int kind, std::size_t count) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = static_cast<BYTE>(index);
    // The kind sits above the two lowest bits of the route byte: kind 3 gives 12.
    header.route = static_cast<BYTE>(kind << 2);
    header.count = static_cast<std::int16_t>(Listed(count));
    std::memcpy(out, &header, sizeof header);
    return out + sizeof header;
}

void WriteRequest(char* out, WORD type, int index, int kind, std::span<const StockCode> codes) {
    char* at = WriteHeader(out, type, index, kind, codes.size());
    const std::size_t bytes = Listed(codes.size()) * kCodeSize;
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes != 0) std::memcpy(at, codes.data(), bytes);
    std::memset(at + bytes, 0, kTrailingZeros);
}

}  // namespace

CodeListRequests::CodeListRequests(const StockCodeList& codes) : distinct_(CollectDistinctCodes(codes)) {
    // Filled from the distinct codes, so this list has no repeats either and keeps their order.
    for (const StockCode& code : distinct_) {
        if (IsSeparatelySubscribed(code.marketType)) separate_.push_back(code);
    }
}

std::size_t CodeListRequests::CodeListSize() const { return RequestSize(distinct_.size()); }

// Counts with the same test WriteMarketCodeList selects by. The kind's flag and the multi-server
// switch must not change between the two calls, or the size would not match what is written.
std::size_t CodeListRequests::MarketCodeListSize(int kind) const {
    return RequestSize(static_cast<std::size_t>(std::count_if(
        separate_.begin(), separate_.end(), [kind](const StockCode& code) { return IsServedByKind(code, kind); })));
}

void CodeListRequests::WriteCodeList(char* out, int index, int kind) const {
    WriteRequest(out, kPacketCodeList, index, kind, distinct_);
}

void CodeListRequests::WriteMarketCodeList(char* out, int index, int kind) const {
    // Without such codes the request still goes out as a header with count 0 and the zero bytes,
    // 28 bytes in all.
    if (separate_.empty()) {
        WriteRequest(out, kPacketMarketCodeList, index, kind, {});
        return;
    }
    StockCodeList chosen;
    for (const StockCode& code : separate_) {
        if (IsServedByKind(code, kind)) chosen.push_back(code);
    }
    WriteRequest(out, kPacketMarketCodeList, index, kind, chosen);
}

std::string CodeListRequests::CodeList(int index, int kind) const {
    std::string request(CodeListSize(), '\0');
    WriteCodeList(request.data(), index, kind);
    return request;
}

std::string CodeListRequests::MarketCodeList(int index, int kind) const {
    std::string request(MarketCodeListSize(kind), '\0');
    WriteMarketCodeList(request.data(), index, kind);
    return request;
}

// Callers share ownership, so a request object they hold outlives its replacement here.
std::shared_ptr<const CodeListRequests> CodeListRequestsOf(const StockRecordList& records) {
    // Main thread only, as every request send.
    static StockCodeList lastCodes;
    static std::shared_ptr<const CodeListRequests> last;
    std::size_t at = 0;
    bool same = last != nullptr;
    for (const CStockInfo* record : records) {
        if (!same) break;
        if (record == nullptr) continue;
        // Compares raw bytes against the codes as they were given, repeats included. A different
        // order or letter case therefore causes a rebuild, while null records are skipped on both
        // sides.
        same = at < lastCodes.size() && std::memcmp(&record->code, &lastCodes[at], kCodeSize) == 0;
        ++at;
    }
    // The count must match too, or a list that is only the beginning of the last one would get the
    // longer list's requests.
    if (same && at == lastCodes.size()) return last;
    lastCodes = CodesOfRecords(records);
    last = std::make_shared<const CodeListRequests>(lastCodes);
    return last;
}
