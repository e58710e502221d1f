#pragma once
// The character level of the formula language over a formula text:
// operator characters in their ASCII and full-width forms, white space and
// comments, unary minus, identifiers and numbers. Positions are byte
// indexes; a byte above 0x7F starts a double-byte character. Bytes past
// the end read as zero, so every scan stops there.

#include <string_view>

class FormulaLexer {
public:
    enum class Symbol {
        Plus, Minus, Star, Slash, Bang, LeftParen, RightParen, Bar, Semicolon, Comma,
        Colon, Greater, Less, Equal, Dot, Dollar, Hash, DoubleQuote, SingleQuote,
    };

    explicit FormulaLexer(std::string_view text) : text_(text) {}

    std::string_view Text() const { return text_; }
    char At(int pos) const {
        return pos >= 0 && pos < static_cast<int>(text_.size()) ? text_[pos] : '\0';
    }
    // Width of the character at pos: 2 for a double-byte character.
    int CharWidth(int pos) const { return static_cast<unsigned char>(At(pos)) > 0x7F ? 2 : 1; }

    // 1 for the ASCII form of symbol at pos, 2 for a full-width form, else 0.
    int Match(Symbol symbol, int pos) const;
    // 1 for an ASCII space, 2 for a full-width space.
    int MatchSpace(int pos) const;
    // 1 for "."; 2 for a full-width digit or dot.
    int MatchNumberChar(int pos) const;
    // 1 for a double-byte character that is no full-width punctuation.
    int MatchLetterChar(int pos) const;
    // 0 at an ASCII byte; 2 when the two bytes ending at pos are a
    // full-width space (moving pos back onto its first byte when asked);
    // else 1.
    int FullWidthSpaceBehind(int& pos, bool moveBack) const;

    // Skips white space and comments from pos; an unclosed comment posts
    // -1033 and returns false.
    bool SkipWhitespace(int& pos) const;
    // Width of the minus at pos when it is a unary minus, else 0.
    int UnaryMinusWidth(int pos) const;

    bool StartsIdentifier(int pos) const;
    bool StartsNumber(int pos) const;
    // The end of the identifier or number starting at pos.
    int ScanIdentifier(int pos) const;
    int ScanNumber(int pos) const;
    // Reads a number text, full-width forms included, as its longest valid
    // decimal prefix (0.0 when there is none).
    static double NumberValue(std::string_view text);

private:
    bool IsEnd(int pos) const { return At(pos) == '\0' && At(pos + 1) == '\0'; }
    bool SkipComments(int& pos) const;
    // Past spaces (either width), tabs and line ends.
    int SkipBlanks(int pos) const;
    int CommentEnd(int pos, bool block) const;

    std::string_view text_;
};
