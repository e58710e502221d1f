/*
 * Turns a popup menu into an owner-drawn one, tracks it, and measures and paints its items. Track
 * converts the items, and the submenus recursively, before the menu opens; while it is up, the
 * measuring and drawing calls use the position kept as item data to fetch the text. Items must
 * therefore be in place before tracking and must not move afterwards.
 */
#include "platform/afx/detail/BarLookMenu.h"

#include <algorithm>
#include <string>

#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/detail/MenuFont.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextApi.h"
#include "platform/win/PaintApi.h"

namespace plat::detail {

// CMenu's destructor destroys the handle it still holds, so each submenu object has to let go of
// its handle before submenus_ is torn down.
BarLookMenu::~BarLookMenu() {
    // The submenus' handles go with this menu's.
    for (auto& submenu : submenus_) submenu->Detach();
}

// Each item's data is its position, by which its text is found again.
void BarLookMenu::WearBarLook() {
    const auto count = static_cast<UINT>(GetMenuItemCount());
    for (UINT position = 0; position < count; ++position) {
        MENUITEMINFO item;
        item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        if (!GetMenuItemInfo(position, &item, TRUE) || (item.fType & MFT_SEPARATOR)) continue;
        // The mask is narrowed for the write, while hSubMenu keeps the handle just read and is
        // used below.
        item.fMask = MIIM_FTYPE | MIIM_DATA;
        item.fType |= MFT_OWNERDRAW;
        item.dwItemData = position;
        SetMenuItemInfo(position, &item, TRUE);
        // A submenu that already has a permanent object, as after an earlier Track, is not
        // attached a second time.
        if (!item.hSubMenu || CMenu::FromHandlePermanent(item.hSubMenu)) continue;
        auto submenu = std::make_unique<BarLookMenu>();
        submenu->Attach(item.hSubMenu);
        submenu->WearBarLook();
        submenus_.push_back(std::move(submenu));
    }
}

UINT BarLookMenu::Track(CWnd* pOwner, CPoint at) {
    WearBarLook();
    // TPM_RETURNCMD hands the choice back as the return value instead of sending a command to
    // pOwner, so the caller must carry it out.
    return static_cast<UINT>(TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, pOwner));
}

void BarLookMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CString text;
    GetMenuString(static_cast<UINT>(lpMeasureItemStruct->itemData), text, MF_BYPOSITION);
    const HDC screen = GetDC(HWND());
    // The extent is only right with the font in which the text is measured selected; the old one
    // goes back before the DC is released.
    const HGDIOBJ old = SelectObject(screen, MenuFont::Normal());
    SIZE extent{0, 0};
    GetTextExtentPoint32(screen, text, text.GetLength(), &extent);
    SelectObject(screen, old);
    ReleaseDC(HWND(), screen);
    lpMeasureItemStruct->itemWidth = static_cast<UINT>(extent.cx + BarLookPainter::kMenuTextMargins);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max<int>(extent.cy + 6, BarLookPainter::kMenuItemHeight));
}

void BarLookMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const auto position = static_cast<UINT>(lpDrawItemStruct->itemData);
    CString text;
    GetMenuString(position, text, MF_BYPOSITION);
    const UINT shown = lpDrawItemStruct->itemState;
    UINT state = 0;
    if (shown & ODS_SELECTED) state |= LookPainter::kSelected;
    if (shown & (ODS_GRAYED | ODS_DISABLED)) state |= LookPainter::kDisabled;
    if (shown & ODS_CHECKED) state |= LookPainter::kChecked;
    const bool opens = ::GetSubMenu(m_hMenu, static_cast<int>(position)) != HMENU();
    const std::string_view label(text, static_cast<std::size_t>(text.GetLength()));
    BarLookPainter::MenuItem(lpDrawItemStruct->hDC, lpDrawItemStruct->rcItem, label, state, opens);
}

}  // namespace plat::detail
