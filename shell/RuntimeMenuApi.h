#pragma once
// The items the main menu grows while it opens: each handler runs as the
// update of a placeholder item, replaces it with what it builds and moves
// the update's index and count so the walk goes on behind the new items.
//
// "InfoTree.ini" (settings folder): each section is a group of items, its
// name a path of submenus joined by "-" (for the information placeholder;
// "添加资料子菜单" puts them straight into the placeholder's menu), and
// the sections named "添加主菜单[-path]" are the main-menu placeholder's.
// Each key is an item, "菜单分割条" a separator; the item carries the
// record {section, key, value} (CZelMenu::FindItemRecord).

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCmdUI;

// The placeholders and the first ids of what they build.
inline constexpr UINT kInfoMenuPlaceholder = 28513;
inline constexpr UINT kMainMenuAdditionsPlaceholder = 28573;
inline constexpr UINT kFontSchemePlaceholder = 28878;
inline constexpr UINT kColourSchemePlaceholder = 28879;
inline constexpr UINT kFirstColourScheme = 28880;
inline constexpr UINT kFirstFontScheme = 28890;
inline constexpr UINT kServicePlaceholder = 41122;
inline constexpr UINT kExternalProgramSetupItem = 28901;

// 28513: the information sections, ids from 28514.
void BuildInfoMenu(CCmdUI* pCmdUI);
// 28573: the "添加主菜单" sections, ids from 28574.
void BuildMainMenuAdditions(CCmdUI* pCmdUI);
// 28879: up to nine colour schemes of "ColorTempl.cfg" (28880 up) after a
// separator; 28878: up to ten font schemes of "FontTempl.cfg" (28890 up).
// The current style's scheme is checked. The list goes into the
// placeholder's own popup, also when the update comes for the popup's
// item as its parent menu opens; without schemes the placeholder stays.
void BuildSchemeMenu(CCmdUI* pCmdUI, UINT nID);
// The colour ("ColorTempl.cfg") or font ("FontTempl.cfg") scheme names in
// file order: the menu's item i names the scheme i.
std::vector<CString> ReadSchemeNames(bool colours);
// 41122: the consulting service needs a right nobody holds here, so its
// menu is one item "请登陆!用户功能限制" at the top.
void BuildServicePlaceholder(CCmdUI* pCmdUI);
// 28901 "外部程序设置": behind it, after a separator, the external
// programs the user saved (28902-28912, ExternalProgramProfileApi.h) in
// place of the placeholder 28902; without any, no separator either.
void BuildExternalProgramMenu(CCmdUI* pCmdUI);
// 57649: the window menu loses its new-window items (57648 新建窗口 and
// 57613 新建分析窗口), its first two.
void TrimWindowMenu(CCmdUI* pCmdUI);
