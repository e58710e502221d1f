// The rich edit's pieces apart from any window: tags kept with the text,
// link finding, and RTF written and read.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/RichEditConstants.h"
#include "platform/controls/detail/EditText.h"
#include "platform/controls/detail/LinkFinder.h"
#include "platform/controls/detail/RtfReader.h"
#include "platform/controls/detail/RtfWriter.h"

namespace controlstest {
namespace {

using plat::detail::EditText;
using plat::detail::RichCharFormat;
using plat::detail::RichContent;

std::vector<EditText::TagRun> Runs(std::initializer_list<std::pair<std::size_t, EditText::Tag>> runs) {
    std::vector<EditText::TagRun> result;
    for (const auto& [length, tag] : runs) result.push_back({length, tag});
    return result;
}

// Text typed or replaced takes the tag of what it joins or replaces, or
// the one set for the insertion point; undo brings the old tags back.
TEST(EditTextTagTest, TagsFollowEditsAndUndo) {
    EditText text;
    text.SetBaseTag(1);
    text.Assign("ab中cd");  // 6 bytes, all tag 1
    text.SetTags(2, 4, 2);
    EXPECT_EQ(text.TagRuns(), Runs({{2, 1}, {2, 2}, {2, 1}}));
    text.Select(4, 4);
    text.Replace("x", true, true);  // after 中: its tag
    EXPECT_EQ(text.TagRuns(), Runs({{2, 1}, {3, 2}, {2, 1}}));
    text.Select(1, 3);  // b and half a run: the first selected byte's tag
    text.Replace("yy", true);
    EXPECT_EQ(text.Text(), "ayy中xcd");
    EXPECT_EQ(text.TagRuns(), Runs({{3, 1}, {3, 2}, {2, 1}}));
    ASSERT_TRUE(text.Undo());
    EXPECT_EQ(text.Text(), "ab中xcd");
    EXPECT_EQ(text.TagRuns(), Runs({{2, 1}, {3, 2}, {2, 1}}));
    // A tag set for the insertion point holds until the caret moves.
    text.Select(7, 7);
    text.SetInsertTag(3);
    text.Replace("!", true);
    EXPECT_EQ(text.TagAt(7), 3u);
    text.Select(0, 0);
    text.SetInsertTag(4);
    text.Select(1, 1);
    text.Replace("?", true);
    EXPECT_EQ(text.TagAt(1), 1u);
    // Assign gives everything the base tag.
    text.Assign("");
    text.Replace("z", true);
    EXPECT_EQ(text.TagRuns(), Runs({{1, 1}}));
}

TEST(LinkFinderTest, FindsAddressesAtWordStarts) {
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
    const std::pair<const char*, Ranges> cases[] = {
        {"see http://a.cn/x?y=1.", {{4, 21}}},           // the full stop stays outside
        {"WWW.example.com and ftp://f", {{0, 15}, {20, 27}}},
        {"请看www.abc.com，谢谢", {{4, 15}}},             // after a Chinese character; the comma ends it
        {"xhttp://a.cn", {}},                             // not at a word start
        {"http:// alone", {}},
        {"mailto:me@a.cn>", {{0, 14}}},
        {"(https://a.cn/b)", {{1, 15}}},
    };
    for (const auto& [text, ranges] : cases) EXPECT_EQ(plat::detail::FindLinks(text), ranges) << text;
}

RichCharFormat Format(DWORD effects, LONG height, COLORREF color, const char* face, BYTE charset = 134,
                      LONG offset = 0) {
    RichCharFormat format;
    format.effects = effects;
    format.height = height;
    format.color = color;
    format.face = face;
    format.charset = charset;
    format.offset = offset;
    return format;
}

TEST(RtfTest, WrittenRunsReadBackTheSame) {
    RichContent content;
    content.Append("行情 {a}\\b\r\n", Format(CFE_AUTOCOLOR, 180, 0, "宋体"));
    content.Append("粗体", Format(CFE_BOLD | CFE_UNDERLINE, 240, 0x0000FF, "黑体"));
    content.Append("\tx", Format(CFE_ITALIC | CFE_STRIKEOUT, 200, 0x00FF00, "Arial", 0, 60));
    content.Append("y", Format(0, 200, 0x00FF00, "Arial", 0, -40));
    content.runs[1].format.pitchAndFamily = 0x31;
    const std::string rtf = plat::detail::WriteRtf(content);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg936\\deff0", 0), 0u);
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const RichContent read = plat::detail::ReadRtf(rtf, RichCharFormat{});
    EXPECT_EQ(read.text, content.text);
    ASSERT_EQ(read.runs.size(), content.runs.size());
    for (std::size_t i = 0; i < read.runs.size(); ++i) {
        EXPECT_EQ(read.runs[i].length, content.runs[i].length) << i;
        EXPECT_EQ(read.runs[i].format, content.runs[i].format) << i;
    }
}

// RTF from elsewhere: Unicode characters with their fallbacks, groups
// that carry no text, fields, an automatic colour, nested groups that
// end their formatting.
TEST(RtfTest, ReadsTheSubsetOfOtherWriters) {
    const char* rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer;}{\\info{\\title T}}"
        "\\pard\\f0\\fs20 a{\\b\\cf1 b}c\\par\\uc1\\u34892?\\u24773?{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt d}}"
        "\\line\\f1 \\'d6\\'d0\\tab\\~e}";
    RichCharFormat base;
    base.face = "Base";
    const RichContent read = plat::detail::ReadRtf(rtf, base);
    EXPECT_EQ(read.text, "abc\r\n行情d\r\n中\t e");
    ASSERT_EQ(read.runs.size(), 4u);
    EXPECT_EQ(read.runs[0].length, 1u);
    EXPECT_EQ(read.runs[0].format.face, "Arial");
    EXPECT_EQ(read.runs[0].format.height, 200);
    EXPECT_EQ(read.runs[1].format.effects & (CFE_BOLD | CFE_AUTOCOLOR), CFE_BOLD);
    EXPECT_EQ(read.runs[1].format.color, 0x0000FFu);
    EXPECT_EQ(read.runs[2].format.effects, base.effects);  // the group's end undid bold and colour
    EXPECT_EQ(read.runs[3].format.face, "宋体");
    EXPECT_EQ(read.runs[3].format.charset, 134);
    // Not RTF: plain text in the base format.
    const RichContent plain = plat::detail::ReadRtf("{not rtf}", base);
    EXPECT_EQ(plain.text, "{not rtf}");
    ASSERT_EQ(plain.runs.size(), 1u);
    EXPECT_EQ(plain.runs[0].format, base);
}

}  // namespace
}  // namespace controlstest
