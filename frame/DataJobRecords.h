#pragma once
// The orders of the data pages to a page frame through
// "ZEL_DOWNLOADDATA_MSG": wParam 5 builds a data file of chosen stocks,
// 4 installs a data file or folder, 10 installs a list of them one after
// the other. The records live during the send; the frame copies what the
// jobs need before it starts them.

#include <cstdint>
#include <vector>

#include "disk/jobs/DataJobRequest.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr WPARAM kImportDataOrder = 4;
inline constexpr WPARAM kBuildDataOrder = 5;
inline constexpr WPARAM kInstallListOrder = 10;

// The import record's flags by format.
inline constexpr std::uint32_t kImportVtqFiles = 0x20;
inline constexpr std::uint32_t kImportDataFolder = 0x40;
inline constexpr std::uint32_t kImportStatements = 0x8000;
inline constexpr std::uint32_t kImportOtherFiles = 0x80;

#pragma pack(push, 1)
struct BuildDataRecord {
    std::uint16_t kind = kDataJobExport;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t start = 0;  // yyyymmdd
    // The end day (yyyymmdd), or in day-count mode the number of days.
    std::uint32_t endOrCount = 0;
    const CString* path = nullptr;
    std::uint32_t reserved3 = 0;
    std::uint32_t period = 0;  // 0 day bars, 1 five-minute bars
};

struct ImportDataRecord {
    std::uint32_t flags = 0;
    std::uint16_t kind = kDataJobInstall;
    const CString* path = nullptr;
    std::uint8_t format = 0;
    std::uint8_t reserved1 = 0;
    std::uint8_t reserved2 = 0;
    std::uint8_t marker = 0xFF;
    std::uint32_t reserved3 = 0;
    std::uint32_t reserved4 = 0;
};
#pragma pack(pop)

// The record of kInstallListOrder: the frame marks it as a list and puts
// its own window into it when it names none.
struct InstallListRecord {
    static constexpr std::uint16_t kListFlag = 0x2000;
    std::uint16_t flags = 0;
    HWND window{};
    const std::vector<CString>* paths = nullptr;
};

// The jobs the order's record asks for, in order, reporting to the window
// (a list's own window when it names one); none for another order, a null
// record or one without a path.
std::vector<DataJobRequest> DataJobsFromOrder(WPARAM order, LPARAM record, HWND window);
