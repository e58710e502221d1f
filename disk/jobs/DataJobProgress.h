#pragma once
// How data jobs (imports, installs, exports) report to the page's window:
// the registered message "ZEL_DOWNLOADDATA_MSG" (g_msgDownloadData) with wParam 2 and a
// progress record, or wParam 8 and the job's log. Jobs run on a
// worker thread and send to the window's thread, waiting for each answer.

#include <cstdint>

#include "disk/files/ContinueFlag.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// lParam of a progress message.
struct DataJobProgressRecord {
    std::int32_t code;
    std::int32_t value;
    std::int32_t done;
};

// lParam of a log message: a byte 0, then the text's pointer, valid
// during the send.
#pragma pack(push, 1)
struct DataJobLogRecord {
    BYTE kind = 0;
    const char* text = nullptr;
};
#pragma pack(pop)

inline constexpr WPARAM kDataJobProgressMessage = 2;
inline constexpr WPARAM kDataJobLogMessage = 8;

// Progress codes.
inline constexpr std::int32_t kJobStarted = 0;        // value -1; answered with the continue flag
inline constexpr std::int32_t kJobFinished = 2;       // value 1 success, -1 failure
inline constexpr std::int32_t kJobStep = 5;           // value the total, done how many are done
inline constexpr std::int32_t kJobBroken = 7;         // the job stopped on an unexpected error
inline constexpr std::int32_t kJobSourceUnreadable = 8;

// A byte count or position as a progress value, capped at the int32 range.
std::int32_t ProgressValue(ULONGLONG value);

// Sends the record to the window and returns its answer; 0 without a
// window or for a dead one.
LRESULT SendJobProgress(HWND window, const DataJobProgressRecord& record, UINT message = g_msgDownloadData);
// Sends the start record; the window's continue flag, or none.
ContinueFlag StartJobProgress(HWND window, UINT message = g_msgDownloadData);
// Sends the log as a DataJobLogRecord.
void SendJobLog(HWND window, const CString& log);

// The progress window of data jobs, which the import readers report to
// while they index a file; null when none is known.
HWND GetDataJobWindow();
void SetDataJobWindow(HWND window);
