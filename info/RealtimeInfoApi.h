#pragma once
// Which real-time commentary the user takes (application profile, section
// "UserData"): "RealtimeInfoOpen" 0 switches commentary off, and the
// sources listed in "实时解盘" (decimal ids joined by ";") are suppressed.

#include "platform/base/WinTypes.h"

// 0 when commentary is off (unless forced) or the source is suppressed;
// else 1.
int IsRealtimeInfoSource(int source, BOOL force);
