#pragma once
// A device context for painter tests: it draws like a window's DC on a
// white surface of its own (so pixels can be probed too) and records
// every primitive in device coordinates.

#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/gdi/DrawRecord.h"

namespace plat {

class RecordingDC : public CDC {
public:
    RecordingDC(int width, int height);

    const std::vector<DrawRecord>& Records() const;
    // Records of one kind, in drawing order.
    std::vector<DrawRecord> RecordsOf(DrawOp op) const;
};

}  // namespace plat
