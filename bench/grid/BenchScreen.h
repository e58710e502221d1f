#pragma once
// The headless screen the grid benchmarks draw on: a program folder of
// their own, the settings' items and a 1920 x 1080 screen, made once.

#include <cstdint>

#include "platform/afx/CWnd.h"

class CStockInfo;

namespace gridbench {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

void OpenScreen();
// A visible top-level window of the screen for a grid to fill.
CWnd* MakeScreenWindow();
// A share ("600000", "600010", "600011" or "600012") of the benchmarks'
// Shanghai market, trading on 2024-05-03, with the reference price given.
// The market is registered once: a second registration of a market would
// not replace the first, so the benchmarks of one run share it.
CStockInfo* BenchShare(const char* code, std::int32_t referencePrice);

}  // namespace gridbench
