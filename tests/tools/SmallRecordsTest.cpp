/*
 * Checks three small records and helpers: reading a stock code from a fixed field, the byte layout
 * of IndexBarSetting in an archive, and the freeing of a string map's objects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "comm/CStockInfo.h"
#include "comm/StockEntryCodeApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CMapStringToOb.h"
#include "platform/sys/CMemFile.h"
#include "tools/settings/IndexBarSetting.h"
#include "tools/settings/StringMapObjectsApi.h"

namespace toolstest {
namespace {

TEST(StockEntryCodeTest, TheCodeEndsAtItsFirstZeroByteOrAfterSixCharacters) {
    for (const char* code : {"2A01", "600000"}) {
        CStockInfo record;
        record.code.marketType = 0x1101;
        // Copies no terminator. "2A01" ends at the zero byte left after it, while "600000" uses up
        // all six characters.
        std::memcpy(record.code.code, code, std::strlen(code));
        record.SetName("名称");
        EXPECT_EQ(GetStockEntryCode(record), code);
    }
}

TEST(IndexBarSettingTest, FourLittleEndianValuesGoOutAndComeBackInOrder) {
    CMemFile file;
    {
        IndexBarSetting setting;
        setting.pair[0] = 7;
        setting.pair[1] = -2;
        CArchive ar(&file, CArchive::store);
        setting.Serialize(ar);
        // Closing flushes the archive's buffer, so the length read below is complete.
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // The length 16 is given because the text contains zero bytes. The values are 0, 1, 7 and -2.
    EXPECT_EQ(bytes, std::string("\0\0\0\0\1\0\0\0\7\0\0\0\xFE\xFF\xFF\xFF", 16));
    file.SeekToBegin();
    IndexBarSetting read;
    // Overwrites the default 1, so the 1 expected below must come from the archive.
    read.second = 0;
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    EXPECT_EQ(read.first, 0);
    EXPECT_EQ(read.second, 1);
    EXPECT_EQ(read.pair[0], 7);
    EXPECT_EQ(read.pair[1], -2);
}

// Counts living objects through a reference, so the counter must outlive them.
struct CountedObject : CObject {
    explicit CountedObject(int& alive) : alive(alive) { ++alive; }
    ~CountedObject() override { --alive; }
    int& alive;
};

TEST(StringMapObjectsTest, EveryObjectIsDestroyedAndTheMapEmptied) {
    int alive = 0;
    CMapStringToOb map;
    map.SetAt("一", new CountedObject(alive));
    map.SetAt("二", new CountedObject(alive));
    // The map stores bare pointers, so emptying it alone would leave alive at 2.
    FreeStringMapObjects(map);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(map.GetCount(), 0);
}

}  // namespace
}  // namespace toolstest
