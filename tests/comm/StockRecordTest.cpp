/*
 * Checks how security codes and records compare, copy, clear and survive an archive. MakeCode
 * builds a code from a market type and a text, and the code tests put it through exact equality,
 * the comparison that ignores text case, and StockCodeMatch, which must agree with that
 * comparison. The record tests write the raw character fields directly and read them back through
 * the getters. StoreAndLoad links the archive tests: it stores one record in a memory file and
 * loads a second one from it.
 */
#include <gtest/gtest.h>

#include "comm/CStockInfoEx.h"
#include "comm/StockCodeMatch.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::MakeCode;

// Stores the record into an archive and loads the bytes into target.
std::vector<BYTE> StoreAndLoad(CStockInfo& source, CStockInfo& target) {
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        source.Serialize(store);
        // Closing flushes what the archive still buffers, so the length taken below counts the
        // whole record.
        store.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Reading the bytes out left the position at the end; without this second rewind the load
    // would find nothing.
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    target.Serialize(load);
    return bytes;
}

TEST(StockCodeTest, CodeTextEndsAtTheFirstZeroAndEqualityTakesAllEightBytes) {
    // Eleven characters go in and six come back: the code text holds no more than that.
    const StockCode code = MakeCode(0x1101, "600000extra");
    EXPECT_EQ(code.GetCode(), "600000");
    EXPECT_EQ(MakeCode(0x1200, "2A01").GetCode(), "2A01");

    StockCode other = code;
    EXPECT_TRUE(other == code);
    other.marketType = 0x1102;
    EXPECT_FALSE(other == code);
}


// "@" and "`" are 0x40 and 0x60, as far apart as "A" and "a", so folding that set bit 0x20 on
// every byte would make "a@1" equal "A`1". "A" and "\xC1" differ in the top bit alone and must
// stay different too.
TEST(StockCodeTest, SameCodeTakesTheMarketAndTheTextCaseAside) {
    struct Case {
        WORD typeA;
        const char* a;
        WORD typeB;
        const char* b;
        bool same;
    };
    // "誠" is D5 5C; in "\xD5A" the 'A' is a trail byte, which case folding
    // leaves alone.
    const Case cases[] = {
        {0x1101, "600000", 0x1101, "600000", true},  {0x1101, "600000", 0x1102, "600000", false},
        {0x1101, "600000", 0x1101, "600001", false}, {0x5101, "if1209", 0x5101, "IF1209", true},
        {0x5101, "IF120", 0x5101, "IF1209", false},  {0x1101, "A誠", 0x1101, "a誠", true},
        {0x1101, "\xD5" "A", 0x1101, "\xD5" "a", false}, {0x1101, "", 0x1101, "", true},
        {0x5101, "IF1209", 0x5101, "if1208", false}, {0x1101, "誠1", 0x1101, "誠2", false},
        {0x1101, "60000", 0x1101, "600000", false},  {0x5101, "a@1", 0x5101, "A`1", false},
        {0x5101, "Ab", 0x5101, "aB", true},          {0x5101, "a", 0x5101, "ab", false},
        {0x1101, "A", 0x1101, "\xC1", false},
    };
    // A match built from either code answers as the comparison does.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const StockCode a = MakeCode(c.typeA, c.a);
        const StockCode b = MakeCode(c.typeB, c.b);
        EXPECT_EQ(IsSameStockCode(a, b), c.same);
        EXPECT_EQ(StockCodeMatch(a).Matches(b), c.same);
        EXPECT_EQ(StockCodeMatch(b).Matches(a), c.same);
    }
    // The bytes after the zero that ends a code are no part of it.
    StockCode left = MakeCode(0x1101, "60");
    StockCode right = MakeCode(0x1101, "60");
    // "60" fills indexes 0 and 1 and its zero is at 2, so index 3 lies behind the end.
    left.code[3] = 'x';
    right.code[3] = 'y';
    EXPECT_TRUE(IsSameStockCode(left, right));
    EXPECT_TRUE(StockCodeMatch(left).Matches(right));
}
TEST(StockCodeTest, AssignTakesTheRecordsCodeOrClears) {
    CStockInfo record;
    record.code = MakeCode(0x1201, "000002");
    const CStockInfo* pointer = &record;
    StockCode code;
    // Assign takes the address of a record pointer, so null can occur at two levels: the pointer
    // it finds there, or the argument itself. Both must leave a default code.
    code.Assign(&pointer);
    EXPECT_TRUE(code == record.code);

    pointer = nullptr;
    code.Assign(&pointer);
    EXPECT_TRUE(code == StockCode());
    // Filled again, so that the clearing by the next call can be seen.
    code = record.code;
    code.Assign(nullptr);
    EXPECT_TRUE(code == StockCode());
}

TEST(StockInfoTest, NameIsTrimmedAndCopyTakesEveryField) {
    CStockInfo source;
    source.code = MakeCode(0x1101, "600000");
    std::memcpy(source.name, " 浦发银行      ", 16);
    std::memcpy(source.initials, "PFYH", 4);
    source.referencePrice = 1234;
    source.extraValue = 5;
    EXPECT_EQ(source.GetName(), "浦发银行");
    EXPECT_EQ(StockInfo::GetCodeText(source), "600000");

    CStockInfo copy;
    copy.Copy(&source);
    // A null source must change nothing; the checks below still expect the fields of the first
    // copy.
    copy.Copy(nullptr);
    EXPECT_TRUE(copy.code == source.code);
    EXPECT_EQ(0, std::memcmp(copy.name, source.name, 16));
    EXPECT_EQ(copy.GetInitialsText(), "PFYH");
    EXPECT_EQ(copy.referencePrice, 1234);
    EXPECT_EQ(copy.extraValue, 5);
}

TEST(StockInfoTest, ArchiveFormRoundTrips) {
    CStockInfo source;
    source.code = MakeCode(0x1101, "600000");
    source.SetName("浦发银行  ");
    // All eight letters are copied without a terminator, so the text has to end by the field's
    // length.
    std::memcpy(source.initials, "PFYHPFYX", 8);
    source.referencePrice = -7;
    source.extraValue = 99;

    CStockInfo loaded;
    const std::vector<BYTE> bytes = StoreAndLoad(source, loaded);
    // Type, then "600000", the trimmed name and the initials as length-prefixed strings.
    ASSERT_GE(bytes.size(), 10u);
    // The type 0x1101 is stored low byte first. The code's length byte follows at 2 and its text
    // at 3 to 8, which puts the name's length at 9.
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x11);
    EXPECT_EQ(bytes[2], 6);
    EXPECT_EQ(bytes[9], 8);
    // Two bytes of type, 1 + 6 for the code, 1 + 8 each for name and initials, and 8 for the two
    // numbers: 35 in all.
    EXPECT_EQ(bytes.size(), 2 + 7 + 9 + 9 + 8u);
    EXPECT_TRUE(loaded.code == source.code);
    EXPECT_EQ(loaded.GetName(), "浦发银行");
    EXPECT_EQ(loaded.GetInitialsText(), "PFYHPFYX");
    EXPECT_EQ(loaded.referencePrice, -7);
    EXPECT_EQ(loaded.extraValue, 99);
}

TEST(StockInfoTest, ExtendedRecordStoresItsLongNameTwice) {
    CStockInfoEx source;
    source.code = MakeCode(0x1400, "BK0001");
    const char kLong[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    std::memcpy(source.longName, kLong, 32);

    CStockInfoEx loaded;
    StoreAndLoad(source, loaded);
    // The short name was never set in the source, yet after loading it holds the first 16 of the
    // 32 letters, while GetName gives the whole long name.
    EXPECT_EQ(CString(loaded.NameView()), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(loaded.GetName(), CString(std::string_view(kLong, 32)));

    CStockInfoEx copy;
    copy.Copy(&loaded);
    EXPECT_EQ(copy.GetName(), loaded.GetName());
}

TEST(StockInfoTest, RecordsCompareByTheirCodeBytes) {
    CStockInfo a;
    CStockInfo b;
    a.code = MakeCode(0x1101, "600000");
    b.code = MakeCode(0x1101, "600001");
    EXPECT_EQ(CompareRecordCode(a, b), -1);
    EXPECT_EQ(CompareRecordCode(b, a), 1);
    EXPECT_EQ(CompareRecordCode(a, a), 0);
    EXPECT_EQ(CompareCodeWithRecord(b.code, &a), 1);
    // A missing record gives 0, the same answer as an equal code, so 0 alone does not prove a
    // match.
    EXPECT_EQ(CompareCodeWithRecord(b.code, nullptr), 0);
}

}  // namespace
