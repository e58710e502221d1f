#pragma once
// What the analysis reports and their dialogs share: the range requests
// of "Compile Data", the default markets and the default interval.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace analysis {

// The range chooser hands a range (1) and asks for the current one (3);
// the frame opens the chooser for a window (2).
inline constexpr WPARAM kSetRange = 1;
inline constexpr WPARAM kChooseRange = 2;
inline constexpr WPARAM kAskRange = 3;
// A report saves its rows' stocks as the user block named in lParam.
inline constexpr WPARAM kSaveBlock = 2;
// The A-share markets of both exchanges.
inline constexpr int kDefaultMarkets[] = {0x1101, 0x1201};
inline constexpr std::int64_t kThirtyDays = 2592000;

// The sub-market name of a market type.
CString MarketName(int type);

}  // namespace analysis
