#pragma once
// The companies of "HA股价差比较": per company a copy of its A share's and
// its H share's record with their last prices, read from "HACompare.txt"
// (one company per line, "A code,H code"), found again by either share's
// code in constant time, as every pushed record asks.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "comm/CStockInfo.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct HAPair {
    CStockInfo aShare;
    CStockInfo hShare;
    // Last prices in price units, 0 until known.
    float aPrice = 0;
    float hPrice = 0;
    // The pair's list item.
    int item = -1;
};

class HAPairTable {
public:
    static constexpr char kPairFile[] = "HACompare.txt";

    // Replaces the pairs with the file's lines whose two codes are both
    // found in some market; nothing for a missing or empty file. The
    // number of pairs.
    int LoadPairs(const CString& path);
    // The pair of the two records, appended.
    HAPair& Add(const CStockInfo& aShare, const CStockInfo& hShare);
    void Clear();

    // The pair whose A share (class 0x1000) or H share (class 0x2000) has
    // the code, case aside; null for other classes and unknown codes.
    // Inline: every pushed record asks.
    HAPair* FindPair(const StockCode& code) const {
        const WORD marketClass = code.marketType & 0xF000;
        if (marketClass != kClassA && marketClass != kClassH) return nullptr;
        const std::uint64_t key = StockCodeKey(code);
        // The keys are stored folded: a code in lower case looks again.
        auto found = m_byShare.find(key);
        if (found == m_byShare.end() && Folded(key) != key) found = m_byShare.find(Folded(key));
        return found != m_byShare.end() ? found->second : nullptr;
    }
    // The 0x0201 request of the pairs' A shares or H shares.
    std::string QuoteRequest(bool hShares, BYTE requestIndex, DWORD key) const;

    const std::vector<std::unique_ptr<HAPair>>& Pairs() const { return m_pairs; }

private:
    static constexpr WORD kClassA = 0x1000;
    static constexpr WORD kClassH = 0x2000;

    // A code's eight bytes with the letters of its code characters in
    // upper case, all bytes at once: equal for codes IsSameStockCode finds
    // the same.
    static std::uint64_t Folded(std::uint64_t key) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        constexpr std::uint64_t kCodeBytes = 0xFFFFFFFFFFFF0000;  // not the market type's two
        const std::uint64_t low = key & ~kHighBits;
        const std::uint64_t fromA = low + (0x80 - 'a') * kOnes;  // high bit: at least 'a'
        const std::uint64_t pastZ = low + (0x7F - 'z') * kOnes;  // high bit: beyond 'z'
        const std::uint64_t lower = fromA & ~pastZ & ~key & kHighBits & kCodeBytes;
        return key ^ (lower >> 2);
    }

    std::vector<std::unique_ptr<HAPair>> m_pairs;
    std::unordered_map<std::uint64_t, HAPair*> m_byShare;
};
