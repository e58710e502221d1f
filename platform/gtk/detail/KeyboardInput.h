#pragma once
// The keys of one native window as the window manager takes them: virtual
// keys going down (again while held: repeat) and up, keys the input method
// takes as VK_PROCESSKEY followed by what it commits, and no key left held
// when the keyboard leaves our windows (a key held while it moves between
// them stays held).

#include "platform/gtk/detail/TextInput.h"
#include "platform/gtk/detail/VirtualKeyMap.h"

namespace plat::detail {

class KeyboardInput {
public:
    TextInput& Text() { return text_; }

    void Press(GdkEventKey& event);
    void Release(GdkEventKey& event);
    void FocusGained();
    void FocusLost();

private:
    void Post(unsigned keycode, VirtualKey key);

    TextInput text_;
};

}  // namespace plat::detail
