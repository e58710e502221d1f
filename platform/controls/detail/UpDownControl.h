#pragma once
// The "msctls_updown32" class: the range and position, the buddy and the
// base of its text, the accelerations, and the arrow being held. A press
// steps once, then repeats while held; how far each step goes follows
// the accelerations by the time held. With UDS_ARROWKEYS the Up and Down
// keys step it too, in the control and in its buddy, whose procedure the
// control puts its own in front of while it is the buddy.

#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/controls/detail/PressRepeat.h"

namespace plat::detail {

class UpDownControl : public ControlWindow {
public:
    explicit UpDownControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure in front of the buddy's with UDS_ARROWKEYS.
    static LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Horizontal() const;
    // The half that holds the up (right, when horizontal) arrow.
    RECT UpHalf() const;
    RECT DownHalf() const;

    LRESULT OnCreate();
    LRESULT OnDestroy();
    LRESULT OnButtonDown(POINT pt);
    LRESULT OnButtonUp();
    LRESULT OnCaptureChanged();
    LRESULT OnTimer(UINT_PTR id);
    // Up and Down pressed and let go (in the control or its buddy).
    LRESULT OnArrowKey(UINT message, WPARAM key, LPARAM lParam);
    // One step of the held arrow: offered to the parent, then taken.
    void StepHeld();
    // One step towards the upper end (+1) or the lower one (-1), as far
    // as the accelerations say for the time held.
    void Step(int direction, DWORD heldMs);
    void Scroll(int code) const;

    LRESULT SetRange(int lower, int upper);
    LRESULT SetPos(int pos);
    // The position, read from the buddy's text first when it shows it;
    // `error` is set when that text is no number.
    int GetPos(bool* error);
    LRESULT SetBuddy(HWND buddy);
    void HookBuddy();
    void UnhookBuddy();
    LRESULT SetAccel(WPARAM count, LPARAM accels);
    LRESULT GetAccel(WPARAM count, LPARAM accels) const;
    LRESULT SetBase(WPARAM base);
    // Puts the control at the buddy's edge, as the style says.
    void Align() const;
    void ShowInBuddy() const;
    int Clamped(long long pos) const;

    void Paint(HDC hdc) const;

    int lower_ = 100;
    int upper_ = 0;
    int pos_ = 0;
    int base_ = 10;
    HWND buddy_;
    std::vector<UDACCEL> accels_{{0, 1}, {2, 5}, {5, 20}};
    // +1 while the up arrow is held, -1 for the down arrow.
    int held_ = 0;
    // When the arrow key held was first pressed.
    DWORD keyDownAt_ = 0;
    PressRepeat repeat_{1};
};

}  // namespace plat::detail
