/*
 * Draws edges and standard control pictures by translating the classic flag words into LookPainter
 * calls. DrawFrameControl picks a helper by control type; the helper takes the picture from the
 * low four bits of the state and LookOf turns the higher bits into look flags. A null rectangle,
 * an unknown type or a picture number out of range returns FALSE before anything is drawn.
 */
#include "platform/gdi/FrameControlApi.h"

#include "platform/gdi/LookPainter.h"

namespace plat::detail::frame_controls {

using Look = LookPainter;

UINT LookOf(UINT state) {
    UINT look = Look::kNormal;
    if (state & DFCS_PUSHED) look |= Look::kPushed;
    if (state & DFCS_CHECKED) look |= Look::kChecked;
    if (state & DFCS_INACTIVE) look |= Look::kDisabled;
    if (state & DFCS_FLAT) look |= Look::kFlat;
    if (state & DFCS_MONO) look |= Look::kMono;
    return look;
}

BOOL DrawButton(HDC hdc, const RECT& r, UINT state) {
    // DFCS_BUTTONPUSH is 0x0010, outside the low four bits, so it is tested as a flag and wins
    // over the radio and check kinds. A remaining kind other than radio is drawn as a check box.
    if (state & DFCS_BUTTONPUSH) {
        Look::PushButton(hdc, r, LookOf(state));
    } else if ((state & 0x000F) == DFCS_BUTTONRADIO) {
        Look::RadioButton(hdc, r, LookOf(state));
    } else {
        Look::CheckBox(hdc, r, LookOf(state));
    }
    return TRUE;
}

BOOL DrawCaptionButton(HDC hdc, const RECT& r, UINT state) {
    const UINT kind = state & 0x000F;
    if (kind > DFCS_CAPTIONHELP) return FALSE;
    // The number is cast unchanged, so CaptionKind must keep the order of the DFCS_CAPTION values;
    // Direction and MarkKind below depend on their groups likewise.
    Look::CaptionButton(hdc, r, static_cast<Look::CaptionKind>(kind), LookOf(state));
    return TRUE;
}

BOOL DrawScrollButton(HDC hdc, const RECT& r, UINT state) {
    UINT kind = state & 0x000F;
    // Must come before the range test: the combo box value is 5, above DFCS_SCROLLRIGHT at 3, and
    // would be refused.
    if (kind == DFCS_SCROLLCOMBOBOX) kind = DFCS_SCROLLDOWN;
    if (kind > DFCS_SCROLLRIGHT) return FALSE;
    Look::ArrowButton(hdc, r, static_cast<Look::Direction>(kind), LookOf(state));
    return TRUE;
}

BOOL DrawMenuMark(HDC hdc, const RECT& r, UINT state) {
    const UINT kind = state & 0x000F;
    if (kind > DFCS_MENUBULLET) return FALSE;
    // Menu marks take no look flags, so pushed, checked or inactive bits in the state change
    // nothing here.
    Look::MenuMark(hdc, r, static_cast<Look::MarkKind>(kind));
    return TRUE;
}

}  // namespace plat::detail::frame_controls

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (rect == nullptr) return FALSE;
    plat::LookPainter::Edge(hdc, *rect, edge, flags);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    using namespace plat::detail::frame_controls;
    if (rect == nullptr) return FALSE;
    switch (type) {
    case DFC_BUTTON: return DrawButton(hdc, *rect, state);
    case DFC_CAPTION: return DrawCaptionButton(hdc, *rect, state);
    case DFC_SCROLL: return DrawScrollButton(hdc, *rect, state);
    case DFC_MENU: return DrawMenuMark(hdc, *rect, state);
    default: return FALSE;
    }
}
