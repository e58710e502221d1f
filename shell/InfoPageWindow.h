#pragma once
// What the title bars ask of the web page they embed (the dialog of
// its role's class, made by the information layer). A bar
// keeps the page as the dialog it is and clears nothing itself: the page
// clears the bar's pointer once its window is gone.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;
class CZelBaseDialog;

class InfoPageWindow {
public:
    virtual ~InfoPageWindow() = default;

    // Makes and shows the page's window as a child of the parent, showing
    // the address; *ppOwnerSlot is cleared once the window is gone. FALSE
    // when no window could be made.
    virtual BOOL OpenPage(CWnd* pParent, CZelBaseDialog** ppOwnerSlot, const CString& address) = 0;
    // Shows another address.
    virtual void SetUrl(const CString& address) = 0;
};
