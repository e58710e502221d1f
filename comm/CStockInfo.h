#pragma once
// The per-security record of the market tables. Windows keep pointers to
// these records, so a table reuses a security's record for as long as the
// security stays in its market.

#include <cstdint>
#include <string_view>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

class CArchive;

class CStockInfo {
public:
    static constexpr int kNameLength = 16;
    static constexpr int kInitialsLength = 16;

    CStockInfo() = default;
    CStockInfo(const CStockInfo&) = delete;
    CStockInfo& operator=(const CStockInfo&) = delete;
    virtual ~CStockInfo() = default;

    // The short name trimmed of white space at both ends.
    virtual CString GetName() const;
    // Copies code, name, initials and both values; a null source does nothing.
    virtual void Copy(const CStockInfo* source);
    // The archive form: market type, code, name and initials as archive
    // strings, then the two values.
    virtual void Serialize(CArchive& ar);

    // The initials up to their first zero byte.
    std::string_view InitialsView() const;
    CString GetInitialsText() const { return CString(InitialsView()); }
    // The name bytes up to the first zero byte, untrimmed.
    std::string_view NameView() const;
    void SetName(std::string_view text);

    StockCode code;
    char name[kNameLength] = {};     // GBK, not necessarily terminated
    char initials[kInitialsLength] = {};  // four groups of four pinyin letters
    std::int32_t referencePrice = 0;
    std::int32_t extraValue = 0;
};

// Byte-wise order of the two records' codes: -1, 0 or 1.
int CompareRecordCode(const CStockInfo& a, const CStockInfo& b);
// Whether the two records are the same in every field (all 52 bytes).
bool SameStockRecord(const CStockInfo& a, const CStockInfo& b);
// The same against one record; 0 for no record.
int CompareCodeWithRecord(const StockCode& code, const CStockInfo* record);

namespace StockInfo {
// The record's code characters as text.
CString GetCodeText(const CStockInfo& record);
}  // namespace StockInfo
