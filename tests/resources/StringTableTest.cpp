#include <gtest/gtest.h>

#include "platform/core/StringTable.h"

// The compiled table serves the program's texts as GBK bytes.
TEST(StringTableTest, ServesGbkTextsById) {
    struct Case {
        UINT id;
        const char* gbk;
    };
    const Case cases[] = {
        {10048, "\xBF\xAA\xC5\xCC"},           // 开盘
        {10057, "\xD5\xC7\xB7\xF9%"},          // 涨幅%
        {10123, "5\xC8\xD5\xBE\xF9\xC1\xBF"},  // 5日均量
        {30549, "system"},
        {30551, "DefBigCode"},
        {30557, "\xB1\xED\xB8\xF1\xD0\xD0\xB8\xDF\xB6\xC8"},  // 表格行高度
    };
    for (const Case& c : cases) {
        CString text;
        ASSERT_TRUE(plat::StringTable::Load(c.id, text)) << c.id;
        EXPECT_EQ(text.str(), c.gbk) << c.id;
    }
    EXPECT_STREQ(plat::StringTable::Find(11195), "每股收益(元)");
    EXPECT_STREQ(plat::StringTable::Find(10113), "卖一量");
    EXPECT_EQ(plat::StringTable::Find(10076), nullptr);
}
