#pragma once
// The native window of one of our top-level windows (display thread only):
// an undecorated GTK window at our screen rectangle showing the pixels we
// present, passing its input to the window manager. Pop-ups are windows
// the desktop's window manager leaves alone and never focuses; owned
// windows stay in front of their owners. Foreign native children lie
// above our pixels in an overlay.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/gtk/detail/CursorImage.h"
#include "platform/gtk/detail/KeyboardInput.h"
#include "platform/gtk/detail/TopLevelTraits.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkCursor GdkCursor;

namespace plat::detail {

class PresentedPixels;
struct TopLevelSignals;

class TopLevelWindow {
public:
    // `pixels` are what the window shows. `presentedLate` runs when an
    // activation that waited for the map has raised the window, so our
    // stacking is put back.
    TopLevelWindow(HWND hwnd, const TopLevelTraits& traits, TopLevelWindow* owner,
                   std::shared_ptr<PresentedPixels> pixels, std::function<void()> presentedLate);
    ~TopLevelWindow();
    TopLevelWindow(const TopLevelWindow&) = delete;
    TopLevelWindow& operator=(const TopLevelWindow&) = delete;

    // The widget of our pixels, which takes the pointer's events.
    GtkWidget* PixelArea() const { return area_; }
    // Where foreign native children go.
    GtkWidget* Overlay() const { return overlay_; }
    bool IsShown() const;

    void Place(const RECT& screenRect);
    void Show(bool visible);
    // Shows only the part of the window (window coordinates); null: all.
    void Shape(const RECT* visible);
    void SetTitle(const std::string& utf8);
    void SetIcon(const CursorImage& picture);
    // Gives the window the keyboard focus of the desktop, once the desktop
    // has mapped it.
    void Activate();
    // Another window was activated: an activation waiting for the map is
    // dropped.
    void Deactivated();
    void Raise(bool topmost);
    // New pixels were presented: their damage is drawn at the next frame.
    void ShowPresented();
    // Draws our pixels under the screen area at once (a window above went
    // from there): what the screen shows next already has them.
    void RepaintNow(const RECT& screenArea);
    const RECT& ScreenRect() const { return placed_; }
    void SetCursor(GdkCursor* cursor);
    // The caret in window coordinates, for the input method.
    void PlaceCaret(const RECT& caret);
    // A foreign native child has the focus until our pixels are clicked;
    // with `takesKeys` the display's keys go straight to it, else they
    // stay ours.
    void FocusNative(GtkWidget* widget, bool takesKeys);

private:
    friend struct TopLevelSignals;

    void ConnectSignals();
    // The desktop reports where the window is: a rectangle other than the
    // one we asked for goes to the window manager.
    void Configured(const RECT& screenRect);
    void ApplyCursor();
    void ReclaimFocus();
    void Present();

    HWND hwnd_;
    bool popup_;
    GtkWidget* window_;
    GtkWidget* overlay_;
    GtkWidget* area_;
    std::shared_ptr<PresentedPixels> pixels_;
    // Where the window table has the window (the rectangle last asked for
    // or last reported), and the reported ones the window manager has not
    // placed the window at yet, oldest first: placing it there again would
    // undo what the desktop did since.
    RECT placed_{};
    std::deque<RECT> reported_;
    GdkCursor* cursor_ = nullptr;
    // Whether the desktop has the window mapped, and an activation waits
    // for it to be.
    bool mapped_ = false;
    bool activateOnMap_ = false;
    std::function<void()> presentedLate_;
    bool nativeFocused_ = false;
    bool nativeTakesKeys_ = false;
    KeyboardInput keys_;
};

}  // namespace plat::detail
