// The framework's window classes of menus (see ControlClass.h).

#include "platform/afx/PopupMenuConstants.h"
#include "platform/afx/detail/PopupMenuWindow.h"
#include "platform/controls/ControlClass.h"

namespace plat::detail {
namespace {

constexpr MessageName kPopupMenuMessages[] = {{MN_GETHMENU, "MN_GETHMENU"}};

constexpr ControlClass kMenuClasses[] = {
    {POPUPMENU_CLASS, 0, &ControlProc<PopupMenuWindow>, kControlStateBytes, kPopupMenuMessages},
};

[[maybe_unused]] const bool kMenuClassesRegistered = RegisterControlClasses(kMenuClasses);

}  // namespace
}  // namespace plat::detail
