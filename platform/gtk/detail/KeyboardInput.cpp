#include "platform/gtk/detail/KeyboardInput.h"

#include "platform/win/InputRouter.h"
#include "platform/win/KeyTranslator.h"
#include "platform/win/VirtualKeys.h"

#include <gtk/gtk.h>

namespace plat::detail {
namespace {

// Whether the input method only typed the key's own character, as GTK's
// built-in one does for every plain key: then the key goes on as a key and
// TranslateMessage makes the same character from it.
bool IsPlainTyping(const GdkEventKey& event, VirtualKey key, const TextInput::Filtered& filtered) {
    if (!key.vk || filtered.composing || filtered.committed.size() != 1) return false;
    KeyboardState keys;
    if (event.state & GDK_SHIFT_MASK) keys.Apply(VK_SHIFT, true);
    if (event.state & GDK_LOCK_MASK) {
        keys.Apply(VK_CAPITAL, true);
        keys.Apply(VK_CAPITAL, false);
    }
    return CharacterOfKey(key.vk, keys) == static_cast<unsigned char>(filtered.committed[0]);
}

// Whether Caps Lock and Num Lock are on as far as the keys we posted tell
// (display thread only).
bool& Toggled(int vk) {
    static bool capsLock = false;
    static bool numLock = false;
    return vk == VK_CAPITAL ? capsLock : numLock;
}

void PostDown(VirtualKey key, bool repeat) {
    if (!repeat && (key.vk == VK_CAPITAL || key.vk == VK_NUMLOCK)) Toggled(key.vk) = !Toggled(key.vk);
    InputRouter::Key(key.vk, true, key.extended);
}

// The lock as the display has it, so that TranslateMessage makes the
// characters the display would (it may have changed while another
// program had the keyboard).
void SyncLock(int vk, bool on) {
    if (Toggled(vk) == on) return;
    PostDown({vk}, false);
    InputRouter::Key(vk, false);
}

}  // namespace

void KeyboardInput::Press(GdkEventKey& event) {
    const VirtualKey key = VirtualKeyOfEvent(event);
    const TextInput::Filtered filtered = text_.Filter(event);
    if (!filtered.consumed || IsPlainTyping(event, key, filtered)) {
        if (key.vk) Post(event.hardware_keycode, key);
        return;
    }
    Post(event.hardware_keycode, {VK_PROCESSKEY});
    if (!filtered.committed.empty()) TextInput::Deliver(filtered.committed);
}

void KeyboardInput::Release(GdkEventKey& event) {
    const TextInput::Filtered filtered = text_.Filter(event);
    if (!filtered.committed.empty()) TextInput::Deliver(filtered.committed);
    auto held = held_.find(event.hardware_keycode);
    const VirtualKey key = held != held_.end() ? held->second : VirtualKeyOfEvent(event);
    if (held != held_.end()) held_.erase(held);
    if (key.vk) InputRouter::Key(key.vk, false, key.extended);
}

void KeyboardInput::FocusGained() {
    text_.FocusGained();
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    SyncLock(VK_CAPITAL, gdk_keymap_get_caps_lock_state(keymap) != FALSE);
    SyncLock(VK_NUMLOCK, gdk_keymap_get_num_lock_state(keymap) != FALSE);
}

void KeyboardInput::FocusLost() {
    text_.FocusLost();
    for (const auto& [keycode, key] : held_) InputRouter::Key(key.vk, false, key.extended);
    held_.clear();
}

void KeyboardInput::Post(unsigned keycode, VirtualKey key) {
    const bool repeat = held_.count(keycode) != 0;
    held_[keycode] = key;
    PostDown(key, repeat);
}

}  // namespace plat::detail
