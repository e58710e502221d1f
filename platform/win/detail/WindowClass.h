#pragma once
// A registered window class. Fields are guarded by WindowClassTable's lock.

#include <string>
#include <vector>

#include "platform/win/WindowStructs.h"

namespace plat::detail {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance;
    HICON icon;
    HICON iconSmall;
    HCURSOR cursor;
    HBRUSH background;
    // A menu named by text, or by number when IS_INTRESOURCE.
    std::string menuName;
    ULONG_PTR menuNumber = 0;
    int windowExtraBytes = 0;
    std::vector<BYTE> classExtra;
    int windowCount = 0;
};

}  // namespace plat::detail
