/*
 * Finds the plain push buttons among a window's direct children and subclasses each with a shade
 * button held in a map keyed by window handle. SkinChildButtons feeds the children to SkinButton,
 * which does the filtering; UnskinAll walks the children again and releases those found in the
 * map.
 */
#include "widgets/CShadeButtonMap.h"

#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "widgets/CZelShadeButton.h"

namespace {

// The direct children of a window that carry WS_CHILD.
std::vector<HWND> ChildWindowsOf(HWND hParent) {
    // A snapshot, so the sibling walk is over before the caller subclasses anything.
    std::vector<HWND> children;
    for (HWND child = GetWindow(hParent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLong(child, GWL_STYLE) & WS_CHILD) children.push_back(child);
    }
    return children;
}

bool IsPlainPushButton(HWND hWnd) {
    const auto style = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    // Button kinds are numbers, not flags, so the masked value is compared whole: a
    // BS_AUTOCHECKBOX (3) contains the BS_DEFPUSHBUTTON bit (1) yet must not pass.
    const DWORD kind = style & BS_TYPEMASK;
    const bool push = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON;
    return push && !(style & BS_FLAT);
}

}  // namespace

CShadeButtonMap::CShadeButtonMap() = default;

// Defined here because destroying the map's unique_ptrs needs the complete CZelShadeButton, which
// the header only forward-declares.
CShadeButtonMap::~CShadeButtonMap() = default;

void CShadeButtonMap::SkinChildButtons(HWND hParent) {
    for (HWND child : ChildWindowsOf(hParent)) {
        char className[64] = {};
        GetClassName(child, className, sizeof className);
        if (CString(className) != "#32770") SkinButton(child, className);
    }
}

BOOL CShadeButtonMap::SkinButton(HWND hWnd, LPCTSTR pszClass) {
    // A window can have just one permanent CWnd, so one already attached is left alone.
    if (CWnd::FromHandlePermanent(hWnd) || IsSkinned(hWnd)) return FALSE;
    if (CString(pszClass).CompareNoCase("Button") != 0 || !IsPlainPushButton(hWnd)) return FALSE;
    auto button = std::make_unique<CZelShadeButton>();
    // Stored only after subclassing succeeds; otherwise the new object is freed on return.
    if (!button->SubclassButton(hWnd)) return FALSE;
    m_buttons[hWnd] = std::move(button);
    return TRUE;
}

void CShadeButtonMap::UnskinAll(HWND hParent) {
    if (m_buttons.empty()) return;
    for (HWND child : ChildWindowsOf(hParent)) {
        auto it = m_buttons.find(child);
        if (it == m_buttons.end()) continue;
        // The window is handed back while its object still exists; the erase then destroys that
        // object.
        it->second->UnsubclassButton();
        m_buttons.erase(it);
    }
}
