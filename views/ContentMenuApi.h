#pragma once
// The program-wide content menu "插入内容" of split analysis pages and its
// content items: built once, on the first split-page frame, together with
// the unit menu (26042) that carries it; looked up by command id, copied
// for other menus and flattened into records for the page layout file.

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"
#include "views/ContentItem.h"

class CMenu;

// One menu item flattened: its text (a separator's is "-"), its command
// (-1 for a popup, 0 for a separator), its parent and its state.
#pragma pack(push, 1)
struct FlatMenuRecord {
    static constexpr int kTextLength = 64;
    char text[kTextLength] = {};
    std::int32_t commandId = 0;
    std::int16_t parent = 0;
    std::uint32_t state = 0;
};
#pragma pack(pop)
static_assert(sizeof(FlatMenuRecord) == 74, "a flattened menu item is 74 bytes");

// The content ids: the commands a split page's unit takes as content.
inline constexpr UINT kFirstContentId = 40531;
inline constexpr UINT kLastContentId = 40611;
// The unit menu that the content menu is appended to.
inline constexpr UINT kUnitMenuId = 26042;

// Builds the menus and the items unless they exist.
void BuildContentMenu();
// Frees the menus and the items; the next BuildContentMenu builds them
// again.
void FreeContentMenu();
// The item of the command; none when it is no content item.
const ContentItem* FindContentItem(UINT commandId);
// The title of a unit's tab showing the item: a panel's one-letter name,
// else the item's name.
CString ContentTitle(const ContentItem& item);
// The content menu and the unit menu; none before BuildContentMenu.
CMenu* GetContentMenu();
CMenu* GetUnitMenu();
// A new copy of the content menu for another menu, replacing the copy
// made before; none while there is no content menu.
CMenu* BuildSplitMenu();
// Appends the menu's items, submenus right after their popup entry, and
// adds their number to the counter; skipDisabled leaves grayed and
// disabled items out. A top-level item's parent is the value given, a
// submenu item's the popup's position plus 1. 0 without a menu.
int FlattenMenu(std::vector<FlatMenuRecord>& records, int& counter, CMenu* menu, short parent, bool skipDisabled);
// Appends a string item (or a popup with its submenu) to the content
// menu's way: every 15 items a new column begins.
void AppendContentEntry(CMenu& menu, UINT commandId, const CString& text, CMenu* subMenu = nullptr);
