#include "platform/win/SystemParametersApi.h"

#include <mutex>
#include <optional>

#include "platform/gdi/SystemMetrics.h"
#include "platform/sys/LastError.h"

namespace plat {
namespace {

struct WorkAreaReport {
    std::mutex lock;
    std::optional<RECT> area;
};

WorkAreaReport& ReportedWorkArea() {
    // Never destroyed: threads ending at exit may still ask.
    static auto* reported = new WorkAreaReport;
    return *reported;
}

}  // namespace

void SetWorkArea(const RECT& area) {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    reported.area = area;
}

RECT WorkArea() {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    if (reported.area) return *reported.area;
    const SIZE screen = ScreenSize();
    return {0, 0, screen.cx, screen.cy};
}

}  // namespace plat

BOOL SystemParametersInfo(UINT action, UINT, LPVOID param, UINT) {
    if (action != SPI_GETWORKAREA || !param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(param) = plat::WorkArea();
    return TRUE;
}
