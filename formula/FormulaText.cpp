/*
 * Normalises and cuts up text of the formula language, which mixes ASCII with two-byte characters.
 * The name, number and piece normalisers share ToAsciiForms, which walks the text character by
 * character and swaps full-width forms for ASCII. The remaining functions look up period keywords,
 * find statement starts, trim numbers and split text without cutting a two-byte character in half.
 */
#include "formula/FormulaText.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

// Order carries the meaning in this set and the digits: the index found is added to 'A' or '0', so
// the third letter, index 2, becomes 'C'. Just capitals are listed; lower-case full-width letters
// pass through ToAsciiForms unchanged.
constexpr std::string_view kFullWidthLetters = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
constexpr std::string_view kFullWidthDigits = "０１２３４５６７８９";
constexpr std::string_view kFullWidthDots = "．。";

struct FormulaPeriodKeyword {
    const char* text;
    int code;
};
constexpr std::array<FormulaPeriodKeyword, 8> kFormulaPeriodKeywords{{
    {"MIN1", 1}, {"MIN5", 2}, {"MIN15", 3}, {"MIN30", 4},
    {"MIN60", 5}, {"DAY", 6}, {"WEEK", 7}, {"MONTH", 8},
}};

// Index of the double-byte character at p inside set, or -1.
int GbkCharIndex(std::string_view set, const char* p) {
    // Steps two bytes at a time, so set must hold nothing but two-byte characters. Both p[0] and
    // p[1] are read, so the caller must make sure that two bytes are there.
    for (std::size_t i = 0; i + 1 < set.size(); i += 2) {
        if (set[i] == p[0] && set[i + 1] == p[1]) return static_cast<int>(i / 2);
    }
    return -1;
}

bool IsFormulaLeadByte(char c) { return static_cast<unsigned char>(c) > 0x7F; }

// Appends the ASCII form of the full-width digit or dot at p (and, with
// letters, of a full-width letter); false when it has none.
bool AppendAsciiForm(const char* p, bool letters, std::string& out) {
    if (int i = GbkCharIndex(kFullWidthDigits, p); i >= 0) {
        out += static_cast<char>('0' + i);
    } else if (GbkCharIndex(kFullWidthDots, p) >= 0) {
        out += '.';
    } else if (int k = letters ? GbkCharIndex(kFullWidthLetters, p) : -1; k >= 0) {
        out += static_cast<char>('A' + k);
    } else {
        return false;
    }
    return true;
}

// With letters false, full-width letters stay as they are, while digits and dots are still
// converted: "１２．５" becomes "12.5".
std::string ToAsciiForms(std::string_view text, bool letters) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (IsFormulaLeadByte(text[i]) && i + 1 < text.size()) {
            // A pair without an ASCII form is copied whole. Moving on by two bytes keeps its
            // second byte from being taken for the start of another character.
            if (!AppendAsciiForm(&text[i], letters, out)) out.append(text.substr(i, 2));
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool EqualsFormulaKeyword(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: toupper is undefined for negative values, which bytes above 0x7F are
        // where char is signed.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsGbkCharIn(std::string_view set, const char* p) { return GbkCharIndex(set, p) >= 0; }

CString NormaliseFormulaName(std::string_view text) {
    CString name(ToAsciiForms(text, true));
    name.MakeUpper();
    return name;
}

CString NormaliseFormulaNumber(std::string_view text) { return CString(ToAsciiForms(text, false)); }

CString NormaliseFormulaPiece(std::string_view text) {
    CString piece = NormaliseFormulaName(text);
    piece.Trim();
    return piece;
}

// Relies on 9 staying unused as a code in the keyword table.
bool IsPeriodKeyword(std::string_view text) { return PeriodCode(text) != 9; }

int PeriodCode(std::string_view text) {
    for (const auto& keyword : kFormulaPeriodKeywords) {
        if (EqualsFormulaKeyword(text, keyword.text)) return keyword.code;
    }
    return 9;
}

int FormulaLineStart(std::string_view text, int p) {
    // Scans backwards from the byte before p. A p past the end of the text fails the bound at once
    // and gives 0.
    for (int i = p - 1; i >= 0 && i < static_cast<int>(text.size()); --i) {
        // strchr also matches the terminator of its list, so a zero byte in the text has to be
        // ruled out separately.
        if (std::strchr(";,\r\n/", text[i]) != nullptr && text[i] != '\0') return i + 1;
        // The two-byte separators end at i, so the statement starts at i + 1 for them too.
        if (i > 0 && IsGbkCharIn("；，", &text[i - 1])) return i + 1;
    }
    return 0;
}

CString TrimNumberText(const CString& text) {
    std::string digits = text.str();
    int i = static_cast<int>(digits.size()) - 1;
    // Without a point nothing is trimmed from the end, so "100" keeps its zeros.
    if (digits.find('.') != std::string::npos) {
        for (; i > 0 && (digits[i] == '0' || digits[i] == '.'); --i) {
            bool point = digits[i] == '.';
            digits.erase(i, 1);
            // Stops at the point so that zeros of the whole part survive: "100.0" loses "0" and
            // ".", leaving "100".
            if (point) break;
        }
    }
    if (i == 1 && digits[0] == '0') digits.erase(0, 1);
    return CString(digits);
}

// The text must not be an element of parts, which is cleared before the text is read. The loop
// ends when Tokenize sets start below zero.
int TokenizeToArray(const CString& text, LPCTSTR delimiters, std::vector<CString>& parts) {
    parts.clear();
    int start = 0;
    for (CString part = text.Tokenize(delimiters, start); start >= 0; part = text.Tokenize(delimiters, start)) {
        if (!part.IsEmpty()) parts.push_back(part);
    }
    return static_cast<int>(parts.size());
}

CString SplitTextAtWidth(const CString& text, int& maxWidth, CString* rest) {
    std::string kept;
    std::string remaining;
    const std::string& bytes = text.str();
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t width = IsFormulaLeadByte(bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
        std::string_view piece(&bytes[i], width);
        i += width;
        if (width == 1 && !std::isprint(static_cast<unsigned char>(piece[0]))) continue;
        // Once one character has gone to the remainder, all later ones follow, which keeps the
        // order. With maxWidth 3, "ab", a two-byte character and "c" split after "ab": the pair
        // would need 4 bytes, and "c" may not jump ahead. A negative width counts as 0.
        bool fits = remaining.empty() && kept.size() + width <= static_cast<std::size_t>(maxWidth < 0 ? 0 : maxWidth);
        (fits ? kept : remaining).append(piece);
    }
    maxWidth = static_cast<int>(kept.size());
    if (rest != nullptr) *rest = CString(remaining);
    return CString(kept);
}
