#pragma once
// The program-wide definition of one column: every grid column shows a
// field id, and the field's definition gives the column its title, the
// mask and text format of its data cells, the style word and format of
// its title cell, its text colour and its width in characters.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Text, data, background colour, text colour and format.
inline constexpr int DefaultCellMask = 0x75;
// DT_RIGHT | DT_VCENTER | DT_SINGLELINE.
inline constexpr int DefaultCellFormat = 0x26;

class ColumnDef {
public:
    static constexpr int kNotSet = -1;
    static constexpr int kDefaultWidth = 8;

    // The defaults, titled by the decimal field id until a title is loaded.
    explicit ColumnDef(WORD fieldId);
    // A definition made by the column display settings; -1 for the cell
    // mask or cell format takes the default. No colour.
    ColumnDef(const CString& title, int cellMask, int cellFormat, int columnStyle, int titleFormat, int width);
    ColumnDef(const ColumnDef&) = delete;
    ColumnDef& operator=(const ColumnDef&) = delete;

    // The entry of "ColProperty.cfg": "title;mask;format;style;titleFormat;
    // colour;width"; the width becomes the saved one.
    CString SaveProperty();
    // A width in characters as the one byte holds it: 1 to 127, so a wide
    // column never wraps to a negative width.
    static std::int8_t ClampWidth(int width);

    CString title;
    int cellMask = DefaultCellMask;
    int cellFormat = DefaultCellFormat;
    // The header item's style word; kNotSet until a grid table first shows
    // the field and fills it in.
    int columnStyle = kNotSet;
    int titleFormat = kNotSet;
    // A colour item of the settings, or kNotSet.
    int colorId = kNotSet;
    // Average character widths of the cell font.
    std::int8_t width = kDefaultWidth;
    // The width as last read from or written to the file.
    std::uint8_t savedWidth = kDefaultWidth;
    // Empty unless the definition heads a linked set of columns.
    CString linkTitle;
    // Not owned: the definitions belong to their groups.
    std::vector<ColumnDef*> linkedDefs;
};
