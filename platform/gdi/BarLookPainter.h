#pragma once
// The look of the docking toolkit, drawn in one place: the backgrounds of
// dock sites and bars (blue gradients in the manner of an office suite),
// grippers, the caption band of a resizable bar with its close and
// options buttons, the chevron of a tool bar whose buttons do not all
// fit, the splitter edges of resizable bars and the edges of the frame
// that follows a dragged bar. The docking classes of the framework and
// the floating frames paint through it, so the look changes here alone.

#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class BarLookPainter {
public:
    enum class CaptionButtonKind : UINT { Close = 0, Options = 1 };

    // The width of a gripper (across the bar), the height of a caption
    // band, the side of its buttons, the length of a chevron and the
    // thickness of a splitter edge.
    static constexpr int kGripperSize = 8;
    static constexpr int kCaptionHeight = 18;
    static constexpr int kCaptionButtonSize = 14;
    static constexpr int kChevronSize = 13;
    static constexpr int kSplitterSize = 4;
    // An item of the toolkit's popup menus: the width of the shaded
    // column for its mark, the room its text leaves around it and its
    // least height.
    static constexpr int kMenuMarkColumn = 24;
    static constexpr int kMenuTextMargins = 2 * kMenuMarkColumn + 8;
    static constexpr int kMenuItemHeight = 22;

    // A dock site along a horizontal (top, bottom) or vertical edge.
    static void DockBackground(HDC hdc, const RECT& rect, bool horz);
    // A bar's face, shaded across the bar.
    static void BarBackground(HDC hdc, const RECT& rect, bool horz);
    // A column (horizontal bar) or row (vertical bar) of dots in `rect`.
    static void Gripper(HDC hdc, const RECT& rect, bool horz);
    // A resizable bar's caption band with its title, which leaves room for
    // `buttons` caption buttons at the right.
    static void Caption(HDC hdc, const RECT& rect, std::string_view title, int buttons, bool active);
    // State: LookPainter's kHot and kPushed.
    static void CaptionButton(HDC hdc, const RECT& rect, CaptionButtonKind kind, UINT state);
    // The chevron at the end of a bar: two small arrows pointing along it
    // and a drop mark.
    static void Chevron(HDC hdc, const RECT& rect, bool horz, UINT state);
    // The splitter edge a resizable bar is sized by.
    static void SplitterEdge(HDC hdc, const RECT& rect);
    // An edge of the frame that follows a dragged bar: a halftone.
    static void DragFrame(HDC hdc, const RECT& rect);
    // An item of the toolkit's popup menus: the shaded mark column (a
    // check while kChecked), a light body, a framed box while kSelected,
    // the text in the DC's font (grey when kDisabled) and, when it opens
    // a submenu, an arrow at the right.
    static void MenuItem(HDC hdc, const RECT& rect, std::string_view text, UINT state, bool opens);
    // A push button's face: shaded and framed when `fill`, else left as
    // it is; lit (kHot) or pressed in (kPushed) it wears the hot faces of
    // the bars' buttons whatever `fill` says.
    static void ButtonFace(HDC hdc, const RECT& rect, UINT state, bool fill);
};

}  // namespace plat
