#pragma once
// The pop-up menus of the HTML editor's tool bar: one table per drop-down
// button, each entry appended in table order with its flags unchanged. A
// tab in a text puts the shortcut right-aligned in the menu. The editor's
// command executor takes the chosen code (0 when the menu was dismissed).

#include <array>
#include <optional>
#include <span>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

struct MenuItemDef {
    // Empty for a separator.
    const char* text;
    // 0 for a separator.
    UINT commandId;
    // MF_BYPOSITION for a command, MF_SEPARATOR for a separator.
    UINT flags;
};

extern const std::array<MenuItemDef, 15> TableMenuItems;
extern const std::array<MenuItemDef, 2> DividerMenuItems;
extern const std::array<MenuItemDef, 13> EditMenuItems;
extern const std::array<MenuItemDef, 2> HistoryMenuItems;
extern const std::array<MenuItemDef, 1> ParagraphMenuItems;

// The editor's modes, as its mode query reports them.
inline constexpr int kEditorBrowseMode = 2126;
inline constexpr int kEditorDesignMode = 2127;

// The table of a tool-bar button: paragraph 33374, table 33384, rule 33392
// and edit 33395 (the edit table in design mode, the history table in
// browse mode, an empty menu otherwise); none for other commands.
std::optional<std::span<const MenuItemDef>> EditorMenuFor(UINT buttonCommand, int editorMode);
// Builds a pop-up of the entries and tracks it at the cursor for the owner
// (right button, no notification, command returned); the code chosen, 0
// when the menu was dismissed.
UINT TrackMenuTable(HWND owner, std::span<const MenuItemDef> items);
