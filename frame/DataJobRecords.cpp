/*
 * Turns an order and its raw record into job requests that a page frame can start. The order
 * number alone decides how the record pointer is read, so the two must match. Paths are copied out
 * of the record, which need not outlive the call.
 */
#include "frame/DataJobRecords.h"

#include <cstring>

namespace {

void BuildJob(const BuildDataRecord& record, DataJobRequest& job) {
    // The build record's own kind is not read, while an import takes its flags from the record's
    // kind.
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
    // The four bytes go in this order to the start of the job's options, which must have room for
    // them.
    std::memcpy(job.options, options, sizeof options);
    job.option1 = static_cast<std::int32_t>(record.reserved3);
    job.option2 = static_cast<std::int32_t>(record.reserved4);
}

std::vector<DataJobRequest> InstallListJobs(const InstallListRecord& record, HWND window) {
    std::vector<DataJobRequest> jobs;
    if (record.paths == nullptr) return jobs;
    for (const CString& path : *record.paths) {
        // The reference holds only until the next emplace_back, which may move the jobs.
        DataJobRequest& job = jobs.emplace_back();
        job.flags = kDataJobInstall;
        job.window = record.window ? record.window : window;
        job.path = path;
    }
    return jobs;
}

}  // namespace

std::vector<DataJobRequest> DataJobsFromOrder(WPARAM order, LPARAM record, HWND window) {
    if (record == 0) return {};
    if (order == kInstallListOrder) return InstallListJobs(*reinterpret_cast<const InstallListRecord*>(record), window);
    DataJobRequest job;
    job.window = window;
    if (order == kBuildDataOrder) {
        const auto* build = reinterpret_cast<const BuildDataRecord*>(record);
        // The converters dereference the path unchecked, so null has to be caught here.
        if (build->path == nullptr) return {};
        BuildJob(*build, job);
    } else if (order == kImportDataOrder) {
        const auto* import = reinterpret_cast<const ImportDataRecord*>(record);
        if (import->path == nullptr) return {};
        ImportJob(*import, job);
    } else {
        return {};
    }
    return {job};
}
