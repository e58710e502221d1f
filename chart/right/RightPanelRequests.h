#pragma once
// The request packets the right-hand panel's bottom objects build for
// their stock: stock requests (stockrequestlayout, comm/PacketLayouts.h),
// the request header (the object's key, the stock's code as private key)
// and the code again.

#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

class CKxView;
struct StockCode;

namespace rpanel {

// The latest ticks (0x0603): count 2 and the number of ticks.
std::string RecentTicksRequest(int requestIndex, DWORD key, const StockCode& code, int ticks);
// The ticks of a past day (0x0604): count 3, the whole day from the first
// tick (0xFFFF) and the date.
std::string DayTicksRequest(int requestIndex, DWORD key, const StockCode& code, std::int32_t date);
// The day the view's intraday region shows; 0 without one.
std::int32_t ShownDay(CKxView* view);

}  // namespace rpanel
