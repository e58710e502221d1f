/*
 * Exercises HisDataBaseFile, which keeps days of fixed-size records in one file: a 24-byte header,
 * an index of day entries, then one slot of records per day. Most tests share the fixture's file
 * object and kPath, write records that carry running numbers, and check both what ReadDay returns
 * and the raw bytes on disk. The numbers show which write, and which part of a day, came back.
 * Later groups kill a writer, cap the file size, and compare batch writes and Create with writing
 * day by day. Open has to come before Load, which fails on an object that was never opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "disk/files/HisDataBaseFile.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/Clock.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

namespace hisdb_test {

const CString kPath = "C:\\JolenStar\\600000.tik";
constexpr int kTickSize = 24;
// Offset of the first tick slot: the 24-byte header and 250 index entries of 16 bytes give 4024.
// Expected offsets and file sizes below are counted from here.
constexpr std::int64_t kTickRecordArea = 24 + 250 * 16;

// count 24-byte records numbered from first.
std::vector<BYTE> Ticks(int count, int first = 0) {
    // Only the first four bytes of a record get a number; the other twenty keep the 0xAB fill.
    // Ticks(3, 500) therefore gives 72 bytes whose records are numbered 500, 501 and 502.
    std::vector<BYTE> records(static_cast<std::size_t>(count) * kTickSize, 0xAB);
    for (int i = 0; i < count; ++i) {
        const std::int32_t number = first + i;
        std::memcpy(records.data() + static_cast<std::size_t>(i) * kTickSize, &number, sizeof number);
    }
    return records;
}

// Recovers the numbers that Ticks put in, stepping by the record size, so trend files can pass
// their own. A partial record at the end is left out, and empty input gives an empty list.
std::vector<int> Numbers(const std::vector<BYTE>& records, int size = kTickSize) {
    std::vector<int> numbers;
    for (std::size_t at = 0; at + size <= records.size(); at += size) {
        std::int32_t number = 0;
        std::memcpy(&number, records.data() + at, sizeof number);
        numbers.push_back(number);
    }
    return numbers;
}

// Both ends are included, so Sequence(90, 99) has ten numbers. When last is below first the result
// is empty.
std::vector<int> Sequence(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Takes the leading bytes of an entry as ReadDay returns it. A trend entry is 140 bytes long but
// begins with the same 16-byte head, so this serves both kinds. The input must hold at least that
// many bytes.
HisDayEntry EntryOf(const std::vector<BYTE>& bytes) {
    HisDayEntry entry{};
    std::memcpy(&entry, bytes.data(), sizeof entry);
    return entry;
}

// The index entry i as stored in the file.
HisDayEntry StoredEntry(int i, int entrySize = 16) {
    // Reads the file from disk rather than asking the object, so a test sees what was really
    // stored. Entry i starts at 24 + i * entrySize: for trend entries of 140 bytes, entry 2 starts
    // at 304. The index is not checked here, so the caller must name an entry the file has.
    const std::string bytes = disktest::ReadProgramFile(kPath);
    HisDayEntry entry{};
    std::memcpy(&entry, bytes.data() + 24 + i * entrySize, sizeof entry);
    return entry;
}

// Builds a 24-byte header by hand, so that tests can start from files the class would not write
// itself. The field order fixes the offsets: the day count sits at byte 12, after three 32-bit
// fields, and the two 16-bit sizes share bytes 16 to 19.
std::string Header(std::int32_t magic, std::int32_t count, std::int16_t recordSize, std::int16_t entrySize,
                   std::int32_t capacity) {
    plat::ByteWriter out;
    out.I32(magic);
    out.I32(1234);
    out.I32(2003);
    out.I32(count);
    out.I16(recordSize);
    out.I16(entrySize);
    out.I32(capacity);
    return out.Take();
}

class HisDataBaseFileTest : public disktest::DiskTest {
protected:
    // Opens and loads the tick file.
    void OpenTicks() {
        ASSERT_TRUE(file.Open(kPath, kHisKindTicks));
        ASSERT_TRUE(file.Load());
    }
    // Returns nothing because ASSERT_TRUE leaves a function with a plain return when it fails. The
    // null third argument means that no entry template is given, as tick days have none.
    void Write(int date, int count, int first = 0) {
        const std::vector<BYTE> records = Ticks(count, first);
        ASSERT_TRUE(file.WriteDay(records.data(), count, nullptr, date));
    }
    // With skip at -1 the whole day is read; otherwise skip counts records back from the newest
    // and count says how many to take before that point. A date of zero or less picks a day
    // relative to today. A refused read and a read without records both come back as an empty
    // list.
    std::vector<int> Read(int date, int skip = -1, int count = 0, int today = 20120518) {
        std::vector<BYTE> records;
        if (!file.ReadDay(&records, nullptr, date, skip, count, today)) return {};
        return Numbers(records);
    }

    HisDataBaseFile file;
};

}  // namespace hisdb_test

using hisdb_test::HisDataBaseFileTest;
using hisdb_test::kPath;
using hisdb_test::Sequence;

TEST_F(HisDataBaseFileTest, AMissingFileStartsWithAFreshHeader) {
    OpenTicks();
    const std::string bytes = disktest::ReadProgramFile(kPath);
    // Only the header exists at this point. The 4000 bytes of index come with the first stored
    // day, so an opened but unused file stays at 24 bytes.
    ASSERT_EQ(bytes.size(), 24U);
    plat::ByteReader in(bytes);
    EXPECT_EQ(in.I32(), 20031003);
    EXPECT_EQ(in.I32(), static_cast<std::int32_t>(plat::Clock::UnixTime()));
    EXPECT_EQ(in.I32(), 2003);
    EXPECT_EQ(in.I32(), 0);
    EXPECT_EQ(in.I16(), 24);
    EXPECT_EQ(in.I16(), 16);
    EXPECT_EQ(in.I32(), 250);
    EXPECT_TRUE(Read(0).empty());
}

TEST_F(HisDataBaseFileTest, FilesOfAnotherKindOrWithDamagedHeadersStartOver) {
    // The cases are a header of another kind, a count one above the capacity of 250, a negative
    // count, a header that counts a day but has no index behind it, and ten bytes that are too
    // short for a header. Each must end as an empty tick file.
    const std::string damaged[] = {
        hisdb_test::Header(kHisKindBso, 1, 96, 16, 250) + std::string(5000, 'x'),
        hisdb_test::Header(kHisKindTicks, 251, 24, 16, 250) + std::string(5000, 'x'),
        hisdb_test::Header(kHisKindTicks, -1, 24, 16, 250) + std::string(5000, 'x'),
        hisdb_test::Header(kHisKindTicks, 1, 24, 16, 12),
        std::string(10, '\x01'),
    };
    for (const std::string& content : damaged) {
        ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), content));
        OpenTicks();
        EXPECT_EQ(disktest::ReadProgramFile(kPath).size(), 24U);
        EXPECT_EQ(file.Header().count, 0);
        EXPECT_EQ(file.Header().magic, kHisKindTicks);
        // Closed within the loop because the next round replaces the file on disk and opens it
        // again with the same object.
        file.Close();
    }
}

TEST_F(HisDataBaseFileTest, StoresDaysInSlotsAfterTheIndex) {
    OpenTicks();
    Write(20120517, 100);
    Write(20120516, 3, 500);
    const std::string bytes = disktest::ReadProgramFile(kPath);
    // The days hold 100 and 3 records, so the file is 4024 + 103 * 24 = 6496 bytes long. Slots
    // follow each other without gaps, in the order of writing, while the index is ordered by date.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(hisdb_test::kTickRecordArea + 103 * 24));
    // Sorted by date: the older day first, though its slot comes second.
    const HisDayEntry first = hisdb_test::StoredEntry(0);
    const HisDayEntry second = hisdb_test::StoredEntry(1);
    EXPECT_EQ(first.date, 20120516);
    EXPECT_EQ(first.offset, hisdb_test::kTickRecordArea + 100 * 24);
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.capacity, 3);
    EXPECT_EQ(second.date, 20120517);
    EXPECT_EQ(second.offset, hisdb_test::kTickRecordArea);
    plat::ByteReader header(bytes);
    header.Skip(12);
    EXPECT_EQ(header.I32(), 2);

    EXPECT_EQ(Read(20120517, 0, 10), Sequence(90, 99));
    // Skipping 5 of the 100 records puts the end at 95, and the ten before it are 85 to 94. With
    // 95 skipped the start would be -5; it is moved up to 0 and the count stays ten, which gives 0
    // to 9 and not just the five records left.
    EXPECT_EQ(Read(20120517, 5, 10), Sequence(85, 94));
    EXPECT_EQ(Read(20120517, 95, 10), Sequence(0, 9));  // never before the slot
    EXPECT_EQ(Read(20120517, 0, 500), Sequence(0, 99));
    EXPECT_EQ(Read(20120517), Sequence(0, 99));
    EXPECT_TRUE(Read(20120517, 0, 0).empty());
    EXPECT_TRUE(Read(20120515).empty());

    std::vector<BYTE> entry;
    // The result tells whether records were read, not whether the day exists. With no record
    // buffer the call returns FALSE even though it has found the day and filled in the entry.
    EXPECT_FALSE(file.ReadDay(nullptr, &entry, 20120516, -1, 0, 0));
    EXPECT_EQ(hisdb_test::EntryOf(entry).count, 3);
    EXPECT_FALSE(file.ReadDay(nullptr, nullptr, 20120516, -1, 0, 0));
}

TEST_F(HisDataBaseFileTest, StaleEntriesOfAFileCountingNoDayNeverComeBack) {
    const std::string stale(250 * 16, 'x');
    // The header is valid and counts no day, so the file is not started over as a damaged one
    // would be. Its 4000 index bytes of x are the leftovers that the first write has to clear.
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), hisdb_test::Header(kHisKindTicks, 0, 24, 16, 250) + stale));
    OpenTicks();
    Write(20120517, 2);
    const std::string bytes = disktest::ReadProgramFile(kPath);
    EXPECT_EQ(bytes.find('x'), std::string::npos);
    // Loading again shows that the cleared index also holds up when it is read back from disk, and
    // that a second day can be added to it.
    file.Close();
    OpenTicks();
    Write(20120518, 1, 7);
    EXPECT_EQ(Read(20120517), Sequence(0, 1));
    EXPECT_EQ(Read(20120518), std::vector<int>{7});
}

TEST_F(HisDataBaseFileTest, DaysBeforeToday) {
    OpenTicks();
    Write(20120516, 1, 16);
    Write(20120517, 1, 17);
    Write(20120518, 1, 18);
    // Zero gives the newest stored day. Negative numbers count back among the days before today:
    // with today at 20120518, -1 is 20120517, -2 is 20120516, and -3 finds nothing.
    EXPECT_EQ(Read(0), std::vector<int>{18});
    EXPECT_EQ(Read(-1), std::vector<int>{17});
    EXPECT_EQ(Read(-2), std::vector<int>{16});
    EXPECT_TRUE(Read(-3).empty());
    // Without today's day stored, -1 is the newest day.
    EXPECT_EQ(Read(-1, -1, 0, 20120519), std::vector<int>{18});
    EXPECT_EQ(Read(-3, -1, 0, 20120519), std::vector<int>{16});
    EXPECT_TRUE(Read(-4, -1, 0, 20120519).empty());
}

TEST_F(HisDataBaseFileTest, GrowingADayMovesItsSlotToTheEnd) {
    OpenTicks();
    Write(20120514, 10, 100);
    Write(20120515, 20, 200);
    Write(20120516, 5, 300);
    // Fewer records keep the slot and its capacity.
    Write(20120515, 4, 400);
    EXPECT_EQ(hisdb_test::StoredEntry(1).capacity, 20);
    // Slot 1 begins behind the ten records of the first day, 10 * 24 = 240 bytes into the record
    // area. Its capacity stays at 20 although only four records are now in use.
    EXPECT_EQ(hisdb_test::StoredEntry(1).offset, hisdb_test::kTickRecordArea + 240);
    EXPECT_EQ(Read(20120515), Sequence(400, 403));

    // More than the slot holds: the slots behind move down over it.
    Write(20120514, 11, 500);
    // The slots held 10, 20 and 5 records. Once the first is taken out, the other two start at
    // records 0 and 20, and the grown day follows at record 25 with 11 records, which makes 36 in
    // all. The moved days must have their offsets corrected in the index, or they would read their
    // neighbours' records.
    EXPECT_EQ(hisdb_test::StoredEntry(0).offset, hisdb_test::kTickRecordArea + 25 * 24);
    EXPECT_EQ(hisdb_test::StoredEntry(1).offset, hisdb_test::kTickRecordArea);
    EXPECT_EQ(hisdb_test::StoredEntry(2).offset, hisdb_test::kTickRecordArea + 20 * 24);
    EXPECT_EQ(disktest::ReadProgramFile(kPath).size(), static_cast<std::size_t>(hisdb_test::kTickRecordArea + 36 * 24));
    EXPECT_EQ(Read(20120514), Sequence(500, 510));
    EXPECT_EQ(Read(20120515), Sequence(400, 403));
    EXPECT_EQ(Read(20120516), Sequence(300, 304));
}

TEST_F(HisDataBaseFileTest, AFullIndexReusesTheOldestDay) {
    OpenTicks();
    // The oldest day gets ten records so that a wrongly inherited capacity would show. The five
    // records written to 20002501 at the end would then fit in place and run over the single
    // record behind them.
    Write(20000001, 10, 0);
    // Together with the day above these are 251 dates for 250 entries, so the last of them,
    // 20002501, pushes out 20000001. The index stays sorted, with 20000011 now first.
    for (int day = 1; day < 251; ++day) Write(20000001 + day * 10, 1, day);
    EXPECT_EQ(file.Header().count, 250);
    EXPECT_EQ(hisdb_test::StoredEntry(249).date, 20002501);
    EXPECT_EQ(hisdb_test::StoredEntry(0).date, 20000011);
    EXPECT_TRUE(Read(20000001).empty());
    EXPECT_EQ(Read(20002501), std::vector<int>{250});
    EXPECT_EQ(Read(20000011), std::vector<int>{1});

    // The reused entry has a fresh slot at the end, not the old day's
    // capacity: growing it must not overwrite the day stored after it.
    Write(20002511, 1, 900);
    Write(20002501, 5, 910);
    EXPECT_EQ(Read(20002511), std::vector<int>{900});
    EXPECT_EQ(Read(20002501), Sequence(910, 914));
}

TEST_F(HisDataBaseFileTest, EntriesPointingOutsideTheFileReadNothing) {
    OpenTicks();
    Write(20120517, 10);
    file.Close();
    std::string bytes = disktest::ReadProgramFile(kPath);
    // Cuts off the last of the ten records while the index entry still counts ten. A read of the
    // whole day then reaches past the end of the file and gives nothing, but skipping one record
    // leaves 0 to 8, which lie entirely inside it.
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), bytes.substr(0, bytes.size() - 24)));
    OpenTicks();
    EXPECT_TRUE(Read(20120517).empty());
    EXPECT_EQ(Read(20120517, 1, 9), Sequence(0, 8));

    const std::int32_t before = 100;
    // The offset is the third 32-bit field of an entry, hence 8 bytes into the first one. A value
    // of 100 points into the index instead of the record area, so reading from there must give
    // nothing. The bytes patched here are the full copy taken before the cut.
    std::memcpy(bytes.data() + 24 + 8, &before, sizeof before);
    file.Close();
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), bytes));
    OpenTicks();
    EXPECT_TRUE(Read(20120517).empty());

    // Writing such a day again gives it a new slot at the end instead of
    // writing where the damaged entry points.
    const std::int32_t farAway = 1000000000;
    std::memcpy(bytes.data() + 24 + 8, &farAway, sizeof farAway);
    file.Close();
    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), bytes));
    OpenTicks();
    // Two records would fit the old capacity of ten, so capacity alone must not decide that a slot
    // can be reused. The new slot begins at the former file size of 4024 + 240 = 4264 bytes.
    Write(20120517, 2, 50);
    EXPECT_EQ(Read(20120517), Sequence(50, 51));
    EXPECT_EQ(hisdb_test::StoredEntry(0).offset, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(disktest::ReadProgramFile(kPath).size(), bytes.size() + 2 * 24);
}

TEST_F(HisDataBaseFileTest, TrendEntriesTakeTheTemplateButKeepTheirSlot) {
    ASSERT_TRUE(file.Open(kPath, kHisKindTrend));
    ASSERT_TRUE(file.Load());
    std::vector<BYTE> entryTemplate(140, 0x5A);
    const std::vector<BYTE> points(20 * 3, 1);
    ASSERT_TRUE(file.WriteDay(points.data(), 3, entryTemplate.data(), 20120517));
    std::vector<BYTE> entry;
    std::vector<BYTE> records;
    ASSERT_TRUE(file.ReadDay(&records, &entry, 20120517, -1, 0, 20120517));
    EXPECT_EQ(records, points);
    ASSERT_EQ(entry.size(), 140U);
    const HisDayEntry head = hisdb_test::EntryOf(entry);
    // Trend entries are 140 bytes long, so their record area starts at 24 + 250 * 140 = 35024. The
    // date, offset, count and capacity are set by the write and replace the template's bytes; the
    // first byte and the 124 bytes after the head come through unchanged.
    EXPECT_EQ(head.offset, 24 + 250 * 140);
    EXPECT_EQ(head.count, 3);
    EXPECT_EQ(head.capacity, 3);
    EXPECT_EQ(entry[0], 0x5A);
    EXPECT_EQ(std::vector<BYTE>(entry.begin() + 16, entry.end()), std::vector<BYTE>(124, 0x5A));
}

TEST(TrendEntryTest, AValidTrendDayNamesItsDateAndSomePoints) {
    HisTrendEntry entry{};
    // The head names its date, offset, count and capacity: three records in a slot for four. Each
    // invalid copy below changes a single field, so a failure points to one condition: differing
    // dates, no minutes, or a slot smaller than its count.
    entry.day = {{}, 20120517, 35024, 3, 4};
    entry.block.date = 20120517;
    entry.block.minuteCount = 3;
    EXPECT_TRUE(IsTrendEntryValid(entry));
    HisTrendEntry otherDate = entry;
    otherDate.day.date = 20120518;
    HisTrendEntry noPoints = entry;
    noPoints.block.minuteCount = 0;
    HisTrendEntry smallSlot = entry;
    smallSlot.day.capacity = 2;
    for (const HisTrendEntry& invalid : {otherDate, noPoints, smallSlot}) EXPECT_FALSE(IsTrendEntryValid(invalid));
}

TEST_F(HisDataBaseFileTest, RefusalsAndUnknownKinds) {
    std::vector<BYTE> records = hisdb_test::Ticks(2);
    EXPECT_FALSE(file.WriteDay(records.data(), 2, nullptr, 20120517));
    EXPECT_FALSE(file.Load());
    OpenTicks();
    EXPECT_FALSE(file.WriteDay(records.data(), 0, nullptr, 20120517));
    EXPECT_FALSE(file.WriteDay(nullptr, 2, nullptr, 20120517));
    // 0x10000 is one more than 16 bits can hold, and the count and capacity of an entry have two
    // bytes each. The write is refused rather than stored with a count cut down to zero.
    EXPECT_FALSE(file.WriteDay(records.data(), 0x10000, nullptr, 20120517));
    file.Close();

    ASSERT_TRUE(plat::ReplaceFileContents(kPath.str(), std::string(100, 'x')));
    // Opening with an unknown kind succeeds but leaves a line in the run log. After Load the file
    // is down to a bare header, and writing a day is still refused.
    ASSERT_TRUE(file.Open(kPath, 20031005));
    EXPECT_NE(disktest::ReadRunLog().find("模块：KxDiskLib  文件：.\\HisDataBaseFile 行："), std::string::npos);
    EXPECT_NE(disktest::ReadRunLog().find("描述：Close file fialed!"), std::string::npos);
    file.Load();
    EXPECT_EQ(disktest::ReadProgramFile(kPath).size(), 24U);
    EXPECT_FALSE(file.WriteDay(records.data(), 2, nullptr, 20120517));
    EXPECT_FALSE(HisDataBaseFile().Open("C:\\JolenStar\\missing\\x.tik", kHisKindTicks));
}

namespace hisdb_test {

constexpr int kKillDates[] = {20120514, 20120515, 20120516, 20120517, 20120518};

// The write of version v: one of five days, with a record count that goes
// up and down so that days grow in the middle of the file, records
// numbered from v * 1000 and, in trend files, a template of byte v.
struct DayWrite {
    int date;
    int count;
    int first;
    BYTE tag;

    static DayWrite Of(int version) {
        // The counts run from 1 to 60: version 1 has 38 records, version 2 has 15 and version 6
        // has 43. Versions 1 and 6 share a date, so the latter makes that day grow. As no count
        // reaches 1000, the record numbers of two versions never overlap.
        const int count = 1 + (version * 37) % 60;
        return {kKillDates[version % 5], count, version * 1000, static_cast<BYTE>(version)};
    }
};

// The days of a file after the writes 1 .. version.
std::map<int, DayWrite> DaysAfter(int version) {
    std::map<int, DayWrite> days;
    // A later version replaces an earlier one of the same date, as it does in the file. After
    // version 6 there are five days, and 20120515 holds the records of version 6 instead of
    // version 1.
    for (int v = 1; v <= version; ++v) days[DayWrite::Of(v).date] = DayWrite::Of(v);
    return days;
}

// Opens the file anew for each version, so every write starts from what is on disk and not from
// anything an earlier one kept in memory. The record and entry sizes come from the loaded header,
// which lets one function serve both kinds.
bool WriteVersion(std::int32_t kind, int version) {
    HisDataBaseFile file;
    if (!file.Open(kPath, kind) || !file.Load()) return false;
    const DayWrite day = DayWrite::Of(version);
    const int recordSize = file.Header().recordSize;
    std::vector<BYTE> records(static_cast<std::size_t>(day.count * recordSize), day.tag);
    for (int i = 0; i < day.count; ++i) {
        const std::int32_t number = day.first + i;
        std::memcpy(records.data() + static_cast<std::size_t>(i * recordSize), &number, sizeof number);
    }
    const std::vector<BYTE> entryTemplate(static_cast<std::size_t>(file.Header().entrySize), day.tag);
    // As a batch of one: a new day of the file is appended, the first one
    // into a new file without a journal.
    return file.WriteDays({{records.data(), day.count, kind == kHisKindTrend ? entryTemplate.data() : nullptr,
                            day.date}}) != FALSE;
}

// Whether the loaded file holds exactly the days, records and templates.
bool Holds(HisDataBaseFile& file, std::int32_t kind, const std::map<int, DayWrite>& days) {
    // The count is compared first because the loop looks up expected dates only; an extra day in
    // the file would otherwise go unnoticed.
    if (file.Header().count != static_cast<int>(days.size())) return false;
    for (const auto& [date, day] : days) {
        std::vector<BYTE> records;
        std::vector<BYTE> entry;
        if (!file.ReadDay(&records, &entry, date, -1, 0, date)) return false;
        const int size = file.Header().recordSize;
        if (Numbers(records, size) != Sequence(day.first, day.first + day.count - 1)) return false;
        // The first 16 bytes are left out because the write sets the date and slot fields there.
        // The other 124 must all carry the tag of the version that wrote the day.
        if (kind == kHisKindTrend && std::vector<BYTE>(entry.begin() + 16, entry.end()) != std::vector<BYTE>(124, day.tag)) {
            return false;
        }
    }
    return true;
}

std::optional<int> HeldVersion(std::int32_t kind, int reported) {
    HisDataBaseFile file;
    if (!file.Open(kPath, kind) || !file.Load()) return std::nullopt;
    // A writer can be killed after its write is complete but before it has reported it, so the
    // file may be one version ahead. Any other content, such as a mix of two versions, matches
    // neither and gives no version.
    for (int version : {reported, reported + 1}) {
        if (Holds(file, kind, DaysAfter(version))) return version;
    }
    return std::nullopt;
}

}  // namespace hisdb_test

TEST_F(HisDataBaseFileTest, AKilledWriterLeavesTheDaysBeforeOrAfterItsWrite) {
    for (const std::int32_t kind : {kHisKindTicks, kHisKindTrend}) {
        SCOPED_TRACE(kind);
        plat::DeleteTree(kPath.str());
        testsupport::KillLoop kills(20120517);
        const testsupport::KillFigures figures = kills.Run(
            testsupport::KillCount(20), [kind](int version) { return hisdb_test::WriteVersion(kind, version); },
            [kind](int reported) { return hisdb_test::HeldVersion(kind, reported); },
            [] { plat::DeleteTree(kPath.str()); });
        EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
        // Nothing is left behind the last day.
        HisDataBaseFile reader;
        ASSERT_TRUE(reader.Open(kPath, kind) && reader.Load());
        std::int64_t end = 0;
        for (int i = 0; i < reader.Header().count; ++i) {
            const HisDayEntry day = hisdb_test::StoredEntry(i, reader.Header().entrySize);
            // Measured by capacity and not by count, since a day that shrank keeps its whole slot.
            // The furthest slot end must equal the file size; anything longer would be remains of
            // an interrupted write.
            end = std::max<std::int64_t>(end, day.offset + std::int64_t{day.capacity} * reader.Header().recordSize);
        }
        EXPECT_EQ(static_cast<std::int64_t>(disktest::ReadProgramFile(kPath).size()), end);
    }
}

TEST_F(HisDataBaseFileTest, AWriteOnAFullDiskFailsAndChangesNothing) {
    OpenTicks();
    Write(20120514, 10, 100);
    Write(20120515, 20, 200);
    Write(20120516, 5, 300);
    const std::string before = disktest::ReadProgramFile(kPath);
    {
        // The cap is the present size, 4024 + 35 * 24 = 4864 bytes, so the file cannot grow by a
        // single byte. It is lifted at the end of the block, before the later writes that have to
        // succeed.
        const testsupport::FileSizeLimit full(before.size());
        // A day that grows in the middle, a new day, and a day rewritten in place.
        const std::vector<BYTE> grown = hisdb_test::Ticks(30, 500);
        EXPECT_FALSE(file.WriteDay(grown.data(), 30, nullptr, 20120514));
        const std::vector<BYTE> added = hisdb_test::Ticks(3, 600);
        EXPECT_FALSE(file.WriteDay(added.data(), 3, nullptr, 20120517));
        const std::vector<BYTE> same = hisdb_test::Ticks(20, 700);
        // Twenty records fit the slot this day already has, yet the write must still fail and
        // leave the old ones in place.
        EXPECT_FALSE(file.WriteDay(same.data(), 20, nullptr, 20120515));
    }
    EXPECT_TRUE(disktest::ReadProgramFile(kPath) == before);
    EXPECT_EQ(Read(20120514), Sequence(100, 109));
    EXPECT_EQ(Read(20120515), Sequence(200, 219));
    EXPECT_EQ(Read(20120516), Sequence(300, 304));
    EXPECT_TRUE(Read(20120517).empty());
    EXPECT_NE(disktest::ReadRunLog().find("模块：KxDiskLib  文件：.\\HisDataBaseFile"), std::string::npos);

    // With room again the same object writes on from what the file holds.
    Write(20120514, 30, 500);
    EXPECT_EQ(Read(20120514), Sequence(500, 529));
    EXPECT_EQ(Read(20120515), Sequence(200, 219));
    EXPECT_EQ(Read(20120516), Sequence(300, 304));
    EXPECT_EQ(file.Header().count, 3);
}

namespace hisdb_test {

// The file's bytes after writing days as a batch or one at a time,
// over a file that first holds `stored` days.
std::string WrittenBytes(const CString& path, const std::vector<std::pair<int, int>>& stored,
                         const std::vector<std::pair<int, int>>& days, bool batch) {
    HisDataBaseFile file;
    if (!file.Open(path, kHisKindTicks) || !file.Load()) return {};
    std::vector<std::vector<BYTE>> records;
    for (const auto& [date, count] : stored) {
        // Stored days are numbered from the day of the month times 1000, and the days written
        // afterwards from 500 above that. For 20120515 these are 15000 and 15500, so the bytes
        // show whether a stored day was really replaced.
        records.push_back(Ticks(count, date % 100 * 1000));
        file.WriteDay(records.back().data(), count, nullptr, date);
    }
    std::vector<HisDayRecords> batched;
    for (const auto& [date, count] : days) {
        records.push_back(Ticks(count, date % 100 * 1000 + 500));
        batched.push_back({nullptr, count, nullptr, date});
    }
    // The pointers are filled in once every buffer has been added, so none is taken while the
    // outer vector can still grow. The batch days come after the stored ones, hence the shift by
    // stored.size().
    for (std::size_t i = 0; i < days.size(); ++i) batched[i].records = records[stored.size() + i].data();
    if (batch) {
        if (!file.WriteDays(batched)) return "refused";
    } else {
        for (const HisDayRecords& day : batched) file.WriteDay(day.records, day.recordCount, nullptr, day.date);
    }
    file.Close();
    return disktest::ReadProgramFile(path);
}

// The file Create makes of the days (numbered as WrittenBytes numbers
// them), or "refused".
std::string CreatedBytes(const CString& path, const std::vector<std::pair<int, int>>& days) {
    std::vector<std::vector<BYTE>> records;
    std::vector<HisDayRecords> batched;
    for (const auto& [date, count] : days) records.push_back(Ticks(count, date % 100 * 1000 + 500));
    for (std::size_t i = 0; i < days.size(); ++i) {
        batched.push_back({records[i].data(), days[i].second, nullptr, days[i].first});
    }
    HisDataBaseFile file;
    if (!file.Create(path, kHisKindTicks, batched)) return "refused";
    return disktest::ReadProgramFile(path);
}

}  // namespace hisdb_test

TEST_F(HisDataBaseFileTest, DaysWrittenAtOnceLeaveTheFileAsDaysWrittenInTurn) {
    using Days = std::vector<std::pair<int, int>>;
    // The case of a stored day among new ones makes it grow from 4 to 9 records. Written in turn,
    // 20120516 is appended behind it and then moves down to the start of the record area, and
    // 20120515 ends up after it. The batch must arrive at the same layout.
    const struct {
        const char* name;
        Days stored;
        Days days;
    } cases[] = {
        {"new days into a new file", {}, {{20120517, 100}, {20120515, 3}, {20120516, 7}}},
        {"one new day into a new file", {}, {{20120517, 5}}},
        {"new days after stored ones", {{20120514, 4}, {20120518, 2}}, {{20120516, 9}, {20120515, 1}}},
        {"a stored day among them", {{20120515, 4}}, {{20120516, 2}, {20120515, 9}}},
        {"a date twice", {}, {{20120516, 2}, {20120516, 5}}},
    };
    const CString inTurn = "C:\\JolenStar\\600001.tik";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DeleteTree(kPath.str());
        plat::DeleteTree(inTurn.str());
        const std::string batch = hisdb_test::WrittenBytes(kPath, c.stored, c.days, true);
        // Rules out both failure results of WrittenBytes, the empty string and "refused", as well
        // as a file with only a header. Two runs that failed alike would otherwise compare as
        // equal.
        ASSERT_GT(batch.size(), 24U);
        EXPECT_TRUE(batch == hisdb_test::WrittenBytes(inTurn, c.stored, c.days, false));
    }
}

TEST_F(HisDataBaseFileTest, NewDaysWrittenAtOnceOnAFullDiskChangeNothing) {
    // After a stored day the batch goes through the journal; into a new
    // file it goes without one.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "after a stored day" : "into a new file");
        plat::DeleteTree(kPath.str());
        OpenTicks();
        if (stored) Write(20120514, 10, 100);
        const std::string before = disktest::ReadProgramFile(kPath);
        const std::vector<BYTE> first = hisdb_test::Ticks(30, 500);
        const std::vector<BYTE> second = hisdb_test::Ticks(3, 600);
        const std::vector<HisDayRecords> days = {{first.data(), 30, nullptr, 20120515}, {second.data(), 3, nullptr, 20120516}};
        {
            // The cap of 4024 + 480 = 4504 bytes leaves room for the index but not for the 30
            // records of the first day, which need 720. Both rounds therefore fail while storing
            // records, and the new file has to go back to its 24 bytes.
            const testsupport::FileSizeLimit full(hisdb_test::kTickRecordArea + 20 * 24);
            EXPECT_FALSE(file.WriteDays(days));
        }
        EXPECT_TRUE(disktest::ReadProgramFile(kPath) == before);
        EXPECT_EQ(file.Header().count, stored ? 1 : 0);
        // The same object and batch are used again once there is room, so the failed attempt must
        // have left the object's own header and index as they were too.
        EXPECT_TRUE(file.WriteDays(days));
        EXPECT_EQ(Read(20120514), stored ? Sequence(100, 109) : std::vector<int>{});
        EXPECT_EQ(Read(20120515), Sequence(500, 529));
        EXPECT_EQ(Read(20120516), Sequence(600, 602));
        file.Close();
    }
}

TEST_F(HisDataBaseFileTest, ACreatedFileIsWhatNewDaysWrittenAtOnceLeaveAndNoFileIsTouched) {
    using Days = std::vector<std::pair<int, int>>;
    // Create is stricter than WriteDays: a date given twice is accepted in a batch, where the
    // later one counts, but refused here. Refused cases must not leave a file behind.
    const struct {
        const char* name;
        Days days;
        bool created;
    } cases[] = {
        {"new days", {{20120517, 100}, {20120515, 3}, {20120516, 7}}, true},
        {"one day", {{20120517, 5}}, true},
        {"a date twice", {{20120516, 2}, {20120516, 5}}, false},
        {"a day without records", {{20120516, 2}, {20120517, 0}}, false},
        {"no day", {}, false},
    };
    const CString atOnce = "C:\\JolenStar\\600001.tik";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::DeleteTree(kPath.str());
        plat::DeleteTree(atOnce.str());
        const std::string created = hisdb_test::CreatedBytes(kPath, c.days);
        if (c.created) {
            EXPECT_TRUE(created == hisdb_test::WrittenBytes(atOnce, {}, c.days, true));
        } else {
            EXPECT_EQ(created, "refused");
            EXPECT_FALSE(plat::PathExists(kPath.str()));
        }
    }
    OpenTicks();
    Write(20120514, 10, 100);
    file.Close();
    const std::string before = disktest::ReadProgramFile(kPath);
    // The name differs from kPath only in the case of its extension. It still means the existing
    // file, so Create refuses and its bytes stay the same.
    EXPECT_EQ(hisdb_test::CreatedBytes("C:\\JolenStar\\600000.TIK", {{20120515, 3}}), "refused");
    EXPECT_TRUE(disktest::ReadProgramFile(kPath) == before);
}
