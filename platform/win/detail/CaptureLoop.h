#pragma once
// The private loop of a drag: takes every message while a window holds
// the capture and lets the caller decide, message by message, whether to
// dispatch it, drop it or end the drag. Losing the capture ends the loop.

#include <functional>

#include "platform/win/WinMessages.h"

namespace plat::detail {

enum class CaptureStep { Dispatch, Drop, End };

// True when step ended the loop; false when the capture was lost or a
// WM_QUIT came (it is posted again).
bool RunCaptureLoop(HWND hwnd, const std::function<CaptureStep(const MSG&)>& step);

// Keyboard and mouse messages, which a drag loop keeps from the windows.
bool IsKeyOrMouseMessage(UINT message);

}  // namespace plat::detail
