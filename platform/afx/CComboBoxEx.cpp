/*
 * Wraps the extended combo box control: apart from Create, the members pass their arguments on as
 * one CBEM_ message and cast the LRESULT back. The items, styles and images live in the control,
 * not in this object, so the window has to exist before they are used. Window results go through
 * HandleFrom and TypedWrapper, image list results through CImageList::FromHandle.
 */
#include "platform/afx/CComboBoxEx.h"

#include "platform/afx/CEdit.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/gdi/CImageList.h"

IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

namespace {

// Handles are built from a 32-bit value, so the result is narrowed first; 0 gives the null handle.
HWND HandleFrom(LRESULT result) { return HWND(static_cast<DWORD>(result)); }

}  // namespace

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOXEX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* pCBItem) {
    return static_cast<int>(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

// The control answers with the number of items left, or CB_ERR for a bad index.
int CComboBoxEx::DeleteItem(int iIndex) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(iIndex))); }

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* pCBItem) {
    return static_cast<BOOL>(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* pCBItem) {
    return static_cast<BOOL>(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

BOOL CComboBoxEx::HasEditChanged() { return static_cast<BOOL>(SendMessage(CBEM_HASEDITCHANGED)); }

DWORD CComboBoxEx::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(CBEM_GETEXTENDEDSTYLE)); }

// Only the bits set in dwExMask change, except that a mask of 0 applies dwExStyles as a whole. The
// former styles come back.
DWORD CComboBoxEx::SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles) {
    return static_cast<DWORD>(SendMessage(CBEM_SETEXTENDEDSTYLE, dwExMask, dwExStyles));
}

CComboBox* CComboBoxEx::GetComboBoxCtrl() const {
    return plat::detail::TypedWrapper<CComboBox>(HandleFrom(SendMessage(CBEM_GETCOMBOCONTROL)));
}

CEdit* CComboBoxEx::GetEditCtrl() const {
    return plat::detail::TypedWrapper<CEdit>(HandleFrom(SendMessage(CBEM_GETEDITCONTROL)));
}

CImageList* CComboBoxEx::GetImageList() const {
    return CImageList::FromHandle(HIMAGELIST(static_cast<DWORD>(SendMessage(CBEM_GETIMAGELIST))));
}

CImageList* CComboBoxEx::SetImageList(CImageList* pImageList) {
    // Null sends 0, which leaves the control without images.
    const LPARAM list = pImageList ? static_cast<LPARAM>(pImageList->GetSafeHandle().value) : 0;
    return CImageList::FromHandle(HIMAGELIST(static_cast<DWORD>(SendMessage(CBEM_SETIMAGELIST, 0, list))));
}
