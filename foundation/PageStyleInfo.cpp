/*
 * Changes a page style's window tab setting and saves it at once.
 */
#include "foundation/PageStyleInfo.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"

int PageStyleInfo::SetShowWindowTab(int value) {
    // Toggling turns 2 into 3 and 3 into 2.
    if (value == -1) value = (showWindowTab & 2) | (~showWindowTab & 1);
    showWindowTab = static_cast<BYTE>(value);
    return IniWriteInt(styleName, "是否显示窗口tab", showWindowTab, GetWindowStyleIniPath());
}

CString GetWindowStyleIniPath() { return GetAppPath(kPathSetting) + "windowstyle.ini"; }
