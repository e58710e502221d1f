#pragma once
// The headless screen the grid benchmarks draw on: a program folder of
// their own, the settings' items and a 1920 x 1080 screen, made once.

#include "platform/afx/CWnd.h"

namespace gridbench {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

void OpenScreen();
// A visible top-level window of the screen for a grid to fill.
CWnd* MakeScreenWindow();

}  // namespace gridbench
