#pragma once
// The row that describes one built-in window class: name, class style,
// window procedure, the bytes of state each window keeps, and the names
// of the class's messages for the message spy. A library registers its
// table once for the whole process before main runs (it is linked
// whole), so any thread creates such a window by its class name.

#include <span>

#include "platform/win/MessageApi.h"

namespace plat {

struct ControlClass {
    LPCSTR name;
    // CS_ class style bits.
    UINT style;
    WNDPROC proc;
    // The window's extra bytes, where the window keeps its state.
    int stateBytes;
    // The names the message spy gives the class's own messages.
    std::span<const MessageName> messages;
};

// False when a class could not be registered.
bool RegisterControlClasses(std::span<const ControlClass> classes);

}  // namespace plat
