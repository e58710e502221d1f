/*
 * Fills the window menu with the open pages and brings the chosen one to the front. Build gives
 * each page an id by its place in ListedPages, and ActivatePage makes that list again and turns
 * the id back into a place. No list is kept between the two, so both must take their pages from
 * ListedPages in the same order.
 */
#include "frame/WindowListMenu.h"

#include <algorithm>

#include "frame/CKxChildFrame.h"
#include "frame/MenuListItems.h"
#include "frame/OpenPages.h"
#include "frame/PageHistory.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr int kTitleBuffer = 256;

}  // namespace

std::vector<std::pair<CString, CKxChildFrame*>> WindowListMenu::ListedPages() {
    std::vector<std::pair<CString, CKxChildFrame*>> pages;
    for (auto& page : FiledPageList()) {
        if (page.second != nullptr && ::IsWindow(page.second->m_hWnd)) pages.push_back(std::move(page));
    }
    return pages;
}

CString WindowListMenu::ItemText(int number, const CString& name, const CString& title) {
    CString text;
    const int dash = title.Find('-');
    // A title "A-B" has its dash at 1, below 2, and gives "[A]B" after the number; "AB-" has it at
    // the last place, 2, and falls back to the page name.
    if (dash >= 0 && dash < title.GetLength() - 1) {
        text.Format("%i、[%s]%s", number, title.Left(dash).GetString(), title.Mid(dash + 1).GetString());
    } else {
        text.Format("%i、%s", number, name.GetString());
    }
    return text;
}

void WindowListMenu::Build(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (menu == nullptr) return;
    const auto pages = ListedPages();
    if (pages.empty()) return;
    // Done after the test for pages, so with none open the items listed before stay. The position
    // returned is where the new items start.
    const UINT position = RemoveListedItems(*menu, pCmdUI->m_nIndex, kFirstPage, kLastPage);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    const CWnd* active = main != nullptr ? main->MDIGetActive() : nullptr;
    // The ids 29158 to 29178 leave room for 21 pages; further pages get no item.
    const int count = std::min(static_cast<int>(pages.size()), static_cast<int>(kLastPage - kFirstPage + 1));
    for (int i = 0; i < count; ++i) {
        const auto& [name, frame] = pages[static_cast<std::size_t>(i)];
        // One message for the title (a page's is short).
        char title[kTitleBuffer];
        frame->GetWindowText(title, kTitleBuffer);
        const UINT flags = MF_BYPOSITION | MF_STRING | (frame == active ? MF_CHECKED : MF_UNCHECKED);
        menu->InsertMenu(position + static_cast<UINT>(i), flags, kFirstPage + static_cast<UINT>(i), ItemText(i + 1, name, title));
    }
    // Set to the last inserted item, because the menu's update loop steps on by one: three pages
    // from position 5 give 7, and the loop goes on at 8. The item count has changed as well, so
    // the loop's end is renewed.
    pCmdUI->m_nIndex = position + static_cast<UINT>(count) - 1;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

void WindowListMenu::ActivatePage(UINT id) {
    const auto pages = ListedPages();
    const std::size_t index = id - kFirstPage;
    // An id below the first would wrap to a huge unsigned index, and a page closed since the menu
    // was built can leave the index past the end; both are ignored.
    if (id < kFirstPage || index >= pages.size()) return;
    const auto& [name, frame] = pages[index];
    frame->ActivateFrame(-1);
    RecordPageHistory(frame, name);
    frame->OnAfterLoad();
}
