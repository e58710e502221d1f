/*
 * Holds the entries of the editor's drop-down menus as constant tables, picks the table for a
 * tool-bar button and shows it. EditorMenuFor returns a view into these tables, which stays valid
 * for the whole run because they are static; TrackMenuTable builds a menu from such a view, waits
 * for the choice and hands back its command code. The Windows menu exists only during that call.
 */
#include "messages/EditorMenus.h"

#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/win/InputApi.h"

namespace {

constexpr MenuItemDef Command(const char* text, UINT commandId) { return {text, commandId, MF_BYPOSITION}; }
constexpr MenuItemDef kSeparator{"", 0, MF_SEPARATOR};

}  // namespace

const std::array<MenuItemDef, 15> TableMenuItems = {
    Command("插入表格\tCtrl + T", 4098), Command("表格属性", 4099),   kSeparator,
    Command("向上添加行", 4100),         Command("向下添加行", 4101), Command("向左添加列", 4102),
    Command("向右添加列", 4103),         kSeparator,                  Command("删除当前行", 4104),
    Command("删除当前列", 4105),         kSeparator,                  Command("拆分单元格", 4106),
    Command("合并单元格", 4107),         kSeparator,                  Command("表格背景色", 4108),
};

const std::array<MenuItemDef, 2> DividerMenuItems = {
    Command("插入分割线", 4096),
    Command("分割线属性", 4097),
};

const std::array<MenuItemDef, 13> EditMenuItems = {
    Command("打开", 32), Command("加载", 4110), Command("保存", 33), Command("清空", 4109), kSeparator,
    Command("剪切", 34), Command("复制", 35),   Command("粘贴", 36), kSeparator,           Command("恢复", 31),
    Command("撤销", 30), kSeparator,           Command("颜色设置", 4111),
};

const std::array<MenuItemDef, 2> HistoryMenuItems = {
    Command("向后", 4113),
    Command("向前", 4114),
};

const std::array<MenuItemDef, 1> ParagraphMenuItems = {
    Command("段落", 4115),
};

// An empty optional means the command has no drop-down, while an empty span means the button is
// known but has nothing to offer in this mode; callers have to tell the two apart.
std::optional<std::span<const MenuItemDef>> EditorMenuFor(UINT buttonCommand, int editorMode) {
    switch (buttonCommand) {
    case 33374: return ParagraphMenuItems;
    case 33384: return TableMenuItems;
    case 33392: return DividerMenuItems;
    case 33395:
        if (editorMode == kEditorDesignMode) return EditMenuItems;
        if (editorMode == kEditorBrowseMode) return HistoryMenuItems;
        return std::span<const MenuItemDef>();
    default: return std::nullopt;
    }
}

UINT TrackMenuTable(HWND owner, std::span<const MenuItemDef> items) {
    const HMENU menu = CreatePopupMenu();
    for (const MenuItemDef& item : items) {
        // For a command, MF_BYPOSITION makes the current item count a zero-based position: with
        // four items present the new one goes in at 4, the end.
        InsertMenu(menu, static_cast<UINT>(GetMenuItemCount(menu)), item.flags, item.commandId, item.text);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, cursor.x, cursor.y, 0, owner, nullptr));
    // The menu belongs to no window, so Windows would not free it along with one; it is destroyed
    // here once the choice has been stored.
    DestroyMenu(menu);
    return chosen;
}
