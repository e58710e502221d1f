#pragma once
// What a window hands another with "Compile Drag Data": a named item, a
// stock or a page to open.

#include <cstdint>

#include "comm/StockCode.h"
#include "formula/ViewParamBlock.h"
#include "platform/base/CString.h"

// The "Compile Drag Data" code of an indicator picked in the keyboard
// spirit or the formula tree: its lParam is the formula, not a record.
inline constexpr WPARAM kFormulaDragCode = 0x1002;
// Whether "Compile Drag Data" of the code carries a DragDataRecord (a
// stock, a page, a period) a window may read.
inline constexpr bool CarriesDragRecord(WPARAM code) { return code != kFormulaDragCode; }

struct DragDataRecord {
    static constexpr int kNameLength = 255;

    DragDataRecord() = default;

    // Clears name, stock and page; the type stays.
    void Clear();
    bool IsEmpty() const;
    // Copies name, stock and page (clears them for null), not the type.
    void CopyFrom(const DragDataRecord* other);
    // At most 255 bytes, after clearing the record.
    void SetName(const CString& text);
    // After clearing the record; a null code leaves it cleared.
    void SetStockCode(const StockCode* code);
    bool HasName() const { return name[0] != '\0'; }
    // The name, or the stock's code when there is none.
    CString Name() const;

    std::int32_t type = -1;
    char name[kNameLength + 1] = {};
    StockCode stockCode;
    ViewParamBlock page;
};
static_assert(sizeof(DragDataRecord) == 340, "the drag record is 340 bytes");

// The program's shared drag record; main thread only.
DragDataRecord& GetSharedDragData();
