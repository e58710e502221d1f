/*
 * Fills, copies and reads the drag record that windows share; setting a name or a stock clears the
 * record first, so nothing of an earlier drag stays beside it.
 */
#include "formula/DragDataRecord.h"

#include <cstring>

#include "comm/FixedText.h"

void DragDataRecord::Clear() {
    name[0] = '\0';
    stockCode.Clear();
    page.Clear();
}

bool DragDataRecord::IsEmpty() const {
    return name[0] == '\0' && stockCode.marketType == 0 && stockCode.code[0] == '\0';
}

void DragDataRecord::CopyFrom(const DragDataRecord* other) {
    // memcpy must not be given overlapping ranges, so a self-copy ends here.
    if (other == this) return;
    if (other == nullptr) {
        Clear();
        return;
    }
    std::memcpy(name, other->name, sizeof name);
    stockCode = other->stockCode;
    page = other->page;
}

void DragDataRecord::SetName(const CString& text) {
    Clear();
    CopyFixedText(name, kNameLength, text.str());
}

// code must not point into this record, since Clear runs before the copy.
void DragDataRecord::SetStockCode(const StockCode* code) {
    Clear();
    if (code != nullptr) stockCode = *code;
}

CString DragDataRecord::Name() const {
    return HasName() ? CString(FixedTextView(name, kNameLength)) : stockCode.GetCode();
}

DragDataRecord& GetSharedDragData() {
    static DragDataRecord record;
    return record;
}
