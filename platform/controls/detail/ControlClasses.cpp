// The built-in window classes, one row each. They are registered for the
// whole process before main runs (the library is linked whole), so any
// thread creates a control by its class name as it creates any window.

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/detail/ButtonControl.h"
#include "platform/controls/detail/StaticControl.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"

namespace plat::detail {
namespace {

struct ControlClass {
    LPCSTR name;
    // CS_ class style bits.
    UINT style;
    WNDPROC proc;
    // The window's extra bytes, where the control keeps its state.
    int stateBytes;
};

constexpr ControlClass kControlClasses[] = {
    {WC_BUTTON, CS_DBLCLKS, &ControlProc<ButtonControl>, kControlStateBytes},
    {WC_STATIC, CS_DBLCLKS, &ControlProc<StaticControl>, kControlStateBytes},
};

bool RegisterControlClasses() {
    for (const ControlClass& control : kControlClasses) {
        WNDCLASS cls;
        cls.style = control.style;
        cls.lpfnWndProc = control.proc;
        cls.cbWndExtra = control.stateBytes;
        cls.lpszClassName = control.name;
        if (!RegisterClass(&cls)) return false;
    }
    return true;
}

[[maybe_unused]] const bool kControlClassesRegistered = RegisterControlClasses();

}  // namespace
}  // namespace plat::detail
