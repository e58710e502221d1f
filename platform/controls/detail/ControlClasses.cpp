// The built-in controls, one row each (see ControlClass.h).

#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/detail/ButtonControl.h"
#include "platform/controls/detail/StaticControl.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"

namespace plat::detail {
namespace {

// The # operator spells the argument out as text, so a message's number and its name come from one
// token and can't drift apart.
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

// Each row ties a window class name to ControlProc instantiated for its C++ class; CS_DBLCLKS is
// what lets these windows receive double-click messages.
constexpr ControlClass kControlClasses[] = {
    {WC_BUTTON, CS_DBLCLKS, &ControlProc<ButtonControl>, kControlStateBytes, kButtonMessages},
    {WC_STATIC, CS_DBLCLKS, &ControlProc<StaticControl>, kControlStateBytes, kStaticMessages},
};

// Initialising this constant is what runs the registration; nothing here reads the result, hence
// maybe_unused.
[[maybe_unused]] const bool kControlClassesRegistered = RegisterControlClasses(kControlClasses);

}  // namespace
}  // namespace plat::detail
