#pragma once
// The window-operation submenus of the page menus: "窗口操作" (the unit
// operations of menu 26012) and "插入内容" (the split views' content
// menu), unless "JolenStar.ini" [拆分许可] 不许可 forbids them.

#include "platform/base/WinTypes.h"

class CMenu;
class CWnd;

// 0 without a menu or when splitting is forbidden (also when the settings
// file is missing); else 1. Unless always is set, the submenus go only to
// the menu of a nested view (chart view flag 2) that is not linked to its
// frame (0x1000000); then a separator comes first.
int AppendWindowMenus(CMenu* menu, CWnd* view, BOOL always);
