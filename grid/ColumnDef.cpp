#include "grid/ColumnDef.h"

ColumnDef::ColumnDef(WORD fieldId) { title.Format("%i", static_cast<int>(fieldId)); }

ColumnDef::ColumnDef(const CString& title, int cellMask, int cellFormat, int columnStyle, int titleFormat, int width)
    : title(title),
      cellMask(cellMask == kNotSet ? DefaultCellMask : cellMask),
      cellFormat(cellFormat == kNotSet ? DefaultCellFormat : cellFormat),
      columnStyle(columnStyle),
      titleFormat(titleFormat),
      width(static_cast<std::int8_t>(width)),
      savedWidth(static_cast<std::uint8_t>(width)) {}

CString ColumnDef::SaveProperty() {
    savedWidth = static_cast<std::uint8_t>(width);
    CString value;
    value.Format("%s;%i;%i;%i;%i;%i;%i", title, cellMask, cellFormat, columnStyle, titleFormat, colorId,
                 static_cast<int>(width));
    return value;
}
