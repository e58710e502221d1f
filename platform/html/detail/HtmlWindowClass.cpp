/*
 * Looks a window class up by name and registers it only when missing; a class already there keeps
 * its own window procedure.
 */
#include "platform/html/detail/HtmlWindowClass.h"

#include "platform/win/WindowClassApi.h"

namespace plat::detail {

const char* HtmlWindowClass(const char* name, WNDPROC proc) {
    WNDCLASS windowClass{};
    if (GetClassInfo(HINSTANCE{}, name, &windowClass)) return name;
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = name;
    return RegisterClass(&windowClass) != 0 ? name : nullptr;
}

}  // namespace plat::detail
