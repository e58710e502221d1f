#include "platform/gtk/detail/KeyboardInput.h"

#include "platform/win/InputRouter.h"
#include "platform/win/KeyTranslator.h"
#include "platform/win/VirtualKeys.h"

#include <gtk/gtk.h>

#include <map>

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

// What each held key (by hardware code) went down as, for all our windows:
// a key may go down in one and up in another (display thread only).
std::map<unsigned, VirtualKey>& Held() {
    static std::map<unsigned, VirtualKey> held;
    return held;
}

void ReleaseHeld() {
    for (const auto& [keycode, key] : Held()) InputRouter::Key(key.vk, false, key.extended);
    Held().clear();
}

// X tells one window's loss of the focus and another's gain together, so
// by the time this runs a move between our windows has shown itself; keys
// still held there stay held, as the keyboard still holds them.
gboolean ReleaseHeldUnlessOursHaveTheFocus(void*) {
    GList* windows = gtk_window_list_toplevels();
    bool focused = false;
    for (GList* it = windows; it && !focused; it = it->next) {
        focused = gtk_window_has_toplevel_focus(GTK_WINDOW(it->data)) != FALSE;
    }
    g_list_free(windows);
    if (!focused) ReleaseHeld();
    return G_SOURCE_REMOVE;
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
    auto held = Held().find(event.hardware_keycode);
    const VirtualKey key = held != Held().end() ? held->second : VirtualKeyOfEvent(event);
    if (held != Held().end()) Held().erase(held);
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
    g_idle_add(&ReleaseHeldUnlessOursHaveTheFocus, nullptr);
}

void KeyboardInput::Post(unsigned keycode, VirtualKey key) {
    const bool repeat = Held().count(keycode) != 0;
    Held()[keycode] = key;
    PostDown(key, repeat);
}

}  // namespace plat::detail
