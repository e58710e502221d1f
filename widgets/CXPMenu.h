#pragma once
// The flat look of a window's popup menus: a light body, a darker image
// column on the left with the main tool bar's picture of the same
// command, a box around the selected item, bold default items and the
// shortcuts right-aligned. A window opts in with SetXPLook and passes its
// menu messages on:
//
//   WM_INITMENUPOPUP  the framework's handling, then
//                     OnInitMenuPopup(this, popup, HasXPLook(this), FALSE)
//   WM_MEASUREITEM    MeasureItem
//   WM_DRAWITEM       DrawItem(record, this); the framework's when FALSE
//   WM_MENUCHAR       OnMenuChar when IsOwnerDrawMenu(menu), else the
//                     framework's
//
// Items become owner-drawn the first time their menu opens; their texts
// and images are kept by command (or by submenu), and each item's data
// holds the widths of its menu's widest text and shortcut and its height.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CMenu;
class CWnd;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

class CXPMenu {
public:
    static constexpr char kLookProperty[] = "XPWndProp_MenuXP";

    static void SetXPLook(CWnd* pWnd, BOOL bOn);
    static BOOL HasXPLook(CWnd* pWnd);
    // Whether the menu's first item is owner-drawn.
    static BOOL IsOwnerDrawMenu(CMenu* pMenu);
    // Makes the menu's items owner-drawn and measures them; nothing
    // without the look.
    static void OnInitMenuPopup(CWnd* pWnd, CMenu* pMenu, BOOL bXPLook, BOOL bMenuBar);
    static void MeasureItem(MEASUREITEMSTRUCT* pMeasure);
    // FALSE unless the record is a menu's.
    static BOOL DrawItem(DRAWITEMSTRUCT* pDraw, CWnd* pWnd);
    // MAKELRESULT(position, MNC_EXECUTE) for the first item whose mnemonic
    // is the character, else 0.
    static LRESULT OnMenuChar(CMenu* pMenu, UINT nChar, UINT nFlags);
    // The text of the item at the position: the one kept for an
    // owner-drawn item, else the menu's.
    static CString GetItemText(CMenu* pMenu, UINT nPosition);
    // The tool bar whose button pictures the items show (none: no
    // pictures).
    static void SetImageToolBar(HWND hWndToolBar);
};
