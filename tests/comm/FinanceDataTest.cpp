#include <gtest/gtest.h>

#include "comm/FinanceData.h"
#include "comm/ServerDataFiles.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MakeCode;
using commtest::WriteProgramFile;

class FinanceDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFinanceData(TRUE); }
    void TearDown() override { ClearFinanceData(TRUE); }

    static CString DefaultPath() { return GetSettingsFilePath("curfinance.fin"); }

    // A file record whose values are first, first + 1, ...
    static void AddRecord(plat::ByteWriter& out, const char* code, float first) {
        out.U32(0);
        out.FixedString(code, 6);
        for (int i = 0; i < 39; ++i) out.F32(first + static_cast<float>(i));
    }
};

TEST_F(FinanceDataTest, ReadsWholeRecordsFirstOfACodeWinsAndCopiesOverTheDefault) {
    plat::ByteWriter file;
    file.Zeros(8);
    AddRecord(file, "600000", 100);
    AddRecord(file, "000001", 200);
    AddRecord(file, "600000", 300);  // a second record of the code is skipped
    file.Bytes(std::string(100, '\x7F'));  // 100 trailing bytes are no record
    const CString path = GetSettingsFilePath("temp.txt");
    WriteProgramFile(path, file.Data());

    EXPECT_EQ(LoadFinanceData(path), 2);
    EXPECT_EQ(plat::ReadFileContents(DefaultPath().str()), file.Data());

    // The key is the code text alone; the market type does not matter.
    const StockCode code = MakeCode(0x1201, "600000");
    const FinanceRecord* record = FindFinanceRecord(&code);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Head(), 1);
    EXPECT_EQ(GetQuoteFieldValue(record->values, 11151), 102.0);  // "总股本(万)", the third value
    EXPECT_EQ(GetQuoteFieldValue(record->values, 11199), 138.0);  // "净资收益率%", the last value
    const StockCode other = MakeCode(0x1101, "000001");
    EXPECT_EQ(FindFinanceRecord(&other)->values[1], 200.0f);

    // The default file reads the same.
    EXPECT_EQ(LoadFinanceData(CString()), 2);
}

TEST_F(FinanceDataTest, TheDefaultPathWritesTheTableInReadOrder) {
    plat::ByteWriter file;
    file.Zeros(8);
    AddRecord(file, "600000", 1);
    AddRecord(file, "AB", 2);  // short codes are zero-padded
    WriteProgramFile(GetSettingsFilePath("other.fin"), file.Data());
    ASSERT_EQ(LoadFinanceData(GetSettingsFilePath("other.fin")), 2);

    FinanceRecord added;
    added.SetHead(7);
    added.values[1] = 5.5f;
    ASSERT_NE(AddFinanceRecord(MakeCode(0x1100, "1A0001"), added), nullptr);
    EXPECT_EQ(AddFinanceRecord(MakeCode(0x1100, "600000"), added), nullptr);  // present already

    CString upper = DefaultPath();
    upper.MakeUpper();
    EXPECT_EQ(LoadFinanceData(upper), 0);

    plat::ByteWriter expected(file);
    expected.U32(0);  // the head word is not stored
    expected.FixedString("1A0001", 6);
    expected.F32(5.5f);
    expected.Zeros(38 * 4);
    EXPECT_EQ(plat::ReadFileContents(DefaultPath().str()), expected.Data());
}

TEST_F(FinanceDataTest, MissingEmptyAndClearedTables) {
    const StockCode code = MakeCode(0x1101, "600000");
    EXPECT_EQ(FindFinanceRecord(&code), nullptr);
    EXPECT_EQ(AddFinanceRecord(code, FinanceRecord()), nullptr);  // no table yet

    // Writing an empty table leaves the file alone.
    EXPECT_EQ(LoadFinanceData(DefaultPath()), 0);
    EXPECT_FALSE(plat::PathExists(DefaultPath().str()));

    EXPECT_EQ(LoadFinanceData(CString()), 0);  // missing file: an empty table
    WriteProgramFile(DefaultPath(), std::string(7, '\0'));
    EXPECT_EQ(LoadFinanceData(CString()), 0);  // shorter than the header
    EXPECT_NE(AddFinanceRecord(code, FinanceRecord()), nullptr);
    EXPECT_NE(FindFinanceRecord(&code), nullptr);
    EXPECT_EQ(FindFinanceRecord(nullptr), nullptr);

    ClearFinanceData(FALSE);  // the table stays
    EXPECT_EQ(FindFinanceRecord(&code), nullptr);
    EXPECT_NE(AddFinanceRecord(code, FinanceRecord()), nullptr);
    ClearFinanceData(TRUE);
    EXPECT_EQ(AddFinanceRecord(code, FinanceRecord()), nullptr);
}

}  // namespace
