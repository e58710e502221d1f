/*
 * Three process-wide values kept in step: the shared drag record, the current stock code and the
 * typed text. Remembering a record sets all three and forgetting clears all three, so no reader
 * meets leftovers of an earlier pick.
 */
#include "frame/KeyboardSpiritText.h"

#include "comm/FixedText.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"

namespace {

CString& SpiritTextSlot() {
    static CString text;
    return text;
}

}  // namespace

const CString& GetKeyboardSpiritText() { return SpiritTextSlot(); }

void SetKeyboardSpiritText(const CString& text) { SpiritTextSlot() = text; }

void RememberDragRecord(const DragDataRecord& record) {
    GetSharedDragData().CopyFrom(&record);
    CurrentStockCode() = record.stockCode;
    SetKeyboardSpiritText(CString(FixedTextView(record.name, DragDataRecord::kNameLength)));
}

void ForgetDragRecord() {
    GetSharedDragData().Clear();
    CurrentStockCode().Clear();
    SpiritTextSlot().Empty();
}
