#pragma once
// Other programs' top-level windows on X11 (display thread), found by the
// process id their program set on them (_NET_WM_PID).

#include "platform/base/WinTypes.h"

namespace plat::detail {

class ProcessWindows {
public:
    // Brings the process's first window from the top that is unowned,
    // titled and shown or minimised to the front: through the window
    // manager (_NET_ACTIVE_WINDOW, which also restores it) when there is
    // one, else by mapping, raising and focusing it ourselves.
    static bool Activate(DWORD processId);
};

}  // namespace plat::detail
