#pragma once
// The packets an index intraday region reads, built byte by byte for
// tests: the complete answers 0x0703 and 0x0702 and the 0x0A01 push.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chart/trend/TrendPoint.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

namespace indextrendtest {

template <class T>
void PutAt(std::string& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void PutCode(std::string& bytes, std::size_t offset, const StockCode& code) {
    PutAt<WORD>(bytes, offset, code.marketType);
    std::memcpy(bytes.data() + offset + 2, code.code, sizeof code.code);
}

// One minute of a complete answer; the lead fields only in 0x0702 (and
// rises and falls in 0x0705), the ADL value (a) in 0x0704, buy (a) and
// sell (b) in 0x0706.
struct AnswerPoint {
    std::int32_t value = 0;
    std::uint32_t cumulative = 0;
    std::int16_t ratio = 0;
    std::int16_t rises = 0;
    std::int16_t falls = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

inline std::size_t PointSizeOf(WORD type) {
    if (type == 0x0704) return 12;
    return type == 0x0702 || type == 0x0705 || type == 0x0706 ? 16 : 8;
}

struct AnswerSpec {
    WORD type = 0x0703;
    BYTE requestIndex = 0;
    DWORD key = 0;
    StockCode code;
    std::int32_t first = 0;
    std::int32_t above = 0;
    std::int32_t below = 0;
    std::vector<AnswerPoint> points;
    // The count the answer claims; -1: the number of points.
    int claimed = -1;
    std::int16_t lot = 0;
};

inline std::string BuildAnswer(const AnswerSpec& spec) {
    const std::size_t size = PointSizeOf(spec.type);
    std::string bytes(100 + size * spec.points.size(), '\0');
    PutAt<WORD>(bytes, 0, spec.type);
    PutAt<BYTE>(bytes, 2, spec.requestIndex);
    PutAt<DWORD>(bytes, 4, spec.key);
    PutCode(bytes, 8, spec.code);
    PutAt<std::int32_t>(bytes, 16, spec.first);
    PutAt<std::int32_t>(bytes, 20, spec.above);
    PutAt<std::int32_t>(bytes, 24, spec.below);
    const int claimed = spec.claimed >= 0 ? spec.claimed : static_cast<int>(spec.points.size());
    PutAt<std::int16_t>(bytes, 92, spec.lot);
    PutAt<std::int16_t>(bytes, 96, static_cast<std::int16_t>(claimed));
    for (std::size_t i = 0; i < spec.points.size(); ++i) {
        const std::size_t at = 100 + i * size;
        const AnswerPoint& point = spec.points[i];
        PutAt(bytes, at, point.value);
        PutAt(bytes, at + 4, point.cumulative);
        if (spec.type == 0x0702 || spec.type == 0x0705) {
            PutAt(bytes, at + 8, point.ratio);
            PutAt(bytes, at + 10, point.rises);
            PutAt(bytes, at + 12, point.falls);
        } else if (spec.type == 0x0704 || spec.type == 0x0706) {
            PutAt(bytes, at + 8, point.a);
            if (spec.type == 0x0706) PutAt(bytes, at + 12, point.b);
        }
    }
    return bytes;
}

// One pushed record of an index (112 bytes: its common part and the body
// of an index of a stock market).
struct PushRecord {
    StockCode code{};
    WORD minute = 0;
    std::int32_t above = 0;
    std::int32_t below = 0;
    std::int32_t latest = 0;
    std::uint32_t cumulative = 0;
    std::int16_t ratio = 0;
    std::int16_t rises = 0;
    std::int16_t falls = 0;
    std::int32_t buy = 0;
    std::int32_t sell = 0;
    std::int32_t adl = 0;
};

inline constexpr int kPushRecordBytes = 112;

inline std::string BuildRecord(const PushRecord& record) {
    std::string bytes(kPushRecordBytes, '\0');
    PutCode(bytes, 0, record.code);
    PutAt(bytes, 8, record.minute);
    PutAt(bytes, 36, record.above);
    PutAt(bytes, 40, record.below);
    PutAt(bytes, 44, record.latest);
    PutAt(bytes, 48, record.cumulative);
    PutAt(bytes, 74, record.ratio);
    PutAt(bytes, 76, record.rises);
    PutAt(bytes, 78, record.falls);
    PutAt(bytes, 64, record.buy);
    PutAt(bytes, 68, record.sell);
    PutAt(bytes, 92, record.adl);
    return bytes;
}

inline std::string BuildPush(const std::vector<PushRecord>& records) {
    std::string bytes(20, '\0');
    PutAt<WORD>(bytes, 0, 0x0A01);
    PutAt<std::int32_t>(bytes, 16, static_cast<std::int32_t>(records.size()));
    for (const PushRecord& record : records) bytes += BuildRecord(record);
    return bytes;
}

// The fields of a packed slot, read by value.
inline std::int32_t PriceOf(const TrendPoint& point) { return point.price; }
inline int FlagsOf(const TrendPoint& point) { return point.flags; }
inline std::int32_t ValueOf(const TrendPoint& point) { return point.value; }

inline PacketReader Reader(const std::string& packet) {
    return PacketReader(packet.data(), static_cast<int>(packet.size()));
}

}  // namespace indextrendtest
