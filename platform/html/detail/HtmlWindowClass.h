#pragma once
// The window classes of the HTML views and their windows, registered on
// first use.

#include "platform/win/WindowStructs.h"

namespace plat::detail {

// The class name, once a class of that name exists (null when it could
// not be registered).
const char* HtmlWindowClass(const char* name, WNDPROC proc);

}  // namespace plat::detail
