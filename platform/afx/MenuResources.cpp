/*
 * Builds menus from flattened templates: LoadMenu finds a registered template by number and passes
 * it to LoadMenuIndirect, whose recursive helper consumes the items in order.
 */
#include "platform/afx/MenuResources.h"

#include "platform/afx/MenuApi.h"
#include "platform/win/WindowStructs.h"

namespace plat {
namespace {

// Appends the items of one level, from next on, to menu; false when the
// template ends before the level does.
bool AppendLevel(HMENU menu, const MENUTEMPLATEITEM*& next, const MENUTEMPLATEITEM* end) {
    while (next != end) {
        const MENUTEMPLATEITEM& item = *next++;
        // MF_END shares the value 0x0080 with MF_HILITE, so it is masked out before AppendMenu;
        // the end-of-level test below reads the unmasked item.flags.
        const UINT flags = item.flags & ~MF_END;
        UINT_PTR id = item.id;
        if (flags & MF_POPUP) {
            const HMENU popup = CreatePopupMenu();
            // The recursion advances the shared next past the popup's items, so this level resumes
            // at the popup's following sibling.
            if (!AppendLevel(popup, next, end)) {
                // The popup is not attached to menu yet, so destroying the parent would not reach
                // it.
                DestroyMenu(popup);
                return false;
            }
            id = popup.value;
        }
        AppendMenu(menu, flags, id, item.text);
        if (item.flags & MF_END) return true;
    }
    return false;
}

}  // namespace
}  // namespace plat

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return HMENU();
    const auto* menu = plat::MenuResources::FindMenu(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return menu ? LoadMenuIndirect(menu->items, menu->count) : HMENU();
}

HMENU LoadMenuIndirect(const MENUTEMPLATEITEM* items, std::size_t count) {
    const HMENU menu = CreateMenu();
    const MENUTEMPLATEITEM* next = items;
    if (count == 0 || plat::AppendLevel(menu, next, items + count)) return menu;
    DestroyMenu(menu);
    return HMENU();
}
