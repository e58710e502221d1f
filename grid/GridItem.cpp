/*
 * Reaches the column definition of an item's field and the width kept in it.
 */
#include "grid/GridItem.h"

#include <cstdint>

#include "grid/ColumnDefApi.h"

const COLORREF* GridItem::NoColor() {
    // No stored colour has the top byte set.
    static const COLORREF none = 0xFF000000;
    return &none;
}

ColumnDef* GridItem::GetColumnDef() {
    if (!m_defLookedUp) {
        // A null result is remembered too, so a definition added later is not seen by this item.
        m_def = FindColumnDef(fieldId);
        m_defLookedUp = true;
    }
    return m_def;
}

int GridItem::GetDefWidth() {
    const ColumnDef* def = GetColumnDef();
    return def ? def->width : kWidthWithoutDef;
}

void GridItem::SetDefWidth(int width) {
    if (ColumnDef* def = GetColumnDef()) def->width = ColumnDef::ClampWidth(width);
}
