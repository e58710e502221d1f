#pragma once
// The system version the program sees: the NT family, version 5.1, build
// 2600. GetVersion packs it as Win32 does: major version in the low byte,
// minor in the next, the build in the high word with the top bit clear
// (set would mean the Windows 9x family).

#include "platform/base/WinTypes.h"

DWORD GetVersion();
