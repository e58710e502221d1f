#pragma once
// A tool bar control ("ToolbarWindow32" class) used as a plain window,
// not a control bar. Its members only send the control its messages.

#include "platform/afx/CWnd.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"

class CBitmap;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetBitmapSize(CSize size);
    BOOL SetButtonSize(CSize size);
    // The index of the first image added, -1 on failure: nNumButtons
    // images of a bitmap resource, or of a bitmap.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
    BOOL DeleteButton(int nIndex);
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    int GetButtonCount() const;
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    int CommandToIndex(UINT nID) const;
    // The index of the first string added, -1 on failure: the texts of a
    // list ending in two zeros.
    int AddStrings(LPCTSTR lpszStrings);
    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL IsButtonEnabled(int nID) const;
    BOOL IsButtonChecked(int nID) const;
    int GetState(int nID) const;
    BOOL SetState(int nID, UINT nState);
    BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const;
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi);
    DWORD SetExtendedStyle(DWORD dwExStyle);
    DWORD GetExtendedStyle() const;
    int GetHotItem() const;
    BOOL SetMaxTextRows(int iMaxRows);
    void AutoSize();
    // Runs the customise dialog.
    void Customize();
    // The bar's buttons to a binary value of the registry stand-in, and
    // back.
    void SaveState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName);
    void RestoreState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName);
    // The window that hears the bar's notifications; the previous one.
    HWND SetOwner(CWnd* pWnd);
};
