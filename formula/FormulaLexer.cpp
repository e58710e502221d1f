/*
 * Recognises characters, blanks, comments, names and numbers in a formula text by byte position.
 * The Match functions test one position and return a width or a flag; the skip and scan functions
 * repeat such tests and give back where they stopped. The lexer holds just a view of the text, so
 * the text must outlive it.
 */
#include "formula/FormulaLexer.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

#include "formula/CompileError.h"
#include "formula/FormulaText.h"

namespace {

// fullWidth lists every accepted double-byte form of the symbol in one string, so Greater matches
// ＞, 》 and 〉 alike.
struct FormulaSymbolForms {
    char ascii;
    const char* fullWidth;
};

// Indexed by FormulaLexer::Symbol.
constexpr std::array<FormulaSymbolForms, 19> kFormulaSymbolForms{{
    {'+', "＋"}, {'-', "－"}, {'*', "＊"}, {'/', "／"}, {'!', "！"},
    {'(', "（"}, {')', "）"}, {'|', "｜"}, {';', "；"}, {',', "，"},
    {':', "："}, {'>', "＞》〉"}, {'<', "＜《〈"}, {'=', "＝"}, {'.', "．。"},
    {'$', "＄"}, {'#', "＃"}, {'"', "＂“”"}, {'\'', "＇‘’"},
}};

constexpr std::string_view kFullWidthPunctuation =
    "！＠＃＄％＾＆＊（）｜｛｝：；＇＂“”＜＞《》〈〉，．。／？－＋＝";
// Double-byte counterpart of the ASCII list in UnaryMinusWidth; a character added to one belongs
// in the other too, or a minus reads differently after its two forms.
constexpr std::string_view kFullWidthBeforeUnaryMinus = "（，＆｜！－＝＜＞《》〈〉";
constexpr std::string_view kFullWidthNumberChars = "０１２３４５６７８９．。";
constexpr std::string_view kFullWidthSpace = "　";

bool IsFormulaAsciiByte(char c) { return static_cast<unsigned char>(c) <= 0x7F; }

}  // namespace

int FormulaLexer::Match(Symbol symbol, int pos) const {
    const FormulaSymbolForms& forms = kFormulaSymbolForms[static_cast<std::size_t>(symbol)];
    char c = At(pos);
    if (IsFormulaAsciiByte(c)) return c == forms.ascii && c != '\0' ? 1 : 0;
    const char pair[2] = {c, At(pos + 1)};
    return IsGbkCharIn(forms.fullWidth, pair) ? 2 : 0;
}

int FormulaLexer::MatchSpace(int pos) const {
    char c = At(pos);
    if (IsFormulaAsciiByte(c)) return c == ' ' ? 1 : 0;
    const char pair[2] = {c, At(pos + 1)};
    return IsGbkCharIn(kFullWidthSpace, pair) ? 2 : 0;
}

int FormulaLexer::MatchNumberChar(int pos) const {
    char c = At(pos);
    if (IsFormulaAsciiByte(c)) return c == '.' ? 1 : 0;
    const char pair[2] = {c, At(pos + 1)};
    return IsGbkCharIn(kFullWidthNumberChars, pair) ? 2 : 0;
}

int FormulaLexer::MatchLetterChar(int pos) const {
    char c = At(pos);
    if (IsFormulaAsciiByte(c)) return 0;
    const char pair[2] = {c, At(pos + 1)};
    return IsGbkCharIn(kFullWidthPunctuation, pair) ? 0 : 1;
}

int FormulaLexer::FullWidthSpaceBehind(int& pos, bool moveBack) const {
    if (IsFormulaAsciiByte(At(pos))) return 0;
    int first = pos > 0 ? pos - 1 : 0;
    const char pair[2] = {At(first), At(first + 1)};
    if (!IsGbkCharIn(kFullWidthSpace, pair)) return 1;
    if (moveBack) pos = first;
    return 2;
}

int FormulaLexer::SkipBlanks(int pos) const {
    for (;;) {
        char c = At(pos);
        if (int width = MatchSpace(pos)) {
            pos += width;
        } else if (c == '\t' || c == '\r' || c == '\n') {
            ++pos;
        } else {
            return pos;
        }
    }
}

// Moves by whole characters because the second byte of a GBK character can equal '}', which would
// otherwise end the comment inside a letter. A line comment ends at the line break itself, which
// is left for SkipBlanks to pass.
int FormulaLexer::CommentEnd(int pos, bool block) const {
    for (; !IsEnd(pos); pos += CharWidth(pos)) {
        char c = At(pos);
        if (block && c == '*' && At(pos + 1) == '/') return pos + 2;
        if (block && c == '}') return pos + 1;
        if (!block && (c == '\n' || c == '\r')) return pos;
    }
    return -1;
}

bool FormulaLexer::SkipComments(int& pos) const {
    for (;;) {
        pos = SkipBlanks(pos);
        int start;
        bool block = true;
        if (At(pos) == '/' && At(pos + 1) == '*') {
            // The star may also close the comment: "/*/" is complete.
            start = pos + 1;
        } else if (At(pos) == '/' && At(pos + 1) == '/') {
            start = pos + 2;
            block = false;
        } else if (At(pos) == '{') {
            start = pos + 1;
        } else {
            return true;
        }
        int end = CommentEnd(start, block);
        if (end < 0) {
            PostCompileError(-1033, start, static_cast<int>(text_.size()));
            pos = static_cast<int>(text_.size());
            return false;
        }
        pos = end;
    }
}

bool FormulaLexer::SkipWhitespace(int& pos) const {
    if (!SkipComments(pos)) return false;
    pos = SkipBlanks(pos);
    return true;
}

// A minus is unary at position 0, or when the nearest character before it, past ASCII spaces, is
// in one of the two lists: "(-3" gives 1, "A-3" gives 0.
int FormulaLexer::UnaryMinusWidth(int pos) const {
    int width = Match(Symbol::Minus, pos);
    if (width == 0 || pos == 0) return width;
    int j = pos - 1;
    while (j >= 0 && At(j) == ' ') --j;
    if (j < 0) return 0;
    // strchr also finds the terminator of its list, so a zero byte is ruled out first.
    if (At(j) != '\0' && std::strchr("(,&|!-=><", At(j)) != nullptr) return width;
    const char pair[2] = {At(j - 1), At(j)};
    return j >= 1 && IsGbkCharIn(kFullWidthBeforeUnaryMinus, pair) ? width : 0;
}

// MatchLetterChar accepts full-width digits and the full-width space as well, since neither is in
// the punctuation list. A full-width digit therefore passes both this test and StartsNumber, and
// the order in which a caller asks decides how it is read.
bool FormulaLexer::StartsIdentifier(int pos) const {
    return std::isalpha(static_cast<unsigned char>(At(pos))) || MatchLetterChar(pos) != 0;
}

bool FormulaLexer::StartsNumber(int pos) const {
    return std::isdigit(static_cast<unsigned char>(At(pos))) || MatchNumberChar(pos) != 0;
}

int FormulaLexer::ScanIdentifier(int pos) const {
    // Full-width punctuation ends a name as its ASCII form does, so that
    // "C＞O" compares two names.
    for (;;) {
        if (std::isalnum(static_cast<unsigned char>(At(pos)))) {
            ++pos;
        } else if (MatchLetterChar(pos) != 0 && MatchSpace(pos) == 0) {
            pos += 2;
        } else {
            return pos;
        }
    }
}

int FormulaLexer::ScanNumber(int pos) const {
    while (StartsNumber(pos)) pos += CharWidth(pos);
    return pos;
}

double FormulaLexer::NumberValue(std::string_view text) {
    CString ascii = NormaliseFormulaNumber(text);
    const std::string& digits = ascii.str();
    double value = 0.0;
    // Fixed format takes no exponent, and from_chars leaves value at 0.0 when nothing can be read.
    // ScanNumber takes any run of digits and dots, so "1.2.3" scans as one number and reads as
    // 1.2.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    return value;
}
