#pragma once
// Keys of the display as virtual keys. A key is named by what it gives
// without Shift (so Shift+1 is still '1') and, on the keypad, with Num
// Lock as it stands (keypad 7 is VK_NUMPAD7 or VK_HOME). Keys Win32 marks
// as extended (the navigation block, right Ctrl and Alt, keypad Enter and
// divide) carry that flag.

typedef struct _GdkEventKey GdkEventKey;

namespace plat::detail {

struct VirtualKey {
    int vk = 0;  // 0: a key we do not pass on
    bool extended = false;
};

VirtualKey VirtualKeyOfKeyval(unsigned keyval);
VirtualKey VirtualKeyOfEvent(const GdkEventKey& event);
// The key that gives a virtual key (letters as lower case, the keypad
// with Num Lock); 0 for none.
unsigned KeyvalOfVirtualKey(int vk);

}  // namespace plat::detail
