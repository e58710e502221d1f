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

    // Bits of the style word (columnStyle); a grid keeps the sorted
    // column's word as its sort flags. Each bit has this one name.
    // The decorations of the column format dialog: automatic (the sign
    // stripped), up and down arrows, underlined decimals, the sign kept.
    static constexpr int kAutoSign = 0x100;
    static constexpr int kArrows = 0x200;
    static constexpr int kUnderline = 0x400;
    static constexpr int kPlusMinus = 0x800;
    // Every cell takes the column's colour.
    static constexpr int kOwnColour = 0x1000;
    // The value types: text, integer, floating point, date, memo (sorted by
    // the server, never here).
    static constexpr int kTextType = 0x10000;
    static constexpr int kIntegerType = 0x20000;
    static constexpr int kFloatType = 0x40000;
    static constexpr int kDateType = 0x80000;
    static constexpr int kMemoType = 0x100000;
    static constexpr int kFixedColumn = 0x200000;
    static constexpr int kBestFit = 0x400000;
    // Numbers sorted by their absolute values.
    static constexpr int kAbsoluteSort = 0x800000;
    // The drawn types: a horizontal or a vertical bar, with the text.
    static constexpr int kHorzBar = 0x2000000;
    static constexpr int kVertBar = 0x4000000;
    static constexpr int kBarText = 0x8000000;
    // A title of two levels, a group title over the column's own.
    static constexpr int kTwoLevelTitle = 0x10000000;
    static constexpr int kNumberTypes = kIntegerType | kFloatType;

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
