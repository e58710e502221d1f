/*
 * Writes small ex-rights files, loads them and checks the records and the files left behind. The
 * path given to LoadExRightsData decides what it does: an empty path reads the default file,
 * another file is read and copied over the default, and the default path itself writes the table
 * out. The table is shared by the whole process, so the fixture drops it before and after a test.
 * A file is a 12-byte header followed by securities, as AddSecurity lays them out.
 */
#include <gtest/gtest.h>

#include "comm/ExRightsData.h"
#include "comm/ServerDataFiles.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/DateTime.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MakeCode;
using commtest::WriteProgramFile;

// The time is wider than the 32 bits the file has for it; AddSecurity narrows it when writing.
struct StoredRecord {
    std::int64_t time;
    float bonus, rightsRatio, rightsPrice, dividend;
};

class ExRightsDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearExRightsData(TRUE); }
    void TearDown() override {
        ClearExRightsData(TRUE);
        // The profile is a local object of a test, so the pointer to it must not stay set for the
        // next one.
        SetApplicationProfile(nullptr);
    }

    static CString DefaultPath() { return GetSettingsFilePath("default.PWR"); }

    // A security is a 16-byte head (2 + 6 + 8), then 20 bytes for a record, then -1 where the next
    // record's time would stand. Without the end mark, a reader takes the bytes that follow for
    // another record.
    static void AddSecurity(plat::ByteWriter& out, const char* code, const std::vector<StoredRecord>& records,
                            bool endMark = true) {
        out.Zeros(2);
        out.FixedString(code, 6);
        out.Zeros(8);
        for (const StoredRecord& record : records) {
            out.I32(static_cast<std::int32_t>(record.time));
            out.F32(record.bonus);
            out.F32(record.rightsRatio);
            out.F32(record.rightsPrice);
            out.F32(record.dividend);
        }
        if (endMark) out.I32(-1);
    }

    // The pointers lead into the table, which keeps ownership, so they must not be used after the
    // table is cleared.
    static std::vector<ExRightsRecord*> RecordsOf(const char* code) {
        const StockCode stock = MakeCode(0x1101, code);
        std::vector<ExRightsRecord*> records;
        GetExRights(&stock, records);
        return records;
    }
};

TEST_F(ExRightsDataTest, ReadsSecuritiesWithLocalDatesAndStampsTheLatestDay) {
    plat::AppProfile profile(GetSettingsFilePath("JolenStar.ini"));
    SetApplicationProfile(&profile);
    // 07:00 in Shanghai is still the previous day in UTC.
    const std::int64_t morning = DateToTime(20120515) + 7 * 3600;
    plat::ByteWriter file;
    file.Zeros(12);
    AddSecurity(file, "600000", {{morning, 1.0f, 0.3f, 5.0f, 0.2f}, {DateToTime(20130601), 0, 0, 0, 0}});
    AddSecurity(file, "000001", {});
    AddSecurity(file, "600000", {{DateToTime(20200101), 9, 9, 9, 9}});  // the first entry of a code wins
    const CString path = GetSettingsFilePath("temp.txt");
    WriteProgramFile(path, file.Data());

    // Three entries were written, but the repeated code is not counted, while 000001 counts
    // without having a record.
    EXPECT_EQ(LoadExRightsData(path), 2);
    EXPECT_EQ(plat::ReadFileContents(DefaultPath().str()), file.Data());
    // The later security's records count for the stamp although they were dropped.
    EXPECT_EQ(profile.GetProfileInt("LastUpdated", "exright.dat", 0), 20200101u);

    const std::vector<ExRightsRecord*> records = RecordsOf("600000");
    ASSERT_EQ(records.size(), 2u);
    const ExRightsRecord& rights = *records[0];
    EXPECT_EQ(rights.valid, 1);
    EXPECT_EQ(rights.date, 20120515);
    // One old share becomes 1 + 1.0 + 0.3 = 2.3 shares. The cash part is the price paid for the
    // rights less the dividend, 5.0 * 0.3 - 0.2 = 1.3.
    EXPECT_FLOAT_EQ(rights.multiplier, 2.3f);
    EXPECT_FLOAT_EQ(rights.cashAdjust, 5.0f * 0.3f - 0.2f);
    EXPECT_EQ(rights.bonusRatio, 1.0f);
    EXPECT_EQ(rights.rightsPrice, 5.0f);
    EXPECT_EQ(rights.dividend, 0.2f);
    // A record of zeros changes nothing.
    EXPECT_EQ(records[1]->date, 20130601);
    EXPECT_EQ(records[1]->multiplier, 1.0f);
    EXPECT_EQ(records[1]->cashAdjust, 0.0f);
    EXPECT_TRUE(RecordsOf("000001").empty());
}

TEST_F(ExRightsDataTest, ATruncatedRecordEndsTheReadingAndKeepsWhatWasRead) {
    plat::ByteWriter file;
    file.Zeros(12);
    AddSecurity(file, "600000", {{DateToTime(20110101), 0.5f, 0, 0, 0}});
    AddSecurity(file, "600001", {{DateToTime(20110202), 0.5f, 0, 0, 0}}, false);
    // One byte short of a 20-byte record. The bytes are 1 so that the first four are not taken for
    // the end mark -1.
    file.Bytes(std::string(19, '\x01'));  // the next record is cut short
    WriteProgramFile(DefaultPath(), file.Data());

    EXPECT_EQ(LoadExRightsData(CString()), 2);
    EXPECT_EQ(RecordsOf("600001").size(), 1u);

    // A code header whose first word is -1 ends the file.
    plat::ByteWriter ended;
    ended.Zeros(12);
    AddSecurity(ended, "600000", {});
    // This -1 follows the end mark of 600000 and stands where a head would begin, so 600001 behind
    // it is not read and the count stays 1.
    ended.I32(-1);
    AddSecurity(ended, "600001", {});
    WriteProgramFile(DefaultPath(), ended.Data());
    EXPECT_EQ(LoadExRightsData(CString()), 1);
}

TEST_F(ExRightsDataTest, TheDefaultPathWritesDatesBackAsLocalMidnights) {
    plat::ByteWriter file;
    file.Zeros(12);
    // One hour past midnight; the file written below must have lost that hour, since a record
    // keeps the day alone.
    AddSecurity(file, "600000", {{DateToTime(20120515) + 3600, 1, 0, 0, 0.5f}});
    WriteProgramFile(GetSettingsFilePath("in.PWR"), file.Data());
    ASSERT_EQ(LoadExRightsData(GetSettingsFilePath("in.PWR")), 1);
    const StockCode added = MakeCode(0x1201, "000002");
    // The list owns its records. This one is added after the reading, to show that the table is
    // written and not the file that was read.
    GetOrCreateExRights(&added)->push_back(
        std::make_unique<ExRightsRecord>(MakeExRightsRecord(20130701, 0, 0.1f, 4, 0)));

    // The same function writes now, and it returns 0 although two securities go out.
    EXPECT_EQ(LoadExRightsData(DefaultPath()), 0);

    plat::ByteWriter expected;
    expected.Zeros(12);
    AddSecurity(expected, "600000", {{DateToTime(20120515), 1, 0, 0, 0.5f}});
    // The market type 0x1201 of the added code leaves no trace in the file, and neither do the
    // multiplier and cash adjustment worked out from the stored values.
    AddSecurity(expected, "000002", {{DateToTime(20130701), 0, 0.1f, 4, 0}});
    EXPECT_EQ(plat::ReadFileContents(DefaultPath().str()), expected.Data());
}

TEST_F(ExRightsDataTest, ListsNeedATableAndACode) {
    const StockCode code = MakeCode(0x1101, "600000");
    // The null entry shows that the vector is emptied even when there is no table to fill it from.
    std::vector<ExRightsRecord*> records{nullptr};
    EXPECT_EQ(GetExRights(&code, records), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(GetOrCreateExRights(&code), nullptr);

    EXPECT_EQ(LoadExRightsData(DefaultPath()), 0);  // an empty table writes nothing
    EXPECT_FALSE(plat::PathExists(DefaultPath().str()));
    // From here on a table exists, so GetOrCreateExRights can succeed for a code.
    EXPECT_EQ(LoadExRightsData(CString()), 0);  // missing file: an empty table
    EXPECT_EQ(GetOrCreateExRights(nullptr), nullptr);
    ExRightsRecords* list = GetOrCreateExRights(&code);
    ASSERT_NE(list, nullptr);
    list->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20120515, 1, 0, 0, 0)));
    EXPECT_EQ(GetExRights(&code, records), 1);
    EXPECT_EQ(records[0], list->front().get());

    // FALSE empties the table but keeps it, so a list can be created again at once; after TRUE, as
    // in SetUp, that gives null.
    ClearExRightsData(FALSE);
    EXPECT_EQ(GetExRights(&code, records), 0);
    EXPECT_NE(GetOrCreateExRights(&code), nullptr);
}

}  // namespace
