/*
 * Reads the display's copy of a window's styles, owner, screen rectangle and title in one read of
 * the window table.
 */
#include "platform/gtk/detail/TopLevelTraits.h"

#include "platform/base/GbkText.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"

namespace plat::detail {

TopLevelTraits TopLevelTraits::Of(HWND hwnd) {
    auto& table = WindowTable::Instance();
    return table.Read(hwnd, TopLevelTraits{}, [&](const WindowObject& window) {
        TopLevelTraits traits;
        // WS_CAPTION is two bits, so a pop-up with only a border still counts as captionless.
        // Without an owner or WS_EX_TOOLWINDOW it stays an ordinary managed window.
        const bool captionless = (window.style & WS_POPUP) && (window.style & WS_CAPTION) != WS_CAPTION;
        traits.popup = captionless && (window.owner || (window.exStyle & WS_EX_TOOLWINDOW));
        traits.noActivate = (window.exStyle & WS_EX_NOACTIVATE) != 0;
        traits.owner = window.owner;
        traits.screenRect = table.ScreenRect(window);
        traits.title = GbkToUtf8(window.text);
        return traits;
    });
}

}  // namespace plat::detail
