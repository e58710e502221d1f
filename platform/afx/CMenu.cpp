/*
 * Binds menu handles to CMenu objects and keeps both directions in step: m_hMenu in the object,
 * MenuMap from handle to object. Creating and loading go through Attach, which replaces the menu
 * held before; DestroyMenu and the destructor go through Detach, which clears both sides.
 * FromHandle and GetSubMenu may give temporary objects, which DeleteTempMap drops once their menus
 * are gone. The item methods forward m_hMenu to the menu API.
 */
#include "platform/afx/CMenu.h"

#include <utility>

#include "platform/afx/CWnd.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/afx/detail/HandleWrapperMap.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace plat {
namespace {

using MenuMap = detail::HandleWrapperMap<CMenu>;

}  // namespace
}  // namespace plat

// Destroys whatever handle is still held, so call Detach first when the menu must outlive the
// object.
CMenu::~CMenu() { DestroyMenu(); }

// A failed creation hands null to Attach, which returns FALSE and keeps the present menu; the load
// methods behave the same.
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(HINSTANCE(), MAKEINTRESOURCE(static_cast<WORD>(nIDResource)))); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenu(HINSTANCE(), lpszResourceName)); }

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Detach runs before the API call, so the map no longer lists the handle by the time the menu
    // is destroyed.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (!hMenu) return FALSE;
    // The old menu goes before the new handle is stored, so hMenu must not be the handle this
    // object already holds.
    DestroyMenu();
    m_hMenu = hMenu;
    plat::MenuMap::Attach(hMenu.value, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    const HMENU hMenu = m_hMenu;
    if (hMenu) plat::MenuMap::Detach(hMenu.value, this);
    m_hMenu = HMENU();
    return hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return plat::MenuMap::Find(hMenu.value, [hMenu] {
        auto* menu = new CMenu;
        // Sets the field directly, because Attach would register the object as the permanent owner
        // of the handle.
        menu->m_hMenu = hMenu;
        return menu;
    });
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) { return plat::MenuMap::FindPermanent(hMenu.value); }

void CMenu::DeleteTempMap() {
    // Only handles that IsMenu rejects qualify, so a temporary for a living menu stays valid.
    plat::MenuMap::DeleteDeadTemporaries([](DWORD handle) { return ::IsMenu(HMENU(handle)) != FALSE; });
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // The API's -1 for a missing item becomes 0xFFFFFFFF in the unsigned result.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }

UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call only measures. For "File" it gives 4, and the second call passes 5 to leave
    // room for the terminator. A missing item gives length 0 and an empty string.
    const int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    ::GetMenuString(m_hMenu, nIDItem, rString.GetBufferSetLength(length), length + 1, nFlags);
    rString.ReleaseBuffer(length);
    return length;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    // The API takes fByPos before the structure; here it comes last so that it can have a default.
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos) {
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    auto& state = plat::detail::FrameworkThreadState::Current();
    const HWND window = pWnd ? pWnd->GetSafeHwnd() : HWND();
    // The previous values are kept on this call's stack and put back after the menu closes. If a
    // menu for window A opens one for window B, the thread's state goes A, B, then A again. A null
    // pWnd records a null window.
    const HWND outerWindow = std::exchange(state.trackingWindow, window);
    const HMENU outerMenu = std::exchange(state.trackingMenu, m_hMenu);
    const BOOL result = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, window, lpRect);
    state.trackingWindow = outerWindow;
    state.trackingMenu = outerMenu;
    return result;
}

// Does nothing by default, as does MeasureItem; a menu with owner-drawn items overrides both.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
