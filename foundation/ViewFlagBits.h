#pragma once
// The bits of a view's flag word (CKxView::GetViewFlags()), which the view
// classes, their regions and figures, the frame and the tables read. Each
// bit has this one name; readers test and set the word through these.

#include <cstdint>

namespace viewflag {

// The chart tools' pop-up is shown.
inline constexpr std::uint32_t kToolPopup = 0x1;
// The view is a pane of another view: a split unit's content, a nested
// page, a pane of the home view, the first view of a page saved under a
// new name. Its context menu offers the window operations, a double click
// reaches the base view, K-line figures select no series lines.
inline constexpr std::uint32_t kNested = 0x2;
// Set on the HTML view of an embedded web page; nothing reads it.
inline constexpr std::uint32_t kEmbeddedPage = 0x4;
// The tab strip at the top, shown at all; the title bar at the top, shown.
inline constexpr std::uint32_t kTabsTop = 0x8;
inline constexpr std::uint32_t kShowTabs = 0x10;
inline constexpr std::uint32_t kBarTop = 0x20;
inline constexpr std::uint32_t kBarShown = 0x40;
// A caption line over the view; a table page's page key then opens the
// stock's trend.
inline constexpr std::uint32_t kTitleLine = 0x100;
// The split unit's caption in tip colours, while its links are picked.
inline constexpr std::uint32_t kTipCaption = 0x200;
// The split units' links are being picked: their grids keep their pages
// on a resize.
inline constexpr std::uint32_t kLinking = 0x400;
// A locked split unit: the page's linked views leave it out.
inline constexpr std::uint32_t kLocked = 0x800;
inline constexpr std::uint32_t kWidthLocked = 0x2000;
inline constexpr std::uint32_t kHeightLocked = 0x4000;
// Panning the chart with the mouse: the pan mode, the chart moved by it
// (the next cursor move draws no cursor and the right button does not
// reach the chart), the pan ended by a second press.
inline constexpr std::uint32_t kPanMode = 0x8000;
// Read as well when an index opens on a trend page: the trend page stays.
inline constexpr std::uint32_t kPanMoved = 0x10000;
// Read as well by the page view: its information opens on the information
// page, and its frame's caption is "基本面分析".
inline constexpr std::uint32_t kPanEnded = 0x20000;
// The next drag of the view toggles; an object is dragged (drawn lines
// hide their level labels meanwhile).
inline constexpr std::uint32_t kDragToggle = 0x100000;
inline constexpr std::uint32_t kObjectDrag = 0x200000;
// Every item of the right-hand panel fills the panel.
inline constexpr std::uint32_t kAllMaximised = 0x800000;
// The view is linked to its frame: such page views follow each other's
// stock, and keys and answers go to the frame's current view.
inline constexpr std::uint32_t kHosted = 0x1000000;
// The right-hand pane shows only its web page.
inline constexpr std::uint32_t kWebPageOnly = 0x2000000;

// The word after a view's reset.
inline constexpr std::uint32_t kDefault = kShowTabs | kBarTop;

}  // namespace viewflag
