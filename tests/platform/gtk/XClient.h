#pragma once
// A second client of the test's X display, as another program on the
// desktop: it reads the screen and the pointer, hides windows behind our
// back, and reads or owns the clipboard.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/WinStructs.h"

typedef struct _XDisplay Display;

namespace gtktest {

struct PointerPicture {
    int width = 0;
    int height = 0;
    POINT hotSpot{};
    // ARGB at the hot spot.
    unsigned long hotPixel = 0;
};

class XClient {
public:
    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The screen's colour at a point, as a COLORREF.
    COLORREF PixelAt(POINT pt) const;
    POINT Pointer() const;
    PointerPicture CursorPicture() const;
    // Whether another client holds the pointer grabbed.
    bool PointerGrabbed() const;
    // The top-level X window at a point, and the one with the keyboard.
    unsigned long TopLevelAt(POINT pt) const;
    unsigned long FocusedTopLevel() const;
    // A top-level window's title (UTF-8), as a taskbar reads it.
    std::string Title(unsigned long window) const;
    void Unmap(unsigned long window) const;
    // A shown titled window of this client that names a process as its
    // program's (_NET_WM_PID); it goes with the client.
    unsigned long MakeWindow(const std::string& title, unsigned long processId);
    void DestroyWindow(unsigned long window) const;
    // Grabs a key that no one holds (MOD_ modifiers, an X key name) for
    // this client, as another program's hot key.
    void GrabHotKey(UINT modifiers, const char* keyName) const;
    // Asks the window to close, as a desktop's close button does.
    void Close(unsigned long window) const;
    // The client window with the title (UTF-8), below any frame a window
    // manager put around it; 0 when there is none.
    unsigned long WindowNamed(const std::string& title) const;
    // Asks the window manager to maximise the window, or to restore it.
    void Maximize(unsigned long window, bool maximized) const;
    // A window manager manages the window (it has set its WM_STATE).
    bool Managed(unsigned long window) const;
    // The window's colormap is the installed one, so the screen shows its
    // pixels in their colours.
    bool ColormapInUse(unsigned long window) const;
    // Some window of the process (_NET_WM_PID) is still on the screen.
    bool ShowsWindowOf(unsigned long processId) const;

    // The clipboard's content as the type, once its owner answers.
    std::optional<std::string> ClipboardAs(const char* type) const;
    // Owns the clipboard with UTF-8 text, or with bytes by type (an X
    // target name); Serve answers requests for them.
    void OwnClipboard(std::string utf8);
    void OwnClipboard(std::vector<std::pair<std::string, std::string>> bytesByType);
    void Serve();
    // Acts as the desktop's system tray from now on: an icon that asks to
    // dock shows as a 24 x 24 box at `where`, once Serve has taken it.
    void BecomeTray(POINT where);
    // An icon shows in the tray.
    bool TrayShowsIcon() const;

private:
    unsigned long Intern(const char* name) const;
    unsigned long FindNamed(unsigned long window, const std::string& title) const;
    bool ShowsWindowBelow(unsigned long window, unsigned long processId) const;
    std::string Property(unsigned long window, unsigned long property, bool remove) const;

    Display* display_;
    void ServeTray();

    unsigned long window_ = 0;
    unsigned long tray_ = 0;
    std::vector<std::pair<std::string, std::string>> owned_;
};

}  // namespace gtktest
