/*
 * Wraps the tool bar control's messages in typed calls, with no button state kept in the object.
 * Create makes the window and announces the size of TBBUTTON, which has to happen before buttons
 * are added. Some calls name a button by its position and others by its command id; CommandToIndex
 * leads from the id to the position. Results are mostly the control's own answer cast to the
 * return type.
 */
#include "platform/afx/CToolBarCtrl.h"

#include "platform/afx/CWinApp.h"
#include "platform/gdi/CBitmap.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
    // The control uses this size to tell which layout of TBBUTTON the caller has, so AddButtons
    // and InsertButton depend on it.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

// Set the image size before adding bitmaps, since the control cuts them into images by it. Width
// goes in the low word and height in the high word.
BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
    return static_cast<BOOL>(
        SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}

BOOL CToolBarCtrl::SetButtonSize(CSize size) {
    return static_cast<BOOL>(
        SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
    // With an instance given, the second field is the id of a bitmap resource in that module.
    TBADDBITMAP bitmap{AfxGetResourceHandle(), nBitmapID};
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&bitmap)));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
    if (!pBitmap) return -1;
    // Here the instance is null, which makes the second field a bitmap handle. Compare the other
    // AddBitmap, where it is a resource id.
    TBADDBITMAP bitmap{HINSTANCE(), HBITMAP(*pBitmap).value};
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&bitmap)));
}

// lpButtons must point to at least nNumButtons records, as the control reads that many.
BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    return static_cast<BOOL>(
        SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
}

BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton) {
    return static_cast<BOOL>(
        SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

BOOL CToolBarCtrl::DeleteButton(int nIndex) {
    return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)));
}

BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return static_cast<BOOL>(
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
}

int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }

BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<BOOL>(
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

int CToolBarCtrl::CommandToIndex(UINT nID) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nID)); }

int CToolBarCtrl::AddStrings(LPCTSTR lpszStrings) {
    // The zero first parameter says that the second is a pointer to the texts themselves and not a
    // string resource id. The index returned is what a button's iString refers to.
    return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszStrings)));
}

BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable) {
    // These switches find the button by command id and carry the flag in the low word.
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELONG(bEnable, 0)));
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELONG(bCheck, 0)));
}

BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELONG(bHide, 0)));
}

BOOL CToolBarCtrl::IsButtonEnabled(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)));
}

BOOL CToolBarCtrl::IsButtonChecked(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)));
}

// The answer is -1 when no button has the id. As a bit pattern that has every state bit set, so
// test for it before testing single bits.
int CToolBarCtrl::GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID))); }

BOOL CToolBarCtrl::SetState(int nID, UINT nState) {
    // Replaces all state bits at once. To change one, combine it with what GetState returns;
    // passing TBSTATE_CHECKED alone would also disable the button.
    return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(nID), MAKELONG(nState, 0)));
}

BOOL CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    // The control answers with the button's index, or -1 on failure, so 0 is a success and a plain
    // cast to BOOL would report the first button as missing.
    return SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)) >= 0;
}

BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
}

DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle) {
    // The zero first parameter means no mask: the given styles replace the whole set, and the
    // previous set is returned.
    return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
}

DWORD CToolBarCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }

// -1 when no button is hot.
int CToolBarCtrl::GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }

BOOL CToolBarCtrl::SetMaxTextRows(int iMaxRows) {
    return static_cast<BOOL>(SendMessage(TB_SETMAXTEXTROWS, static_cast<WPARAM>(iMaxRows)));
}

void CToolBarCtrl::AutoSize() { SendMessage(TB_AUTOSIZE); }

void CToolBarCtrl::Customize() { SendMessage(TB_CUSTOMIZE); }

void CToolBarCtrl::SaveState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName) {
    TBSAVEPARAMS params{hKeyRoot, lpszSubKey, lpszValueName};
    // The same message saves and restores; TRUE here saves, and FALSE in RestoreState reads back
    // from the same kind of record.
    SendMessage(TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&params));
}

void CToolBarCtrl::RestoreState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName) {
    TBSAVEPARAMS params{hKeyRoot, lpszSubKey, lpszValueName};
    SendMessage(TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params));
}

HWND CToolBarCtrl::SetOwner(CWnd* pWnd) {
    // A null window is sent as handle 0. The handle returned is the window that was notified
    // before, which a caller needs to put it back.
    return HWND(static_cast<DWORD>(SendMessage(TB_SETPARENT, pWnd ? pWnd->m_hWnd.value : 0)));
}
