/*
 * Adds the window-operation submenus to a page's menu once the setting and the view's flags allow
 * it. The setting is asked first and holds even when always is set. The result 1 means that
 * splitting is permitted, not that something was added: a view that does not qualify also gets 1,
 * with its menu unchanged.
 */
#include "frame/WindowMenusApi.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "frame/FrameServices.h"
#include "frame/PageViewCommands.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuApi.h"

namespace {

constexpr UINT kUnitOperationsMenu = 26012;

bool IsSplitForbidden() {
    // Starts as forbidden, so only a 0 read from the settings permits splitting.
    int forbidden = 1;
    IniReadIntEx("拆分许可", "不许可", forbidden, GetApplicationIniName());
    return forbidden != 0;
}

bool IsNestedView(CWnd* view) {
    auto* page = dynamic_cast<PageViewCommands*>(view);
    // A view that is no PageViewCommands, or a null one, counts as having no flags and so is not
    // nested.
    const DWORD flags = page != nullptr ? page->GetChartViewFlags() : 0;
    return (flags & viewflag::kNested) != 0 && (flags & viewflag::kHosted) == 0;
}

// The first submenu of the unit operations' menu, its items copied into a
// new pop-up that the menu takes over.
void AppendUnitOperations(CMenu& menu) {
    CMenu source;
    if (!source.LoadMenu(kUnitOperationsMenu)) return;
    const CMenu* operations = source.GetSubMenu(0);
    if (operations == nullptr) return;
    // The loaded menu is destroyed with its submenus when source goes out of scope, so its submenu
    // cannot be handed over itself.
    CMenu copy;
    copy.CreatePopupMenu();
    for (UINT position = 0; position < operations->GetMenuItemCount(); ++position) {
        const UINT id = operations->GetMenuItemID(static_cast<int>(position));
        // A separator has the id 0.
        if (id == 0) {
            copy.AppendMenu(MF_SEPARATOR);
            continue;
        }
        CString text;
        operations->GetMenuString(position, text, MF_BYPOSITION);
        copy.AppendMenu(MF_STRING, id, text);
    }
    // Detach keeps the destructor of copy from destroying the pop-up, which now belongs to the
    // menu and goes with it.
    menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(copy.Detach().value), "窗口操作");
}

}  // namespace

int AppendWindowMenus(CMenu* menu, CWnd* view, BOOL always) {
    if (menu == nullptr || !::IsMenu(menu->GetSafeHmenu()) || IsSplitForbidden()) return 0;
    if (!always && !IsNestedView(view)) return 1;
    menu->AppendMenu(MF_SEPARATOR);
    AppendUnitOperations(*menu);
    if (CMenu* contents = GetFrameServices().buildSplitMenu()) {
        menu->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(contents->GetSafeHmenu().value), "插入内容");
    }
    return 1;
}
