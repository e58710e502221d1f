/*
 * Moves a security's record between its fixed-width byte fields, text and an archive, and compares
 * records. Text goes in and out through the FixedText helpers, which get the field width because a
 * full field has no zero byte. Ordering by code rests on one byte comparison that both compare
 * functions share.
 */
#include "comm/CStockInfo.h"

#include <algorithm>
#include <iterator>

#include "comm/FixedText.h"
#include "platform/core/CArchive.h"

CString CStockInfo::GetName() const {
    CString text(NameView());
    text.Trim();
    return text;
}

// Whole arrays are copied, so the bytes behind a zero byte come along too and SameStockRecord
// holds afterwards.
void CStockInfo::Copy(const CStockInfo* source) {
    if (source == nullptr) return;
    code = source->code;
    std::memcpy(name, source->name, sizeof name);
    std::memcpy(initials, source->initials, sizeof initials);
    referencePrice = source->referencePrice;
    extraValue = source->extraValue;
}

// Both branches must keep the same order and widths, since the archive holds no field names. The
// name is stored through GetName, which is virtual, so a derived record stores its own name here.
void CStockInfo::Serialize(CArchive& ar) {
    if (ar.IsLoading()) {
        WORD marketType = 0;
        CString codeText;
        CString nameText;
        CString initialsText;
        LONG reference = 0;
        LONG extra = 0;
        ar >> marketType >> codeText >> nameText >> initialsText >> reference >> extra;
        code.marketType = marketType;
        code.SetCode(codeText.str());
        SetName(nameText.str());
        CopyFixedText(initials, sizeof initials, initialsText.str());
        referencePrice = reference;
        extraValue = extra;
    } else {
        ar << code.marketType << code.GetCode() << GetName() << GetInitialsText()
           << static_cast<LONG>(referencePrice) << static_cast<LONG>(extraValue);
    }
}

std::string_view CStockInfo::InitialsView() const { return FixedTextView(initials, sizeof initials); }

std::string_view CStockInfo::NameView() const { return FixedTextView(name, sizeof name); }

void CStockInfo::SetName(std::string_view text) { CopyFixedText(name, sizeof name, text); }

int CompareRecordCode(const CStockInfo& a, const CStockInfo& b) {
    return CompareCodeWithRecord(a.code, &b);
}

// The order follows the stored bytes, not the market type as a number. A memcmp result of -5 gives
// 0 - 1 = -1. A null record gives 0 just as a match does, so a caller that must tell them apart
// checks first.
int CompareCodeWithRecord(const StockCode& code, const CStockInfo* record) {
    if (record == nullptr) return 0;
    const int order = std::memcmp(&code, &record->code, sizeof(StockCode));
    return (order > 0) - (order < 0);
}

namespace StockInfo {

CString GetCodeText(const CStockInfo& record) { return record.code.GetCode(); }

}  // namespace StockInfo

// Compares the name fields to their full width, so two names that read alike still differ when
// bytes behind their zero byte do.
bool SameStockRecord(const CStockInfo& a, const CStockInfo& b) {
    return a.code == b.code && std::equal(std::begin(a.name), std::end(a.name), std::begin(b.name)) &&
           std::equal(std::begin(a.initials), std::end(a.initials), std::begin(b.initials)) &&
           a.referencePrice == b.referencePrice && a.extraValue == b.extraValue;
}
