/*
 * Sends job reports to a window and keeps the one progress window that all jobs share. The sends
 * block until the window has answered, which lets them pass pointers to locals, and a dead window
 * is skipped. A mutex guards the shared handle, but only while it is read or written.
 */
#include "disk/jobs/DataJobProgress.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace datajobprogress {

struct SharedWindow {
    std::mutex lock;
    HWND window{};
};

SharedWindow& TheWindow() {
    static SharedWindow shared;
    return shared;
}

}  // namespace datajobprogress

std::int32_t ProgressValue(ULONGLONG value) {
    // Compared as unsigned 64-bit before the cast, so 3000000000 gives 2147483647 and not a
    // negative number.
    return static_cast<std::int32_t>(std::min<ULONGLONG>(value, std::numeric_limits<std::int32_t>::max()));
}

LRESULT SendJobProgress(HWND window, const DataJobProgressRecord& record, UINT message) {
    if (!window || !IsWindow(window)) return 0;
    // The window gets a writable pointer, so it is given a copy and the caller's record stays as
    // it was.
    DataJobProgressRecord sent = record;
    return SendMessage(window, message, kDataJobProgressMessage, reinterpret_cast<LPARAM>(&sent));
}

ContinueFlag StartJobProgress(HWND window, UINT message) {
    const LRESULT answer = SendJobProgress(window, {kJobStarted, -1, 0}, message);
    // The answer is the address of the window's own flag, which must stay valid while the job
    // polls it; an answer of 0 becomes a null pointer.
    return ContinueFlag(reinterpret_cast<std::int32_t*>(answer));
}

void SendJobLog(HWND window, const CString& log) {
    if (!window || !IsWindow(window)) return;
    const DataJobLogRecord record{0, log.GetString()};
    SendMessage(window, g_msgDownloadData, kDataJobLogMessage, reinterpret_cast<LPARAM>(&record));
}

HWND GetDataJobWindow() {
    const std::lock_guard guard(datajobprogress::TheWindow().lock);
    return datajobprogress::TheWindow().window;
}

void SetDataJobWindow(HWND window) {
    const std::lock_guard guard(datajobprogress::TheWindow().lock);
    datajobprogress::TheWindow().window = window;
}
