/*
 * Parses groups front to back, peeking for the end mark before each head and record; a truncated
 * one discards the groups already read.
 */
#include "disk/files/ExRightsGroups.h"

#include <cstdint>
#include <utility>

namespace exrightsgroups {

constexpr std::size_t kHeadSize = 16;
constexpr std::size_t kRecordSize = 20;
constexpr std::int32_t kEndMark = -1;

// The low 11 bits are ignored: year 2024, month 3 and day 15 give 20240315.
std::int32_t UnpackDate(std::uint32_t packed) {
    return static_cast<std::int32_t>((packed >> 20) * 10000 + ((packed >> 16) & 0xF) * 100 + ((packed >> 11) & 0x1F));
}

// The reader is passed by value, so peeking leaves the caller's position alone.
bool AtEndMark(plat::ByteReader in) { return in.Has(4) && in.I32() == kEndMark; }

}  // namespace exrightsgroups

std::optional<std::vector<ExRightsGroup>> ReadExRightsGroups(plat::ByteReader in, ExRightsDates dates) {
    namespace erg = exrightsgroups;
    std::vector<ExRightsGroup> groups;
    while (in.Remaining() > 0 && !erg::AtEndMark(in)) {
        if (!in.Has(erg::kHeadSize)) return std::nullopt;
        ExRightsGroup group;
        in.Bytes(&group.code, sizeof group.code);
        in.Skip(erg::kHeadSize - sizeof group.code);
        while (!erg::AtEndMark(in)) {
            // Data that ends without the group's end mark also fails here.
            if (!in.Has(erg::kRecordSize)) return std::nullopt;
            // Read in separate statements because argument evaluation order is unspecified; the
            // call below holds just one read.
            const std::uint32_t date = in.U32();
            const float bonus = in.F32();
            const float rights = in.F32();
            const float rightsPrice = in.F32();
            group.records.push_back(
                MakeExRightsRecord(dates == ExRightsDates::Packed ? erg::UnpackDate(date) : static_cast<std::int32_t>(date),
                                   bonus, rights, rightsPrice, in.F32()));
        }
        in.Skip(4);
        groups.push_back(std::move(group));
    }
    return groups;
}
