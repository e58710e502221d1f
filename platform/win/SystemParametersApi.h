#pragma once
// System parameters: only the work area, the part of the primary screen
// that desktop panels leave to windows. The display backend reports it;
// until it does, the whole screen.

#include "platform/base/WinStructs.h"

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// SPI_GETWORKAREA fills the RECT at param; any other action fails.
BOOL SystemParametersInfo(UINT action, UINT uiParam, LPVOID param, UINT winIni);

namespace plat {

// The display backend reports the work area here, in screen coordinates.
void SetWorkArea(const RECT& area);
RECT WorkArea();

}  // namespace plat
