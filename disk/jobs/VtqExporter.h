#pragma once
// Exports local day or minute bars of the Shanghai and Shenzhen markets
// for a list of dates into one ".vtq" file (VtqFormat.h), which another
// installation reads back with VtqFileReader. It runs on a data job's
// worker thread and reports to the page's window.

#include <cstdint>
#include <vector>

#include "comm/StockCode.h"
#include "disk/files/ContinueFlag.h"
#include "disk/jobs/DataJobRequest.h"
#include "disk/jobs/VtqFormat.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"

class VtqExporter {
public:
    VtqExporter() = default;

    // Where progress goes: the window and the message id.
    void SetProgressTarget(HWND window, UINT message);
    // Runs the whole export and returns its message text. The source
    // files are the local bar files of the two markets (the stocks of the
    // global selection when it is not empty, else every file of the
    // markets' folders), Shanghai first.
    CString Export(const ExportRequest& request);

private:
    struct SourceFile {
        CString path;
        StockCode code;
    };
    // The 16-byte file header.
    struct Header {
        std::int32_t magic;
        std::int32_t created;
        std::int32_t fileCount;
        std::int32_t last;
    };

    void ListSourceFiles(bool minuteBars);
    void ListMarketFiles(WORD marketType, bool minuteBars, const std::vector<StockCode>& selection);
    std::vector<std::int32_t> ListDates(const ExportRequest& request);
    // Writes the blocks of the records the mode selects for the dates;
    // the file replaces an older one only when it is whole.
    CString ExportDates(const std::vector<std::int32_t>& dates, int mode, bool singleDate);
    CString TargetText(LPCTSTR format) const;

    HWND window_{};
    UINT message_ = 0;
    CString targetPath_;
    // Shanghai files first, then Shenzhen files.
    std::vector<SourceFile> sources_;
    Header header_{kVtqMagic, 0, 0, kVtqHeaderLastValue};
    bool datesFromFiles_ = false;
    ContinueFlag proceed_;
};
