/*
 * Prepares the surroundings for a dialog on the first call and hands back the same window on each
 * later one, by way of two function statics: the folder, then the window, whose initializer does
 * the whole setup.
 */
#include "bench/tools/BenchOwner.h"

#include <stdlib.h>

#include <memory>

#include "foundation/CPublicData.h"
#include "platform/afx/CWnd.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "tests/support/TemporaryFolder.h"

namespace toolsbench {

CWnd* BenchOwner() {
    static const testsupport::TemporaryFolder folder;
    static CWnd* const owner = [] {
        // The order matters: the folder is named before the settings' items are made, and the
        // screen is installed before the window is created.
        setenv("JOLENSTAR_HOME", folder.Path().c_str(), 1);
        GetPublicData()->InitDefaultItems();
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1280, 1024}));
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "ToolsBenchScreen";
        RegisterClass(&cls);
        return CWnd::FromHandle(CreateWindowEx(0, "ToolsBenchScreen", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 1024,
                                               HWND(), HMENU(), HINSTANCE(), nullptr));
    }();
    return owner;
}

}  // namespace toolsbench
