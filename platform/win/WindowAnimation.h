#pragma once
// Windows growing into view. AnimateWindow with AW_CENTER shows a
// top-level window at once and lets it grow from its centre: only a
// rectangle around its centre shows (Backend::TopLevelShaped), widened on
// a 10 ms thread timer of the platform clock until the whole window shows
// when the animation's time is up. The window works meanwhile; hiding it
// ends the growth.
//
// On the virtual clock a window shows whole at once, so that tests see
// what it draws, unless a test holds a StepScope and moves the clock on.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat {

class WindowAnimation {
public:
    // Lets a shown top-level window grow from its centre for durationMs.
    static void Grow(HWND hwnd, DWORD durationMs);
    // Whether windows grow: on the real clock, or while a StepScope lives.
    static bool Plays();

    // Test control: windows grow on the virtual clock too.
    class StepScope {
    public:
        StepScope();
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;
    };
};

}  // namespace plat
