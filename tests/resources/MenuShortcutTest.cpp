#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/afx/MenuResources.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The accelerator a menu item's shortcut text ("Ctrl+F10", "Alt+1")
// stands for; none for a plain key, which the pages take themselves.
std::optional<ACCEL> ShortcutOf(std::string_view text) {
    const std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(tab + 1);
    ACCEL accel{FVIRTKEY, 0, 0};
    for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Ctrl") accel.fVirt |= FCONTROL;
        if (modifier == "Alt") accel.fVirt |= FALT;
        if (modifier == "Shift") accel.fVirt |= FSHIFT;
        rest.remove_prefix(plus + 1);
    }
    if (accel.fVirt == FVIRTKEY) return std::nullopt;
    if (rest.size() > 1 && rest[0] == 'F') {
        accel.key = static_cast<WORD>(VK_F1 + std::atoi(std::string(rest.substr(1)).c_str()) - 1);
    } else if (rest.size() == 1) {
        accel.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
    }
    return accel;
}

}  // namespace

// A shortcut a main menu shows with Ctrl, Alt or Shift works on every page:
// the main frame's accelerators hold it for the item's command.
TEST(MenuShortcutTest, EveryModifiedShortcutOfTheMainMenusIsAMainFrameAccelerator) {
    const plat::MenuResources::Accelerators* table = plat::MenuResources::FindAccelerators(128);
    ASSERT_NE(table, nullptr);
    for (UINT id : {24101u, 24102u, 24103u, 24105u}) {
        const plat::MenuResources::Menu* menu = plat::MenuResources::FindMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        for (std::size_t i = 0; i < menu->count; ++i) {
            const MENUTEMPLATEITEM& item = menu->items[i];
            const std::optional<ACCEL> shortcut = item.text != nullptr ? ShortcutOf(item.text) : std::nullopt;
            if (!shortcut) continue;
            ASSERT_NE(shortcut->key, 0) << "menu " << id << " command " << item.id;
            bool found = false;
            for (std::size_t e = 0; e < table->count; ++e) {
                const ACCEL& entry = table->entries[e];
                found = found || (entry.fVirt == shortcut->fVirt && entry.key == shortcut->key && entry.cmd == item.id);
            }
            EXPECT_TRUE(found) << "menu " << id << " command " << item.id;
        }
    }
}
