// The built-in window classes, one row each: name, class style, window
// procedure, the bytes of state each window keeps, and the names of the
// class's messages for the message spy. They are registered for the whole
// process before main runs (the library is linked whole), so any thread
// creates a control by its class name as it creates any window.

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/detail/ButtonControl.h"
#include "platform/controls/detail/StaticControl.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"

namespace plat::detail {
namespace {

#define JS_CONTROL_MESSAGE(message) {message, #message}
constexpr MessageName kButtonMessages[] = {
    JS_CONTROL_MESSAGE(BM_GETCHECK), JS_CONTROL_MESSAGE(BM_SETCHECK), JS_CONTROL_MESSAGE(BM_GETSTATE),
    JS_CONTROL_MESSAGE(BM_SETSTATE), JS_CONTROL_MESSAGE(BM_SETSTYLE), JS_CONTROL_MESSAGE(BM_CLICK),
};
constexpr MessageName kStaticMessages[] = {
    JS_CONTROL_MESSAGE(STM_SETICON),
    JS_CONTROL_MESSAGE(STM_GETICON),
    JS_CONTROL_MESSAGE(STM_SETIMAGE),
    JS_CONTROL_MESSAGE(STM_GETIMAGE),
};
#undef JS_CONTROL_MESSAGE

struct ControlClass {
    LPCSTR name;
    // CS_ class style bits.
    UINT style;
    WNDPROC proc;
    // The window's extra bytes, where the control keeps its state.
    int stateBytes;
    // The names the message spy gives the class's own messages.
    std::span<const MessageName> messages;
};

constexpr ControlClass kControlClasses[] = {
    {WC_BUTTON, CS_DBLCLKS, &ControlProc<ButtonControl>, kControlStateBytes, kButtonMessages},
    {WC_STATIC, CS_DBLCLKS, &ControlProc<StaticControl>, kControlStateBytes, kStaticMessages},
};

bool RegisterControlClasses() {
    for (const ControlClass& control : kControlClasses) {
        WNDCLASS cls;
        cls.style = control.style;
        cls.lpfnWndProc = control.proc;
        cls.cbWndExtra = control.stateBytes;
        cls.lpszClassName = control.name;
        if (!RegisterClass(&cls)) return false;
        NameMessages(control.messages);
    }
    return true;
}

[[maybe_unused]] const bool kControlClassesRegistered = RegisterControlClasses();

}  // namespace
}  // namespace plat::detail
