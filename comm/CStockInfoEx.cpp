/*
 * Adds a long name to the stock record by running the base class's copy and archive steps first
 * and its own after them.
 */
#include "comm/CStockInfoEx.h"

#include "comm/FixedText.h"
#include "platform/core/CArchive.h"

CString CStockInfoEx::GetName() const { return CString(FixedTextView(longName, sizeof longName)); }

void CStockInfoEx::Copy(const CStockInfo* source) {
    CStockInfo::Copy(source);
    // A plain stock record, or null, fails the cast and leaves the long name as it was.
    if (const auto* extended = dynamic_cast<const CStockInfoEx*>(source)) {
        std::memcpy(longName, extended->longName, sizeof longName);
    }
}

void CStockInfoEx::Serialize(CArchive& ar) {
    CStockInfo::Serialize(ar);
    if (ar.IsLoading()) {
        CString text;
        ar >> text;
        CopyFixedText(longName, sizeof longName, text.str());
    } else {
        ar << GetName();
    }
}
