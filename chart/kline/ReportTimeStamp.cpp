#include "chart/kline/ReportTimeStamp.h"

#include "foundation/DateTime.h"
#include "platform/afx/CWnd.h"
#include "platform/win/WindowApi.h"

namespace {

int SecondsOfDay(std::int32_t hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

}  // namespace

bool ReportTimeStamp::IsExpired(int seconds) const {
    if (date != GetTodayDate()) return true;
    // Both clocks in seconds: a difference of HHMMSS texts is no duration.
    return SecondsOfDay(GetNowTime()) - SecondsOfDay(time) >= seconds;
}

int IsTargetWindowAlive(const CWnd* window) { return window != nullptr && ::IsWindow(window->m_hWnd) ? 1 : 0; }
