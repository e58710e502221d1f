/*
 * Answers system parameter queries from three sources: a work area reported at run time, the
 * system metrics, and fixed fonts. The reported values sit in one locked record that setters and
 * getters on different threads share. SystemParametersInfo checks the request and copies the
 * matching answer into the caller's memory.
 */
#include "platform/win/SystemParametersApi.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/LastErrorApi.h"

namespace plat {
namespace {

// The lock guards both values. The area is optional so that "not reported yet" differs from a
// reported empty rectangle.
struct WorkAreaReport {
    std::mutex lock;
    std::optional<RECT> area;
    bool maximizedInside = false;
};

WorkAreaReport& ReportedWorkArea() {
    // Never destroyed: threads ending at exit may still ask.
    static auto* reported = new WorkAreaReport;
    return *reported;
}

LOGFONT DesktopFont(int weight) {
    LOGFONT font;
    // A negative height asks for the character height, without the internal leading that a
    // positive cell height includes.
    font.lfHeight = -12;
    font.lfWeight = weight;
    font.lfCharSet = GB2312_CHARSET;
    std::strcpy(font.lfFaceName, "宋体");
    return font;
}

}  // namespace

NONCLIENTMETRICS NonClientMetrics() {
    NONCLIENTMETRICS metrics;
    metrics.iBorderWidth = GetSystemMetrics(SM_CXBORDER);
    metrics.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    metrics.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    metrics.iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
    metrics.lfCaptionFont = DesktopFont(FW_BOLD);
    metrics.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    metrics.iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
    metrics.lfSmCaptionFont = DesktopFont(FW_BOLD);
    metrics.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    metrics.iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
    metrics.lfMenuFont = DesktopFont(FW_NORMAL);
    metrics.lfStatusFont = DesktopFont(FW_NORMAL);
    metrics.lfMessageFont = DesktopFont(FW_NORMAL);
    return metrics;
}

void SetWorkArea(const RECT& area) {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    reported.area = area;
}

RECT WorkArea() {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    // Copied out under the lock. Without a report, a 1920 by 1080 screen gives {0, 0, 1920, 1080},
    // and the screen size is read anew on each call.
    if (reported.area) return *reported.area;
    const SIZE screen = ScreenSize();
    return {0, 0, screen.cx, screen.cy};
}

void SetMaximizedInWorkArea(bool inside) {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    reported.maximizedInside = inside;
}

bool MaximizedInWorkArea() {
    auto& reported = ReportedWorkArea();
    std::lock_guard guard(reported.lock);
    return reported.maximizedInside;
}

}  // namespace plat

BOOL SystemParametersInfo(UINT action, UINT, LPVOID param, UINT) {
    if (param && action == SPI_GETWORKAREA) {
        *static_cast<RECT*>(param) = plat::WorkArea();
        return TRUE;
    }
    // The size must match exactly, as the assignment below writes the whole structure, cbSize
    // included.
    if (param && action == SPI_GETNONCLIENTMETRICS &&
        static_cast<NONCLIENTMETRICS*>(param)->cbSize == sizeof(NONCLIENTMETRICS)) {
        *static_cast<NONCLIENTMETRICS*>(param) = plat::NonClientMetrics();
        return TRUE;
    }
    if (param && action == SPI_GETKEYBOARDCUES) {
        *static_cast<BOOL*>(param) = FALSE;
        return TRUE;
    }
    // A null param, another action and a wrong cbSize all end here.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
