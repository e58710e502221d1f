#pragma once
// Calls of a library loaded while the program runs (dlopen), bound by name.

#include <dlfcn.h>

namespace plat {

// Points function at the library's call of that name; false when it has none.
template <class Function>
bool ResolveCall(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace plat
