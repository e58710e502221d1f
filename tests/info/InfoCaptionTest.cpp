/*
 * Checks the helpers that turn information data into display text: the date and time caption of an
 * index record, the star bit picked out of a set of flags, and the names looked up in an entry
 * map. Records are filled byte by byte at the layout's offsets, so the captions are tested against
 * the raw record layout and not against its setters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "info/InfoCaptionApi.h"
#include "info/InfoListEntry.h"
#include "comm/InfoUserRecord.h"

namespace infocaptiontest {
namespace {

InfoIndexRecord Dated(LONG date, LONG time, const std::string& title) {
    // No terminator is written after the title, so a short one such as "abc" relies on the new
    // record's remaining bytes being zero.
    InfoIndexRecord record;
    std::memcpy(record.bytes + InfoIndexRecord::kDateOffset, &date, sizeof date);
    std::memcpy(record.bytes + InfoIndexRecord::kTimeOffset, &time, sizeof time);
    std::memcpy(record.bytes + InfoIndexRecord::kTitleOffset, title.data(), title.size());
    return record;
}

TEST(InfoCaptionTest, CaptionIsDateTimeTwoSpacesAndTitle) {
    // A date of 0 drops the date part altogether, but a time of 0 still prints, and as 00:00:01.
    EXPECT_EQ(FormatInfoDateTime(Dated(20040506, 0, "abc")), "2004年05月06日00:00:01  abc");
    EXPECT_EQ(FormatInfoDateTime(Dated(0, 93005, "公告")), "09:30:05  公告");
    // A title filling its 64 bytes is taken whole, without running on.
    InfoIndexRecord full = Dated(20241231, 235959, std::string(64, 't'));
    // A reader that looked for a terminator beyond the field would pick up this byte.
    full.bytes[InfoIndexRecord::kTitleOffset + 64] = 'X';
    EXPECT_EQ(FormatInfoDateTime(full), "2024年12月31日23:59:59  " + CString(std::string(64, 't')));
}

TEST(InfoCaptionTest, StarLevelIsTheHighestStarBit) {
    const struct {
        DWORD flags;
        DWORD bit;
    } cases[] = {
        {0x8000000 | 0x2000000, 0x8000000},
        {0x7FFFFF, 0},
        {0x800000, 0x800000},
        {0xF1000000, 0x1000000},  // kind bits do not count
    };
    for (const auto& c : cases) EXPECT_EQ(HighestStarBit(c.flags), c.bit) << std::hex << c.flags;

    // Flags of 0 ask for the information user's level.
    GetInfoUserRecord().flags = 0x4000000;
    EXPECT_EQ(HighestStarBit(0), 0x4000000u);
    // The user record is shared, so the last check also leaves its flags at 0 for later tests.
    GetInfoUserRecord().flags = 0;
    EXPECT_EQ(HighestStarBit(0), 0u);
}

TEST(InfoCaptionTest, NamesComeFromTheMapOrAreEmpty) {
    InfoEntryMap map;
    map[0x2000000] = InfoListEntry{2, "三星", 0, ""};
    map[-5] = InfoListEntry{0, "部门", 0, ""};
    // Of the two bits the higher, 0x2000000, is the key looked up.
    EXPECT_EQ(GetStarLevelName(0x2000000 | 0x800000, map), "三星");
    EXPECT_EQ(GetStarLevelName(0x4000000, map), "");
    EXPECT_EQ(LookupEntryName(-5, map), "部门");
    EXPECT_EQ(LookupEntryName(6, map), "");
}

}  // namespace
}  // namespace infocaptiontest
