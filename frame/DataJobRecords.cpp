#include "frame/DataJobRecords.h"

#include <cstring>

namespace {

void BuildJob(const BuildDataRecord& record, DataJobRequest& job) {
    job.flags = kDataJobExport;
    job.exportRequest.startDate = static_cast<std::int32_t>(record.start);
    job.exportRequest.countOrEndDate = static_cast<std::int32_t>(record.endOrCount);
    job.exportRequest.outputPath = *record.path;
    job.exportRequest.selectionMode = static_cast<std::int32_t>(record.reserved3);
    job.exportRequest.minuteBars = static_cast<std::int32_t>(record.period);
}

void ImportJob(const ImportDataRecord& record, DataJobRequest& job) {
    job.flags = record.kind;
    if ((record.flags & kImportStatements) != 0) job.flags |= kDataJobFinanceStatements;
    job.path = *record.path;
    const std::uint8_t options[] = {record.format, record.reserved1, record.reserved2, record.marker};
    std::memcpy(job.options, options, sizeof options);
    job.option1 = static_cast<std::int32_t>(record.reserved3);
    job.option2 = static_cast<std::int32_t>(record.reserved4);
}

}  // namespace

bool DataJobFromOrder(WPARAM order, LPARAM record, HWND window, DataJobRequest& job) {
    if (record == 0) return false;
    job = DataJobRequest();
    job.window = window;
    if (order == kBuildDataOrder) {
        const auto* build = reinterpret_cast<const BuildDataRecord*>(record);
        if (build->path == nullptr) return false;
        BuildJob(*build, job);
        return true;
    }
    if (order == kImportDataOrder) {
        const auto* import = reinterpret_cast<const ImportDataRecord*>(record);
        if (import->path == nullptr) return false;
        ImportJob(*import, job);
        return true;
    }
    return false;
}
