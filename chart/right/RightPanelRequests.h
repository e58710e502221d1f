#pragma once
// The request packets the right-hand panel's bottom objects build for
// their stock: each starts with the 20-byte request header (the object's
// key, the stock's code as private key) and repeats the code at 20.

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CKxView;
struct StockCode;

namespace rpanel {

inline constexpr std::size_t kRecentTicksSize = 36;
inline constexpr std::size_t kDayTicksSize = 44;

// The latest ticks (0x0603): count 2 and the number of ticks at 28.
std::string RecentTicksRequest(int requestIndex, DWORD key, const StockCode& code, int ticks);
// The ticks of a past day (0x0604): count 3, 0xFFFF at 28 and the date at 32.
std::string DayTicksRequest(int requestIndex, DWORD key, const StockCode& code, std::int32_t date);
// The day the view's intraday region shows; 0 without one.
std::int32_t ShownDay(CKxView* view);

}  // namespace rpanel
