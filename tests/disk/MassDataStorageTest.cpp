/*
 * Sends mass-data records through the storage functions and reads them back, to fix when a
 * market's file is replaced, kept or started over. InstallMassData sorts a mixed list into
 * markets, StoreMassData writes one market's list, and ReadMassData returns the stored records
 * without the file's header. The market tables must be registered first, because the file follows
 * the table's trade date.
 */
#include <cstddef>
#include <cstring>

#include "comm/PacketLayouts.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MassDataStorage.h"
#include "platform/sys/CFile.h"
#include "tests/disk/ProviderFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace disktest {
namespace mass_data_test {

// A mass-data record of a stock type, its other bytes all tag.
std::string Record(WORD type, char tag) {
    std::string record(sizeof(MassDataRecord), tag);
    std::memcpy(record.data() + offsetof(MassDataRecord, code), &type, sizeof type);  // a file record, not a packet
    return record;
}

std::string Stored(WORD marketType) {
    std::vector<BYTE> records;
    ReadMassData(records, marketType);
    return std::string(records.begin(), records.end());
}

class MassDataFileTest : public DiskTest {
protected:
    void SetUp() override {
        DiskTest::SetUp();
        InitLocalDataPaths();
        AddMarket(0x1100, {});
        AddMarket(0x1200, {});
    }
    static void Install(const std::string& records) {
        // The length goes in as a count of 24-byte records, so the string must hold whole records.
        InstallMassData(records.data(), static_cast<int>(records.size() / 24));
    }
};

TEST_F(MassDataFileTest, EachRunOfAMarketReplacesItsFile) {
    Install(Record(0x1101, 'a') + Record(0x1101, 'b') + Record(0x1201, 'c'));
    EXPECT_EQ(Stored(0x1100), Record(0x1101, 'a') + Record(0x1101, 'b'));
    EXPECT_EQ(Stored(0x1200), Record(0x1201, 'c'));

    // Market 0x1100 comes in two runs, split by the record of 0x1200. The second run replaces the
    // first, so 'd' is gone and only 'f' and 'g' remain.
    Install(Record(0x1101, 'd') + Record(0x1201, 'e') + Record(0x1101, 'f') + Record(0x1101, 'g'));
    EXPECT_EQ(Stored(0x1100), Record(0x1101, 'f') + Record(0x1101, 'g'));
    EXPECT_EQ(Stored(0x1200), Record(0x1201, 'e'));
}

// A list that cannot be written whole (a full disk) leaves the one before.
TEST_F(MassDataFileTest, AListThatCannotBeWrittenLeavesTheOneBefore) {
    Install(Record(0x1101, 'a'));
    const std::string before = ReadProgramFile(MakeOtherDataFileName(0x1100, kPacketMassData));
    const std::string longer = Record(0x1101, 'b') + Record(0x1101, 'c');
    {
        // The limit is the size of the one-record file, so a list of two records cannot fit.
        const testsupport::FileSizeLimit full(before.size());
        EXPECT_FALSE(StoreMassData(0x1100, longer.data(), 2));
    }
    EXPECT_EQ(ReadProgramFile(MakeOtherDataFileName(0x1100, kPacketMassData)), before);
}

TEST_F(MassDataFileTest, ANewTradingDayStartsTheFileOver) {
    Install(Record(0x1101, 'a'));
    GetMarketTable(0x1100)->marketImage.header.tradeDate = 20240318;
    // This read meets the new date and restarts the file, so it has to come before the raw bytes
    // are checked.
    EXPECT_EQ(Stored(0x1100), "");
    const std::string file = ReadProgramFile(MakeOtherDataFileName(0x1100, kPacketMassData));
    EXPECT_EQ(file, Bytes(std::int32_t{20031005}) + Bytes(std::int32_t{20240318}) + Bytes(std::int32_t{2003}) +
                        Bytes(std::int32_t{0}));
    // Without a market table there is no file.
    CFile unused;
    EXPECT_FALSE(OpenMassFile(unused, 0x1300));
}

}  // namespace mass_data_test
}  // namespace disktest
