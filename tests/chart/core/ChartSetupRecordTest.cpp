/*
 * Checks the fixed-size buffers of a chart period block and the empty state of a new page record.
 * Raw bytes are put into a zeroed block, then read back through the caption getter or the line
 * splitter and compared with the expected strings. The cases centre on double-byte text, where
 * trimming or cutting at a byte position could split a character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chart/core/ChartSetupRecord.h"

namespace {

ChartPeriodBlock CaptionBlock(const void* bytes, std::size_t size) {
    ChartPeriodBlock block{};
    // The copy is bounded by the field; 32 bytes fill it and leave no terminating zero.
    std::memcpy(block.caption, bytes, std::min(size, sizeof block.caption));
    return block;
}

TEST(ChartSetupRecordTest, TheCaptionLosesItsOuterBlanksButNeverPartOfACharacter) {
    struct Case {
        std::string bytes;
        std::string caption;
    };
    const std::string full(32, 'A');
    // In the first case reading stops at the first zero byte, so the later blanks and x are
    // ignored.
    const Case cases[] = {
        {std::string("  日线\0\0\0  x", 12), "日线"},
        {full, full},
        {" \t\r\n\v\f ", ""},
        {"\xA1\xA1日线\xA1\xA1", "\xA1\xA1日线\xA1\xA1"},
        // A trail byte of 0x20 belongs to its character.
        {"  \x81\x20", "\x81\x20"},
        {"周线 \t ", "周线"},
    };
    for (const Case& c : cases) {
        const ChartPeriodBlock block = CaptionBlock(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(std::string(block.GetCaption().GetString()), c.caption) << c.bytes;
    }
}

TEST(ChartSetupRecordTest, ALongCaptionIsCutBeforeACharacterThatWouldNotFit) {
    ChartPeriodBlock block{};
    // 31 + 2 bytes exceed the 32 available, so the whole last character goes.
    block.SetCaption(std::string(31, 'a').c_str() + CString("日"));
    EXPECT_EQ(block.GetCaption(), CString(std::string(31, 'a').c_str()));
    block.SetCaption("60分钟");
    EXPECT_EQ(block.GetCaption(), "60分钟");
}

TEST(ChartSetupRecordTest, TheTextSplitsIntoItsLinesTheLastAlwaysCounted) {
    struct Case {
        const char* text;
        std::vector<CString> lines;
    };
    const Case cases[] = {
        {"沪深A股=0x1101\r\n自选股=自选", {"沪深A股=0x1101", "自选股=自选"}},
        {"甲\r\n乙\r\n", {"甲", "乙", ""}},
        {"", {""}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        ChartPeriodBlock block{};
        std::strcpy(block.text, c.text);
        // The old entry must vanish: splitting replaces the list's contents.
        std::vector<CString> lines{"old"};
        EXPECT_EQ(block.SplitTextLines(lines), static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(ChartSetupRecordTest, ConstructionEmptiesThePageRecord) {
    const ChartSetupRecord record;
    EXPECT_EQ(record.value, 0u);
    EXPECT_EQ(record.page.GetText(), "");
    EXPECT_EQ(record.page.stockCode.GetCode(), "");
    EXPECT_EQ(record.page.pageWord, 0u);
}

}  // namespace
