#pragma once
// What the last login answers said about the servers.

#include <atomic>

#include "platform/base/WinTypes.h"

// The flags word of the last stock-channel login answer.
inline std::atomic<WORD> StockServerFlags{0};
// Bit of StockServerFlags: the server delivers the longer periods ready-made.
inline constexpr WORD kServerBuildsPeriods = 0x2000;
// From the last Hong Kong login answer: nonzero while Hong Kong quotes are
// delayed, and the right-hand tables hide their real-time detail.
inline std::atomic<int> HkQuoteDelay{0};
