#pragma once
// Global hot keys on X11 (display thread): a passive grab of the key on
// the root window, once with each state of Caps Lock and Num Lock, so the
// key reaches us whichever window has the keyboard. The X server refuses
// a grab another client holds; a grabbed key pressed is handed to
// plat::DeliverHotKey.

#include <map>
#include <utility>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class HotKeyGrabs {
public:
    // False when the key has no key code here or another client holds it.
    bool Grab(UINT modifiers, UINT vk);
    void Release(UINT modifiers, UINT vk);

private:
    struct XKey {
        unsigned keycode;
        unsigned state;  // X modifier mask
    };
    using Key = std::pair<UINT, UINT>;

    void WatchRoot();
    // Display thread, from the root window's event filter.
    bool Pressed(unsigned keycode, unsigned state) const;
    static void Ungrab(const XKey& key);

    std::map<Key, XKey> grabbed_;
    bool watching_ = false;
};

}  // namespace plat::detail
