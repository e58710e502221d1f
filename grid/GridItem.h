#pragma once
// The record in which a grid cell is read and written: the mask names the
// fields that count. A column item (the header item of a column bound to
// a field) is a record of the same kind that also carries the field id and
// looks its column definition up once.

#include "grid/ColumnDef.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class GridItem {
public:
    // Mask bits.
    static constexpr int kText = 0x1;
    static constexpr int kData = 0x4;
    static constexpr int kState = 0x8;
    static constexpr int kBackColor = 0x10;
    static constexpr int kTextColor = 0x20;
    static constexpr int kFormat = 0x40;
    // A field width without a definition, in characters.
    static constexpr int kWidthWithoutDef = 7;

    // The colour slots point here when the item has no colour of its own.
    static const COLORREF* NoColor();

    GridItem() = default;
    explicit GridItem(WORD fieldId) : fieldId(fieldId) {}
    virtual ~GridItem() = default;

    // The field's definition, looked up on the first call; null without one.
    ColumnDef* GetColumnDef();
    // The mask word, DefaultCellMask without one.
    int GetMask() const { return mask ? *mask : DefaultCellMask; }
    // The format word, DefaultCellFormat without one.
    int GetFormat() const { return format ? *format : DefaultCellFormat; }
    // The definition's width in characters; kWidthWithoutDef without one.
    int GetDefWidth();
    // Stores the width into the definition, when there is one.
    void SetDefWidth(int width);

    int row = 0;
    int column = 0;
    int* mask = nullptr;
    int state = 0;
    int* format = nullptr;
    CString text;
    const COLORREF* backColor = NoColor();
    const COLORREF* textColor = NoColor();
    LPARAM data = 0;
    WORD fieldId = 0;
    // Characters the column asks for until the widths are applied; 0 none.
    int widthRequest = 0;
    // The mask and format words of a column item whose field has no
    // definition.
    int ownMask = -1;
    int ownFormat = -1;

private:
    ColumnDef* m_def = nullptr;
    bool m_defLookedUp = false;
};
