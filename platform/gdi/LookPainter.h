#pragma once
// The standard look, drawn in one place: edges, push buttons, check and
// radio boxes, focus rectangles, arrows and arrow buttons, scroll-bar
// parts, caption buttons, menu marks, popup menus and menu-bar items,
// tabs and their pane, tool bar buttons and separators, header items and insertion marks, selected items,
// grid lines, tree buttons and lines, check-box state images, tool tips,
// the window border and caption band, splitter bars, and the text of
// controls. Controls, the
// non-client area and DrawEdge / DrawFrameControl all paint through it, so
// the look changes here alone. Everything is drawn in system colours.

#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class LookPainter {
public:
    // How a part shows; the flags combine.
    enum State : UINT {
        kNormal = 0,
        kPushed = 0x01,    // pressed in
        kChecked = 0x02,   // a check or radio mark; the selected tab
        kMixed = 0x04,     // the third state of a three-state box
        kDisabled = 0x08,  // greyed
        kFlat = 0x10,      // flat one-colour frames instead of 3-D edges
        kMono = 0x20,      // black and white frames
        kDefault = 0x40,   // the default push button: a dark outer frame
        kSelected = 0x80,  // the highlighted item of a menu
        kHot = 0x100,      // under the pointer
    };
    // Numbered as the DFCS_ codes of DrawFrameControl.
    enum class Direction : UINT { Up = 0, Down = 1, Left = 2, Right = 3 };
    enum class CaptionKind : UINT { Close = 0, Minimize = 1, Maximize = 2, Restore = 3, Help = 4 };
    enum class MarkKind : UINT { Arrow = 0, Check = 1, Bullet = 2 };

    // The side of the square boxes of check boxes and radio buttons.
    static constexpr int kMarkBoxSize = 13;

    // A raised, sunken, etched or bumped edge (BDR_ and EDGE_ values) on
    // the sides and with the options of BF_ flags; `rect` becomes what is
    // inside it when BF_ADJUST is given.
    static void Edge(HDC hdc, RECT& rect, UINT edge, UINT flags);
    // A push button's face and frame; returns where its content goes,
    // moved a pixel right and down while pushed.
    static RECT PushButton(HDC hdc, const RECT& rect, UINT state);
    // The boxes as squares centred in `rect`, marked when checked.
    static void CheckBox(HDC hdc, const RECT& rect, UINT state);
    static void RadioButton(HDC hdc, const RECT& rect, UINT state);
    // The dotted focus frame; drawn twice it is gone.
    static void FocusRect(HDC hdc, const RECT& rect);
    // A solid arrow centred in `rect`, sized for it.
    static void Arrow(HDC hdc, const RECT& rect, Direction direction, UINT state);
    // A button showing an arrow: scroll-bar arrows, drop buttons.
    static void ArrowButton(HDC hdc, const RECT& rect, Direction direction, UINT state);
    // The scroll-bar shaft, darkened where pushed (a page being scrolled),
    // and the thumb.
    static void ScrollShaft(HDC hdc, const RECT& rect, UINT state);
    static void ScrollThumb(HDC hdc, const RECT& rect);
    static void CaptionButton(HDC hdc, const RECT& rect, CaptionKind kind, UINT state);
    // Menu marks are black on white.
    static void MenuMark(HDC hdc, const RECT& rect, MarkKind kind);
    // A tab of a tab strip: raised at the top and sides, open at the
    // bottom; an unselected tab sits 2 pixels lower than a selected one.
    static void Tab(HDC hdc, const RECT& rect, UINT state);
    // The frame of the pane under a row of tabs.
    static void TabPane(HDC hdc, const RECT& rect);
    // A column header: raised, flat while pushed.
    static void HeaderItem(HDC hdc, const RECT& rect, UINT state);
    // Where a dragged item would go.
    static void InsertMark(HDC hdc, const RECT& rect);
    // The background of a selected item, in the highlight colour while its
    // control has the focus (else in the face colour); returns the colour
    // its text takes.
    static COLORREF SelectedItem(HDC hdc, const RECT& rect, bool focused);
    // The colour of text on a hot (tracked) item.
    static COLORREF HotItemTextColor();
    // A grid line between the rows or columns of a list.
    static void GridLine(HDC hdc, const RECT& rect);
    // The box a tree shows before an item with children: a minus when
    // expanded, a plus when not; centred in `rect`.
    static void TreeButton(HDC hdc, const RECT& rect, bool expanded);
    // A dotted line of a tree, one pixel wide or high, from `from` to
    // `to` (same x or same y); dots fall on even x + y, so lines meet.
    static void TreeLine(HDC hdc, POINT from, POINT to);
    // A new image list of two images `side` pixels square: an empty and a
    // checked box, the state images of lists and trees with check boxes.
    static HIMAGELIST CheckStateImages(int side);
    // A tool tip's face and frame; returns the colour of its text.
    static COLORREF ToolTip(HDC hdc, const RECT& rect);
    // A progress bar: a thin sunken frame round the background, and the
    // first `filled` pixels of the trough inside it, from the left (from
    // the bottom when vertical), as blocks unless smooth. CLR_DEFAULT
    // colours are the system's.
    struct Progress {
        int filled = 0;
        bool vertical = false;
        bool smooth = false;
        COLORREF bar;
        COLORREF background;
    };
    static void ProgressBar(HDC hdc, const RECT& rect, const Progress& progress);
    // The trough of a progress bar in `rect`, where the bar runs.
    static RECT ProgressTrough(const RECT& rect);
    // The channel of a slider, sunken, with the selected stretch (none
    // when empty) in the highlight colour.
    static void SliderChannel(HDC hdc, const RECT& rect, const RECT& selection);
    // The thumb of a slider: raised, and when pointed its end towards
    // `direction` tapers to a point.
    static void SliderThumb(HDC hdc, const RECT& rect, bool pointed, Direction direction, UINT state);
    // A tick mark of a slider.
    static void SliderTick(HDC hdc, const RECT& rect);
    // The border of a top-level window inside `window`: a sizing or dialog
    // frame (a raised edge, then the face colour), or a thin line.
    static void WindowBorder(HDC hdc, const RECT& window, int thickness, bool thin);
    // The caption band (and the face-coloured line under it) and the
    // colour of its title.
    static void CaptionBar(HDC hdc, const RECT& rect, bool active);
    static COLORREF CaptionTextColor(bool active);
    // The band behind the items of a menu bar.
    static void MenuBar(HDC hdc, const RECT& rect);
    // An item of a menu bar: flat, raised while hot, sunken while its menu
    // is open (kPushed).
    static void MenuBarItem(HDC hdc, const RECT& rect, UINT state);
    // A popup menu's frame and face; returns the area inside the frame.
    static RECT MenuPopup(HDC hdc, const RECT& rect);
    static constexpr int kMenuPopupFrame = 3;
    // The band behind an item of a popup menu, highlighted when kSelected.
    static void MenuItemBand(HDC hdc, const RECT& rect, UINT state);
    // A separator across the middle of `rect`, and the line down the
    // middle of `rect` between two columns of a menu.
    static void MenuSeparator(HDC hdc, const RECT& rect);
    static void MenuColumnLine(HDC hdc, const RECT& rect);
    // A menu item's text (DT_ format) and its check mark, radio bullet or
    // submenu arrow (centred in `rect`), in the colours of the item's
    // state: highlighted when kSelected, greyed when kDisabled.
    static void MenuText(HDC hdc, std::string_view text, const RECT& rect, UINT format, UINT state);
    static void MenuGlyph(HDC hdc, const RECT& rect, MarkKind kind, UINT state);
    // A tool bar button: on a flat bar only its frame shows, raised while
    // hot and sunken while pushed or checked; else a push button. A
    // checked button that is not hot gets a dithered face.
    static void ToolButton(HDC hdc, const RECT& rect, UINT state);
    // A tool bar separator: an etched line down the middle of a flat
    // bar's separator, nothing on other bars.
    static void ToolSeparator(HDC hdc, const RECT& rect, UINT state);
    // The corner where two scroll bars meet.
    static void SizeBox(HDC hdc, const RECT& rect);
    // A pane of a status bar: a thin sunken frame, raised when kPushed
    // (a pane that pops out), none when kFlat.
    static void StatusPane(HDC hdc, const RECT& rect, UINT state);
    // The size grip in a window's lower right corner: three diagonal
    // ridges in `rect`'s lower right square.
    static void SizeGrip(HDC hdc, const RECT& rect);
    static constexpr int kSizeGripSize = 13;
    // A splitter window's bar between two panes: raised with a face, or
    // only the face when it is too thin for its edges; the square where
    // two bars cross; the sunken frame around a pane.
    static void SplitterBar(HDC hdc, const RECT& rect);
    static void SplitterCrossing(HDC hdc, const RECT& rect);
    static void SplitterBorder(HDC hdc, const RECT& rect);
    // A control's text in the DC's font (DT_ format): in the DC's text
    // colour, or embossed in the system's grey when disabled.
    static void Text(HDC hdc, std::string_view text, const RECT& rect, UINT format, UINT state);
    // The grey of text in a disabled box (edits, lists).
    static COLORREF DisabledTextColor();
    // Selected text and list items: the band behind them and their colour.
    static void Selection(HDC hdc, const RECT& rect);
    static COLORREF SelectionTextColor();
    // An input method's pre-edit text in the DC's font over `rect`, on the
    // window colour, underlined.
    static void Composition(HDC hdc, std::string_view text, const RECT& rect);
};

}  // namespace plat
