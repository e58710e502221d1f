/*
 * Translates between GDK keyvals and virtual keys with two constant tables: runs of consecutive
 * keys, searched first, and single keys with their extended flag. VirtualKeyOfEvent strips the
 * modifiers from a key event before the lookup, while KeyvalOfVirtualKey searches the same tables
 * the other way. Several keyvals may share a virtual key, so the order of the rows decides which
 * one the reverse search returns.
 */
#include "platform/gtk/detail/VirtualKeyMap.h"

#include "platform/win/VirtualKeys.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Both ends are included, and firstVk belongs to first; the rest follow in step.
struct KeyvalRange {
    unsigned first;
    unsigned last;
    int firstVk;
};

constexpr KeyvalRange kKeyvalRanges[] = {
    {GDK_KEY_a, GDK_KEY_z, 'A'},          {GDK_KEY_A, GDK_KEY_Z, 'A'},
    {GDK_KEY_0, GDK_KEY_9, '0'},          {GDK_KEY_F1, GDK_KEY_F24, VK_F1},
    {GDK_KEY_KP_0, GDK_KEY_KP_9, VK_NUMPAD0},
};

struct KeyvalKey {
    unsigned keyval;
    VirtualKey key;
};

// The flag tells apart keys that share a virtual key: Home on the navigation block is extended,
// Home on the keypad is not. For the reverse search the preferred keyval of a virtual key must
// stand first.
constexpr KeyvalKey kKeyvalKeys[] = {
    {GDK_KEY_Escape, {VK_ESCAPE}},
    {GDK_KEY_Tab, {VK_TAB}},
    {GDK_KEY_ISO_Left_Tab, {VK_TAB}},
    {GDK_KEY_Return, {VK_RETURN}},
    {GDK_KEY_BackSpace, {VK_BACK}},
    {GDK_KEY_space, {VK_SPACE}},
    {GDK_KEY_Pause, {VK_PAUSE}},
    {GDK_KEY_Print, {VK_SNAPSHOT, true}},
    {GDK_KEY_Caps_Lock, {VK_CAPITAL}},
    {GDK_KEY_Num_Lock, {VK_NUMLOCK, true}},
    {GDK_KEY_Scroll_Lock, {VK_SCROLL}},
    {GDK_KEY_Shift_L, {VK_SHIFT}},
    {GDK_KEY_Shift_R, {VK_SHIFT}},
    {GDK_KEY_Control_L, {VK_CONTROL}},
    {GDK_KEY_Control_R, {VK_CONTROL, true}},
    {GDK_KEY_Alt_L, {VK_MENU}},
    {GDK_KEY_Meta_L, {VK_MENU}},
    {GDK_KEY_Alt_R, {VK_MENU, true}},
    {GDK_KEY_ISO_Level3_Shift, {VK_MENU, true}},
    {GDK_KEY_Super_L, {VK_LWIN, true}},
    {GDK_KEY_Super_R, {VK_RWIN, true}},
    {GDK_KEY_Menu, {VK_APPS, true}},
    {GDK_KEY_Home, {VK_HOME, true}},
    {GDK_KEY_End, {VK_END, true}},
    {GDK_KEY_Page_Up, {VK_PRIOR, true}},
    {GDK_KEY_Page_Down, {VK_NEXT, true}},
    {GDK_KEY_Left, {VK_LEFT, true}},
    {GDK_KEY_Up, {VK_UP, true}},
    {GDK_KEY_Right, {VK_RIGHT, true}},
    {GDK_KEY_Down, {VK_DOWN, true}},
    {GDK_KEY_Insert, {VK_INSERT, true}},
    {GDK_KEY_Delete, {VK_DELETE, true}},
    // The keypad without Num Lock.
    {GDK_KEY_KP_Home, {VK_HOME}},
    {GDK_KEY_KP_End, {VK_END}},
    {GDK_KEY_KP_Page_Up, {VK_PRIOR}},
    {GDK_KEY_KP_Page_Down, {VK_NEXT}},
    {GDK_KEY_KP_Left, {VK_LEFT}},
    {GDK_KEY_KP_Up, {VK_UP}},
    {GDK_KEY_KP_Right, {VK_RIGHT}},
    {GDK_KEY_KP_Down, {VK_DOWN}},
    {GDK_KEY_KP_Insert, {VK_INSERT}},
    {GDK_KEY_KP_Delete, {VK_DELETE}},
    {GDK_KEY_KP_Begin, {VK_CLEAR}},
    {GDK_KEY_KP_Enter, {VK_RETURN, true}},
    {GDK_KEY_KP_Multiply, {VK_MULTIPLY}},
    {GDK_KEY_KP_Add, {VK_ADD}},
    {GDK_KEY_KP_Separator, {VK_SEPARATOR}},
    {GDK_KEY_KP_Subtract, {VK_SUBTRACT}},
    {GDK_KEY_KP_Decimal, {VK_DECIMAL}},
    {GDK_KEY_KP_Divide, {VK_DIVIDE, true}},
    {GDK_KEY_semicolon, {VK_OEM_1}},
    {GDK_KEY_equal, {VK_OEM_PLUS}},
    {GDK_KEY_comma, {VK_OEM_COMMA}},
    {GDK_KEY_minus, {VK_OEM_MINUS}},
    {GDK_KEY_period, {VK_OEM_PERIOD}},
    {GDK_KEY_slash, {VK_OEM_2}},
    {GDK_KEY_grave, {VK_OEM_3}},
    {GDK_KEY_bracketleft, {VK_OEM_4}},
    {GDK_KEY_backslash, {VK_OEM_5}},
    {GDK_KEY_bracketright, {VK_OEM_6}},
    {GDK_KEY_apostrophe, {VK_OEM_7}},
};

// What the key gives without Shift or any other modifier but Num Lock.
unsigned UnshiftedKeyval(const GdkEventKey& event, int group) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
    // Only the Num Lock bit is kept, so Caps Lock has no say either. It picks between
    // GDK_KEY_KP_4, which becomes VK_NUMPAD4, and GDK_KEY_KP_Left, which becomes VK_LEFT.
    const auto state = static_cast<GdkModifierType>(event.state & GDK_MOD2_MASK);
    if (!gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode, state, group, &keyval, nullptr,
                                             nullptr, nullptr)) {
        // Zero is in neither table, so the caller goes on to its next choice.
        return 0;
    }
    return keyval;
}

}  // namespace

VirtualKey VirtualKeyOfKeyval(unsigned keyval) {
    for (const KeyvalRange& range : kKeyvalRanges) {
        if (keyval >= range.first && keyval <= range.last) {
            // GDK_KEY_c lies 2 past GDK_KEY_a and gives 'A' + 2, which is 'C'. Keys from the
            // ranges are never extended.
            return {range.firstVk + static_cast<int>(keyval - range.first)};
        }
    }
    for (const KeyvalKey& entry : kKeyvalKeys) {
        if (entry.keyval == keyval) return entry.key;
    }
    return {};
}

unsigned KeyvalOfVirtualKey(int vk) {
    // The lower-case letters come before the upper-case ones, the keypad
    // digits before the keypad's navigation keys.
    for (const KeyvalRange& range : kKeyvalRanges) {
        const int last = range.firstVk + static_cast<int>(range.last - range.first);
        if (vk >= range.firstVk && vk <= last) return range.first + static_cast<unsigned>(vk - range.firstVk);
    }
    for (const KeyvalKey& entry : kKeyvalKeys) {
        // The extended flag is not compared: VK_RETURN gives GDK_KEY_Return, never the keypad's
        // Enter, and VK_SHIFT gives the left Shift.
        if (entry.key.vk == vk) return entry.keyval;
    }
    return 0;
}

VirtualKey VirtualKeyOfEvent(const GdkEventKey& event) {
    // A layout without Latin letters still names letter keys by the first
    // layout's letters.
    for (int group : {static_cast<int>(event.group), 0}) {
        // With a Cyrillic layout in group 1 the key may give a letter found in neither table;
        // group 0 then gives its Latin letter, if the Latin layout is there.
        const VirtualKey key = VirtualKeyOfKeyval(UnshiftedKeyval(event, group));
        if (key.vk) return key;
    }
    // Last resort: the keyval GDK worked out with the modifiers applied. If that is unlisted too,
    // vk stays 0.
    return VirtualKeyOfKeyval(event.keyval);
}

}  // namespace plat::detail
