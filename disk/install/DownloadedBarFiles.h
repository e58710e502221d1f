#pragma once
// Storing the bars and historical trend records a download dialog
// receives: a file written anew with the received data, or bars merged
// into the file by date range. Every file is replaced through a temporary
// file, so a failure leaves the old one whole.

#include <string_view>

#include "comm/StockCode.h"
#include "disk/files/KLineRecord.h"
#include "disk/files/RecordBuffer40.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct DownloadedDataOptions {
    // Each of the first eight 32-bit fields of every 40 bytes byte-swapped.
    bool swapBytes = false;
    // Trend records shortened to the local layout.
    bool shortTrend = false;
    // The root of the files ("...\" or empty: the program's after-hours root).
    CString afterHoursFolder;
};

// The local file of the code's data of the download period (day, 5-minute,
// 1-minute bars or historical trend), its folders made; empty when there
// is none.
CString DownloadedDataFilePath(const StockCode& code, DWORD period, const CString& afterHoursFolder);
// Writes the data as the file's new content (trend records shortened when
// asked). False when the file cannot be written.
bool ReplaceDownloadedData(const CString& path, DWORD period, std::string_view data,
                           const DownloadedDataOptions& options);
// Merges the received bars into the bar file (MergeBarRecords); a missing
// file, or one that holds no whole bars, takes the received bars. False,
// the file untouched, when the merge fails or nothing can be written.
bool MergeDownloadedBars(const CString& path, std::string_view data);

// The old bars with the received ones in place of those dated within the
// received range, dates read unsigned; false (result empty) when the last
// received date is below the first.
bool MergeBarRecords(const KLineRecord* old, int n, const KLineRecord* received, int m, RecordBuffer40& result);
// Reverses the bytes of each of the first eight 32-bit fields.
void SwapBarRecordBytes(KLineRecord& record);
// The received trend records (170 + 20n bytes: 120 bytes of fields, 48
// not kept, n at 168, the n entries) in the local layout (122 + 20n
// bytes), up to the first record that would pass the data.
std::string ShortTrendRecords(std::string_view data);
