/*
 * Hands the default page style's hot-key file to LoadSaveHotKeys; without a name the path would be
 * the bare folder, hence the early return.
 */
#include "tools/KeyboardLayoutApi.h"

#include "chart/core/HotKeyFileApi.h"
#include "foundation/AppPath.h"
#include "tools/CWindowStyle.h"

void LoadKeyboardAndStyles() {
    CWindowStyle::PageStyleInfo style;
    GetPageStyleTemplates()->GetDefaultPage(style);
    if (style.hotKeyTemplate.IsEmpty()) return;
    LoadSaveHotKeys(GetAppPath(kPathKeyboard) + style.hotKeyTemplate, TRUE);
}
