/*
 * Attaches a recording DC and reads back what was drawn on it, whole or filtered by operation.
 */
#include "platform/gdi/RecordingDC.h"

#include "platform/gdi/DeviceContextApi.h"

namespace plat {

RecordingDC::RecordingDC(int width, int height) { Attach(CreateRecordingDC(width, height)); }

const std::vector<DrawRecord>& RecordingDC::Records() const {
    // Static, so the reference returned for a DC without records stays valid after the call.
    static const std::vector<DrawRecord> none;
    const auto* records = GetDrawRecords(m_hDC);
    return records != nullptr ? *records : none;
}

std::vector<DrawRecord> RecordingDC::RecordsOf(DrawOp op) const {
    std::vector<DrawRecord> matching;
    for (const auto& record : Records()) {
        if (record.op == op) matching.push_back(record);
    }
    return matching;
}

}  // namespace plat
