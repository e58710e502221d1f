#pragma once
// A combo box whose items carry images ("ComboBoxEx32" class). Its
// members only send the control its messages; the CB_ members of
// CComboBox work on it too.

#include "platform/afx/CComboBox.h"
#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"

class CEdit;
class CImageList;

class CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    CComboBoxEx() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    int InsertItem(const COMBOBOXEXITEM* pCBItem);
    int DeleteItem(int iIndex);
    BOOL GetItem(COMBOBOXEXITEM* pCBItem);
    BOOL SetItem(const COMBOBOXEXITEM* pCBItem);
    BOOL HasEditChanged();
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles);
    // The combo box inside and its edit (null for a drop-down list).
    CComboBox* GetComboBoxCtrl() const;
    CEdit* GetEditCtrl() const;
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
};
