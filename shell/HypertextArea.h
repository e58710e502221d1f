#pragma once
// What the status bar asks of its hypertext area (the top title bar in
// hypertext mode, a dialog bar of run-time class "CMainFrmTopTitle" made
// by the information layer).

#include "platform/base/WinTypes.h"

class HypertextArea {
public:
    virtual ~HypertextArea() = default;

    // The address template the area starts with.
    virtual void SetAddressTemplate(LPCTSTR addressTemplate) = 0;
    // Shows the page at the address.
    virtual void ShowAddress(LPCTSTR address) = 0;
};
