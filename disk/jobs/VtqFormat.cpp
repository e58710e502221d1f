/*
 * Converts bars to records and back by raw copies, so the first 28 bytes of KLineRecord are
 * themselves the file layout.
 */
#include "disk/jobs/VtqFormat.h"

#include <cstring>

static_assert(offsetof(KLineRecord, extra) == kVtqBarBytes);

void AppendVtqRecord(std::string& records, const KLineRecord& bar) {
    records.append(reinterpret_cast<const char*>(&bar), kVtqBarBytes);
    // 0x00012345 is stored as 0x2345.
    const auto low = static_cast<std::uint16_t>(bar.extra);
    records.append(reinterpret_cast<const char*>(&low), sizeof low);
}

KLineRecord BarOfVtqRecord(const char* record) {
    KLineRecord bar{};
    std::memcpy(&bar, record, kVtqBarBytes);
    bar.extra = 0x7FFFFFFF;
    return bar;
}
