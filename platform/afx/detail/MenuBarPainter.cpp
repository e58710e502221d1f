/*
 * Draws each shown item of a measured menu bar according to its kind: owner-drawn, bitmap or text.
 * PaintItems turns the bar's state and the item's own disabled flag into look bits, which
 * PaintBitmapItem and the text branch pass to the look painter, while owner-drawn items go to the
 * owner as a draw request. The layout must have been measured for the same menu and bar rectangle.
 */
#include "platform/afx/detail/MenuBarPainter.h"

#include "platform/afx/detail/MenuFont.h"
#include "platform/afx/detail/PopupMenuWindow.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/TextConstants.h"

namespace plat::detail {
namespace {

void PaintBitmapItem(HDC hdc, const MenuBarLayout::Entry& entry, UINT look) {
    LookPainter::CaptionKind kind;
    // The greyed bitmap picks the same button kind as the normal one. Whether the button looks
    // disabled depends on the item's state, passed in look.
    if (entry.item.bitmap == HBMMENU_MBAR_MINIMIZE || entry.item.bitmap == HBMMENU_MBAR_MINIMIZE_D) {
        kind = LookPainter::CaptionKind::Minimize;
    } else if (entry.item.bitmap == HBMMENU_MBAR_RESTORE) {
        kind = LookPainter::CaptionKind::Restore;
    } else if (entry.item.bitmap == HBMMENU_MBAR_CLOSE || entry.item.bitmap == HBMMENU_MBAR_CLOSE_D) {
        kind = LookPainter::CaptionKind::Close;
    } else {
        // The system menu of a child: a flat item.
        LookPainter::MenuBarItem(hdc, entry.rect, look);
        return;
    }
    const RECT& r = entry.rect;
    // The button is inset by 1 at the sides and 2 above and below: an item at 100-120 by 0-20 gets
    // a button at 101-119 by 2-18. The mask drops the hot bit, so a hot button looks like an idle
    // one.
    LookPainter::CaptionButton(hdc, {r.left + 1, r.top + 2, r.right - 1, r.bottom - 2}, kind,
                               look & (LookPainter::kPushed | LookPainter::kDisabled));
}

}  // namespace

void MenuBarPainter::PaintItems(HDC hdc, const MenuBarLayout& layout, HWND owner, HMENU menu, const State& state) {
    const HGDIOBJ oldFont = SelectObject(hdc, MenuFont::Normal());
    const auto& entries = layout.Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const MenuBarLayout::Entry& entry = entries[static_cast<std::size_t>(i)];
        // An empty rectangle marks an item that did not fit. Separators take up room in the bar
        // but are not drawn.
        if (!entry.Shown() || (entry.item.type & MFT_SEPARATOR)) continue;
        const bool selected = i == state.selected;
        const UINT disabled = entry.IsDisabled() ? UINT{LookPainter::kDisabled} : 0u;
        const UINT look = selected ? (state.open ? UINT{LookPainter::kPushed} : UINT{LookPainter::kHot}) : 0u;
        if (entry.IsOwnerDrawn()) {
            const UINT shown = selected ? (state.open ? ODS_SELECTED : ODS_HOTLIGHT) : 0u;
            const UINT odState = PopupMenuWindow::OwnerDrawState(entry.item, shown, state.cues);
            PopupMenuWindow::SendDrawItem(owner, menu, entry.item, {hdc, entry.rect, ODA_DRAWENTIRE, odState});
        } else if (entry.IsBitmap()) {
            PaintBitmapItem(hdc, entry, look | disabled);
        } else {
            LookPainter::MenuBarItem(hdc, entry.rect, look);
            // Without cues the ampersand is still taken as a prefix, but no underline is drawn.
            const UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | (state.cues ? 0 : DT_HIDEPREFIX);
            LookPainter::MenuText(hdc, entry.label, entry.rect, format, disabled);
        }
    }
    SelectObject(hdc, oldFont);
}

}  // namespace plat::detail
