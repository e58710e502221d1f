/*
 * Keeps pairs of share records and an index from either share's code to its pair. LoadPairs fills
 * the table from a text file through Add, which copies both records, and QuoteRequest lists one
 * side's codes in pair order. Each pair has its own heap block, so the index's pointers and the
 * reference Add returns stay valid while m_pairs grows, until Clear or the next LoadPairs.
 */
#include "tools/analysis/HAPairTable.h"

#include <optional>
#include <string_view>

#include "comm/StockLookup.h"
#include "platform/sys/FileSystem.h"
#include "tools/analysis/QuoteRequestApi.h"

namespace {

constexpr int kPairLookupFlags = 1;

// The text's pieces between the separators, empty ones included.
std::vector<std::string_view> SplitPairText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        pieces.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        // The last piece runs to the text's end, so an empty text gives one empty piece.
        if (end == std::string_view::npos) return pieces;
        at = end + separator.size();
    }
}

CStockInfo* FindPairShare(std::string_view code) {
    return FindStock(CString(code), 0, kPairLookupFlags, FALSE);
}

}  // namespace

int HAPairTable::LoadPairs(const CString& path) {
    Clear();
    const std::optional<std::string> text = plat::ReadFileContents(path.str());
    if (!text || text->empty()) return 0;
    for (std::string_view line : SplitPairText(*text, "\r\n")) {
        const std::vector<std::string_view> fields = SplitPairText(line, ",");
        // Passes over lines without a comma, such as the empty piece after a final line break;
        // fields past the second are ignored.
        if (fields.size() < 2) continue;
        const CStockInfo* aShare = FindPairShare(fields[0]);
        const CStockInfo* hShare = FindPairShare(fields[1]);
        if (aShare != nullptr && hShare != nullptr) Add(*aShare, *hShare);
    }
    return static_cast<int>(m_pairs.size());
}

HAPair& HAPairTable::Add(const CStockInfo& aShare, const CStockInfo& hShare) {
    auto pair = std::make_unique<HAPair>();
    pair->aShare.Copy(&aShare);
    pair->hShare.Copy(&hShare);
    // A share listed twice stays with its first pair; the market types
    // keep the A and H shares' keys apart.
    for (const StockCode& code : {aShare.code, hShare.code}) {
        m_byShare.emplace(Folded(StockCodeKey(code)), pair.get());
    }
    m_pairs.push_back(std::move(pair));
    return *m_pairs.back();
}

void HAPairTable::Clear() {
    // The index holds bare pointers to the pairs, so both must be emptied together.
    m_byShare.clear();
    m_pairs.clear();
}

std::string HAPairTable::QuoteRequest(bool hShares, BYTE requestIndex, DWORD key) const {
    std::vector<StockCode> codes;
    for (const auto& pair : m_pairs) codes.push_back(hShares ? pair->hShare.code : pair->aShare.code);
    return CodesQuoteRequest(codes, requestIndex, key);
}
