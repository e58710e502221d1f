/*
 * Makes column definitions and turns them into entries of the settings file.
 */
#include "grid/ColumnDef.h"

#include <algorithm>

ColumnDef::ColumnDef(WORD fieldId) { title.Format("%i", static_cast<int>(fieldId)); }

ColumnDef::ColumnDef(const CString& title, int cellMask, int cellFormat, int columnStyle, int titleFormat, int width)
    : title(title),
      cellMask(cellMask == kNotSet ? DefaultCellMask : cellMask),
      cellFormat(cellFormat == kNotSet ? DefaultCellFormat : cellFormat),
      columnStyle(columnStyle),
      titleFormat(titleFormat),
      width(ClampWidth(width)),
      savedWidth(static_cast<std::uint8_t>(this->width)) {}

// The clamp comes before the cast: 200 becomes 127, where a bare cast would give -56.
std::int8_t ColumnDef::ClampWidth(int width) { return static_cast<std::int8_t>(std::clamp(width, 1, 127)); }

CString ColumnDef::SaveProperty() {
    savedWidth = static_cast<std::uint8_t>(width);
    CString value;
    // ColumnGroup::ApplyProperty reads these seven fields by position, so order and number must
    // match there.
    value.Format("%s;%i;%i;%i;%i;%i;%i", title, cellMask, cellFormat, columnStyle, titleFormat, colorId,
                 static_cast<int>(width));
    return value;
}
