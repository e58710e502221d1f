#pragma once
// What a page's data job asks for: built by the job thread from the page's
// request and handed to RunDataJob. It lives in memory only.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// Flags of a data job.
inline constexpr WORD kDataJobInstall = 0x0008;
// With kDataJobInstall: the file is a finance statement data file.
inline constexpr WORD kDataJobFinanceStatements = 0x8000;
inline constexpr WORD kDataJobExport = 0x0800;

// An export of local bars to a ".vtq" file.
struct ExportRequest {
    std::int32_t startDate = 0;  // yyyymmdd
    // Above 9999999 an end date; 1 to 9999999 a number of calendar days
    // from the start date; 0 takes the dates of the first source file.
    std::int32_t countOrEndDate = 0;
    CString outputPath;
    // 0 the first bar of each date, 1 every bar of each month and day.
    std::int32_t selectionMode = 0;
    // 0 day bars, 1 minute bars.
    std::int32_t minuteBars = 0;
};

struct DataJobRequest {
    WORD flags = 0;
    // The page's window that receives progress and the log.
    HWND window{};
    // Install: the file or folder to install.
    CString path;
    // Further fields of the page's request, not used by the job.
    BYTE options[4] = {};
    std::int32_t option1 = 0;
    std::int32_t option2 = 0;
    // Export: what to export, in place of the path and the options.
    ExportRequest exportRequest;
};
