#pragma once
// The state of the current page style, kept in the page style file
// "windowstyle.ini" of the settings folder: section "页面风格" names the
// current style and the colour and font templates of all styles; every
// other section is a style with its "风格ID" (the display flags),
// "是否显示窗口tab" and "快键模板".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr char kPageStyleSection[] = "页面风格";

class PageStyleInfo {
public:
    // Sets the show-window-tab byte (-1 toggles bit 0, keeping bit 1 and
    // dropping the others) and writes it into the current style's section.
    // The result of the write.
    int SetShowWindowTab(int value);

    int displayFlags = 0x80;
    CString styleName;
    BYTE showWindowTab = 1;
};

// The full path of "windowstyle.ini".
CString GetWindowStyleIniPath();
