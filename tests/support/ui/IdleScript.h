#pragma once
// A script that drives a nested loop (a menu, a modal dialog, a message
// box) from inside: each time the loop has nothing to do it tells its
// owner WM_ENTERIDLE, whose handler runs the next step (queueing input,
// checking what is open). When the steps run out the script's stop action
// ends the loop, so no test waits for ever.

#include <functional>
#include <optional>

#include "platform/win/WindowStructs.h"

namespace testsupport {

class IdleScript {
public:
    // Starts an empty script that ends its loop with stop.
    static void Reset(std::function<void()> stop);
    static void Then(std::function<void()> step);
    // Runs the next step, or the stop action when none is left.
    static void RunNextStep();
    // The steps queued so far have all run and none was missing.
    static bool Done();
    // The owner's WM_ENTERIDLE handler (a UiTest::Handle handler): runs
    // the next step.
    static std::optional<LRESULT> OnEnterIdle(HWND, UINT, WPARAM, LPARAM);
};

}  // namespace testsupport
