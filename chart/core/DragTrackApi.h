#pragma once
// The message loop of a chart object's mouse drag: it runs while the
// view's window holds the capture and hands each mouse move's client
// point on. The left button's release, a right press or Escape ends it;
// other messages are dispatched. A quit message ends it too and is posted
// again for the outer loop.

#include <functional>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

void TrackChartDrag(HWND window, const std::function<void(POINT)>& onMove);
