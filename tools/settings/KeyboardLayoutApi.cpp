/*
 * Loads the hot-key file that the default page style names, or builds the shipped layout and saves
 * it. Building goes through the live hot-key tables, so it replaces the keys in force, and
 * LoadKeyboardAndStyles has to run afterwards to bring the style's own layout back.
 */
#include "tools/settings/KeyboardLayoutApi.h"

#include <memory>

#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyFileApi.h"
#include "chart/core/HotKeyTables.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tools/settings/CWindowStyle.h"

namespace {

constexpr char kShippedLayout[] = "默认键盘";

struct ShippedKey {
    char digit;
    const char* spiritCode;
};

// By action id; the period steps have no page of their own.
constexpr ShippedKey kShippedKeys[kDefaultHotKeyCount] = {
    {'1', "01"}, {'2', "02"}, {'3', "03"}, {'4', "04"}, {'5', "05"},
    {'6', "06"}, {'7', ""},   {'8', ""},   {'9', "10"},
};

}  // namespace

void LoadKeyboardAndStyles() {
    CWindowStyle::PageStyleInfo style;
    GetPageStyleTemplates()->GetDefaultPage(style);
    if (style.hotKeyTemplate.IsEmpty()) return;
    LoadSaveHotKeys(GetAppPath(kPathKeyboard) + style.hotKeyTemplate, TRUE);
}

bool InstallShippedKeyboardLayout() {
    const CString path = GetAppPath(kPathKeyboard) + kShippedLayout;
    // An existing file is kept, and the live tables stay untouched.
    if (plat::PathExists(path.str())) return true;
    ResetHotKeysToDefaults();
    for (const std::unique_ptr<HotKeyEntry>& entry : GetHotKeyTables().entries) {
        // The action id indexes the table unchecked, so it must stay below kDefaultHotKeyCount.
        const ShippedKey& shipped = kShippedKeys[entry->actionId];
        entry->key.modifiers = HotKeyRecord::kCtrl;
        // A digit's virtual key code equals its character code: '1' gives 49.
        entry->key.keyCode = static_cast<WORD>(shipped.digit);
        entry->pageName = shipped.spiritCode;
        ApplyHotKeyEntry(*entry);
    }
    return LoadSaveHotKeys(path, FALSE) != FALSE;
}
