/*
 * Pins down how formula source text is scanned, normalised, split and encoded. Full-width
 * characters take two bytes, so positions and widths throughout are byte offsets, not character
 * counts. The scanning tests build a lexer on a literal and query it at explicit offsets, with a
 * width of 0 meaning no match. Skipping whitespace is the exception: it moves the caller's
 * position and reports failures through a shared error list, which has to be cleared before each
 * case. The remaining tests call free functions on short strings.
 */
#include <gtest/gtest.h>

#include "formula/CompileError.h"
#include "formula/FormulaLexer.h"
#include "formula/FormulaText.h"
#include "platform/base/LetterPairCodec.h"

namespace {

using Symbol = FormulaLexer::Symbol;

TEST(FormulaLexerTest, SymbolsMatchTheirAsciiAndFullWidthForms) {
    const struct {
        const char* text;
        Symbol symbol;
        int width;
    } cases[] = {
        {"+", Symbol::Plus, 1},       {"＋", Symbol::Plus, 2},        {"－", Symbol::Minus, 2},
        {"（", Symbol::LeftParen, 2}, {"）", Symbol::RightParen, 2},  {"》", Symbol::Greater, 2},
        {"〈", Symbol::Less, 2},      {"。", Symbol::Dot, 2},         {"“", Symbol::DoubleQuote, 2},
        {"’", Symbol::SingleQuote, 2}, {"＃", Symbol::Hash, 2},       {"A", Symbol::Plus, 0},
        {"＋", Symbol::Minus, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormulaLexer(c.text).Match(c.symbol, 0), c.width);
    }
    // Byte offsets here: wide space 0, 1 at 2, ２ at 3, Ａ at 5, 文 at 7, ， at 9.
    FormulaLexer lexer("　1２Ａ文，");
    EXPECT_EQ(lexer.MatchSpace(0), 2);
    EXPECT_EQ(lexer.MatchNumberChar(2), 0);
    EXPECT_EQ(lexer.MatchNumberChar(3), 2);
    EXPECT_EQ(lexer.MatchLetterChar(5), 1);
    EXPECT_EQ(lexer.MatchLetterChar(7), 1);
    EXPECT_EQ(lexer.MatchLetterChar(9), 0);
    // Position 1 is the second byte of the wide space; the call steps back to its first byte as
    // well as returning the width.
    int pos = 1;
    EXPECT_EQ(lexer.FullWidthSpaceBehind(pos, true), 2);
    EXPECT_EQ(pos, 0);
}

TEST(FormulaLexerTest, CommentsCloseAtEitherEnd) {
    const struct {
        const char* text;
        int end;
    } cases[] = {
        {"{comment}X", 9},
        {"{a}", 3},
        {"/* a } b */", 7},
        {"/*/X", 3},
        {"// line\r\nX", 9},
        {"{a} /*b*/ \t{c}X", 14},
        {"　 X", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearCompileErrors();
        int pos = 0;
        EXPECT_TRUE(FormulaLexer(c.text).SkipWhitespace(pos));
        EXPECT_EQ(pos, c.end);
    }
    // A line comment needs its line end just as a block needs its closer; otherwise the skip fails
    // and records exactly one error.
    for (const char* open : {"X// no line end", "{open", "/* open"}) {
        SCOPED_TRACE(open);
        ClearCompileErrors();
        int pos = open[0] == 'X' ? 1 : 0;
        EXPECT_FALSE(FormulaLexer(open).SkipWhitespace(pos));
        ASSERT_EQ(CompileErrors().size(), 1u);
        EXPECT_EQ(CompileErrors()[0].code, -1033);
    }
}

// What precedes the minus decides. A space after a comma is looked through but a tab is not, and a
// minus at offset 0 counts while one after leading spaces does not.
TEST(FormulaLexerTest, UnaryMinusFollowsOperatorsOnly) {
    const struct {
        const char* text;
        int pos;
        int width;
    } cases[] = {
        {"X:=-3", 3, 1},   {"X:=(-3)", 4, 1}, {"X:=2 - 3", 5, 0}, {"X:=2*-3", 5, 0},
        {"A;-3", 2, 0},    {"A,\t-3", 3, 0},  {"A, -3", 3, 1},    {"－3", 0, 2},
        {"  -3", 2, 0},    {"（-3", 2, 1},    {"C>=-1", 3, 1},    {"A+3", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormulaLexer(c.text).UnaryMinusWidth(c.pos), c.width);
    }
}

TEST(FormulaLexerTest, IdentifiersAndNumbers) {
    // The first identifier stops at the underscore, offset 6. The number scan takes both points
    // and runs from 16 to 23, but its value stops before the second point, giving 5.5.
    FormulaLexer lexer("收盘价_1 A１＋2 ５．5.5");
    EXPECT_TRUE(lexer.StartsIdentifier(0));
    EXPECT_EQ(lexer.ScanIdentifier(0), 6);
    EXPECT_EQ(lexer.ScanIdentifier(9), 12);
    EXPECT_TRUE(lexer.StartsNumber(16));
    EXPECT_EQ(lexer.ScanNumber(16), 23);
    EXPECT_EQ(FormulaLexer::NumberValue("５．5.5"), 5.5);
    EXPECT_EQ(FormulaLexer::NumberValue(".5"), 0.5);
    EXPECT_EQ(FormulaLexer::NumberValue("."), 0.0);
}

TEST(FormulaLexerTest, NamesNormaliseToAsciiUpperCase) {
    EXPECT_EQ(NormaliseFormulaName("A１").str(), "A1");
    EXPECT_EQ(NormaliseFormulaName("a1").str(), "A1");
    EXPECT_EQ(NormaliseFormulaName("ＭＡ").str(), "MA");
    // Lower-case wide letters stay as they are, unlike the wide capitals above, while the wide
    // full stop becomes a point.
    EXPECT_EQ(NormaliseFormulaName("收盘ｍ。").str(), "收盘ｍ.");
    EXPECT_EQ(NormaliseFormulaNumber("ａ１２").str(), "ａ12");
    EXPECT_EQ(NormaliseFormulaPiece(" tech ").str(), "TECH");
}

TEST(FormulaLexerTest, PeriodKeywords) {
    EXPECT_EQ(PeriodCode("min15"), 3);
    EXPECT_EQ(PeriodCode("MONTH"), 8);
    EXPECT_EQ(PeriodCode("MIN7"), 9);
    EXPECT_TRUE(IsPeriodKeyword("Week"));
    EXPECT_FALSE(IsPeriodKeyword("600000"));
}

TEST(FormulaLexerTest, LineStartFindsTheStatement) {
    EXPECT_EQ(FormulaLineStart("A:=1;B:=2", 8), 5);
    // The wide semicolon occupies bytes 4 and 5, so the statement starts at 6.
    EXPECT_EQ(FormulaLineStart("A:=1；B:=2", 9), 6);
    EXPECT_EQ(FormulaLineStart("A:=1", 3), 0);
}

// Trailing zeros go only after a decimal point, so "100" is kept. "0.0" trims to nothing, yet "0"
// stays.
TEST(FormulaLexerTest, TrimNumberText) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"12.500", "12.5"}, {"3.0", "3"}, {"0.50", "0.5"}, {"0.0", ""}, {"05", "5"},
        {"0", "0"},         {"20.0", "20"}, {"100", "100"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimNumberText(c.text).str(), c.trimmed) << c.text;
}

TEST(FormulaLexerTest, TokenizeAndSplit) {
    std::vector<CString> parts{"old"};
    // Empty pieces are dropped and the old contents replaced; had "old" survived, index 1 would
    // hold "A".
    EXPECT_EQ(TokenizeToArray("A;;B;", ";", parts), 2);
    EXPECT_EQ(parts[1].str(), "B");

    CString rest;
    int width = 5;
    // The tab is removed, and 字 would bring the width to 6, so the cut falls before it and width
    // is rewritten to the 4 used.
    EXPECT_EQ(SplitTextAtWidth("ab\t文字c", width, &rest).str(), "ab文");
    EXPECT_EQ(width, 4);
    EXPECT_EQ(rest.str(), "字c");
    width = 3;
    EXPECT_EQ(SplitTextAtWidth("ab文", width, nullptr).str(), "ab");
}

TEST(FormulaLexerTest, LetterPairCodecRoundTripsGbkText) {
    const std::string text = "收盘价上穿MA5";
    std::string encoded = EncodeLetterPairText(text.data(), text.size());
    EXPECT_EQ(encoded.size(), text.size() * 2);
    EXPECT_EQ(DecodeLetterPairText(encoded), text);
    // Bytes from 0x80 up can encode to characters that are not letters, as the 9 and ? show.
    const unsigned char bytes[] = {0x00, 0x10, 0x7F, 0x80, 0xFE};
    EXPECT_EQ(EncodeLetterPairText(bytes, sizeof bytes), "AAABPHA9?A");
}

}  // namespace
