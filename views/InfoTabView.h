#pragma once
// What the information split view hands to a tab's information page
// after adding it: the page's mode and the extra text of its entry in
// "InfoTabPage". The information page class implements it.

#include "platform/base/CString.h"

class InfoTabView {
public:
    virtual ~InfoTabView() = default;
    virtual void SetInfoMode(int mode) = 0;
    virtual void SetInfoText(const CString& text) = 0;
};
