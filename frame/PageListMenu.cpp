/*
 * Turns the registry's visible pages into numbered menu items and opens the page behind a chosen
 * one. Build and OpenPage each collect the list afresh through ListedPages, and an item's id is
 * kFirstPage plus its index there. Both therefore depend on the same filter and order: if the
 * registry changes in between, an id can mean another page.
 */
#include "frame/PageListMenu.h"

#include <algorithm>

#include "frame/MenuListItems.h"
#include "frame/PageOpenApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"

namespace {

constexpr char kNoPagesText[] = "无";

}  // namespace

std::vector<const PageEntry*> PageListMenu::ListedPages() {
    std::vector<const PageEntry*> pages;
    CPageRegistry* registry = GetPageRegistry();
    if (registry == nullptr) return pages;
    for (const PageEntry& entry : registry->ReadAllEntries()) {
        if (entry.showInMainMenu != 0) pages.push_back(&entry);
    }
    return pages;
}

void PageListMenu::Build(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (menu == nullptr) return;
    const std::vector<const PageEntry*> pages = ListedPages();
    const UINT position = RemoveListedItems(*menu, pCmdUI->m_nIndex, kFirstPage, kLastPage);
    // The ids leave room for 29156 - 29116 + 1 = 41 items; pages beyond that are not listed.
    const int count = std::min(static_cast<int>(pages.size()), static_cast<int>(kLastPage - kFirstPage + 1));
    for (int i = 0; i < count; ++i) {
        const PageEntry& page = *pages[static_cast<std::size_t>(i)];
        CString text;
        text.Format("%i、%s\t%s", i + 1, page.name.GetString(), page.keyboardCode.GetString());
        menu->InsertMenu(position + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, kFirstPage + static_cast<UINT>(i), text);
    }
    // Without pages a grey "无" keeps the list's place, so that the list
    // is built again the next time the menu opens.
    if (count == 0) menu->InsertMenu(position, MF_BYPOSITION | MF_STRING, kFirstPage, kNoPagesText);
    // MFC's update loop adds one to m_nIndex, so it is left on the last inserted item: three pages
    // from position 5 give 7.
    pCmdUI->m_nIndex = position + static_cast<UINT>(std::max(count, 1)) - 1;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // Enable acts on the item at m_nIndex, here the placeholder, so the index must be set first.
    if (count == 0) pCmdUI->Enable(FALSE);
}

void PageListMenu::OpenPage(UINT id) {
    if (id < kFirstPage || id > kLastPage) return;
    const std::vector<const PageEntry*> pages = ListedPages();
    const std::size_t index = id - kFirstPage;
    // Opening reads the registry again: the name is copied first.
    if (index < pages.size()) OpenPageByName(CString(pages[index]->name), TRUE);
}
