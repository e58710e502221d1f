/*
 * Implements a CString over std::string whose bytes are GBK text. Indexes, counts and lengths are
 * in bytes, but searching, case folding, trimming and replacing walk the text character by
 * character, so that the second byte of a double-byte character is not taken for a character of
 * its own. WalkChars is the base of most of this; CharLength, MatchesAt, SpanFrom and FindByte
 * build the member functions on it or on the same character lengths. Null text is treated as
 * empty, and counts out of range are mostly clamped.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>

#include "platform/base/GbkText.h"

namespace plat::detail {
namespace {

constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// Makes a null pointer an empty view, as building a string_view from null is not allowed.
std::string_view View(LPCTSTR text) { return text ? std::string_view(text) : std::string_view(); }

// Calls visit(pos, length) for each character from `from` on until it
// returns true; gives that character's position, or npos.
template <class Visit>
std::size_t WalkChars(std::string_view text, std::size_t from, Visit visit) {
    // The walk is right only if `from` is the start of a character. A start at or past the end
    // visits nothing.
    for (std::size_t pos = from; pos < text.size();) {
        std::size_t length = plat::GbkCharLength(text, pos);
        if (visit(pos, length)) return pos;
        pos += length;
    }
    return std::string_view::npos;
}

// Walking the set keeps ch from matching the last byte of one member joined with the first byte of
// the next.
bool SetHasChar(std::string_view set, std::string_view ch) {
    auto same = [&](std::size_t pos, std::size_t length) { return set.substr(pos, length) == ch; };
    return WalkChars(set, 0, same) != std::string_view::npos;
}

// A set of characters whose single-byte members are found by table, so
// that trimming a long text does not walk the set for each character.
class CharSet {
public:
    explicit CharSet(std::string_view set) : set_(set) {
        WalkChars(set, 0, [this, set](std::size_t pos, std::size_t length) {
            const std::string_view member = set.substr(pos, length);
            // Double-byte members stay out of the table, since their bytes must not count as
            // members on their own; Has looks those up in the set itself.
            if (member.size() == 1) bytes_[static_cast<unsigned char>(member[0])] = true;
            return false;
        });
    }
    bool Has(std::string_view ch) const {
        return ch.size() == 1 ? bytes_[static_cast<unsigned char>(ch[0])] : SetHasChar(set_, ch);
    }

private:
    // Only a view, so the set's text must outlive this object.
    std::string_view set_;
    std::bitset<256> bytes_;
};

// Visits character starts only, so a trail byte keeps its value.
void FoldAsciiCase(std::string& text, char from, char to) {
    WalkChars(text, 0, [&](std::size_t pos, std::size_t) {
        char& c = text[pos];
        // The range covers 26 letters: folding from 'a' to 'A' turns 'c' into 'C'. Bytes outside
        // it, including the first byte of a double-byte character, stay as they are.
        if (c >= from && c <= from + 25) c = static_cast<char>(c - from + to);
        return false;
    });
}

// Serves the operator+ overloads: the constructor and the += overload are picked by the operand
// types.
template <class A, class B>
CString Concat(const A& a, const B& b) {
    CString result(a);
    result += b;
    return result;
}

// The sign is tested before the cast, which would turn -1 into a huge value. With a high of 5, -3
// gives 0 and 9 gives 5.
std::size_t Clamp(int value, std::size_t high) {
    return value < 0 ? 0 : std::min(static_cast<std::size_t>(value), high);
}

std::string VFormat(LPCTSTR format, va_list args) {
    if (format == nullptr) return {};
    // vsnprintf uses up its argument list, so the measuring pass works on a copy and args stays
    // fresh for the second.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Covers a formatting error, reported as a negative length, as well as an empty result.
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminator, which lands on the string's own NUL past its end.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace
}  // namespace plat::detail

CString::CString(LPCTSTR text) : str_(plat::detail::View(text)) {}

// Takes exactly `length` bytes without stopping at a NUL, so that many must be readable.
CString::CString(LPCTSTR text, int length) {
    if (text != nullptr && length > 0) str_.assign(text, static_cast<std::size_t>(length));
}

// A negative repeat gives an empty string.
CString::CString(TCHAR ch, int repeat) : str_(static_cast<std::size_t>(std::max(repeat, 0)), ch) {}

CString::CString(std::string text) : str_(std::move(text)) {}

CString::CString(std::string_view text) : str_(text) {}

CString& CString::operator=(LPCTSTR text) {
    str_ = plat::detail::View(text);
    return *this;
}

CString& CString::operator=(TCHAR ch) {
    str_.assign(1, ch);
    return *this;
}

// A byte, possibly half of a double-byte character; an index out of range gives NUL.
TCHAR CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? str_[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, TCHAR ch) {
    if (index >= 0 && index < GetLength()) str_[static_cast<std::size_t>(index)] = ch;
}

// Grows the text but never shrinks it, and the new bytes count as content until ReleaseBuffer.
// GetBuffer(260) on "abc" makes the length 260; after "hello" is written, ReleaseBuffer with a
// negative length brings it to 5.
LPTSTR CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) str_.resize(static_cast<std::size_t>(minLength));
    return str_.data();
}

// Unlike GetBuffer, this also shortens the text.
LPTSTR CString::GetBufferSetLength(int length) {
    str_.resize(static_cast<std::size_t>(std::max(length, 0)));
    return str_.data();
}

void CString::ReleaseBuffer(int newLength) {
    // The search for the NUL is bounded by the size, so a buffer filled to the last byte keeps its
    // full length. A given length can only shorten the text.
    std::size_t length = newLength < 0 ? strnlen(str_.data(), str_.size())
                                       : plat::detail::Clamp(newLength, str_.size());
    str_.resize(length);
}

CString& CString::operator+=(const CString& text) {
    str_ += text.str_;
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    str_ += plat::detail::View(text);
    return *this;
}

CString& CString::operator+=(TCHAR ch) {
    str_ += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return plat::detail::Concat(a, b); }
CString operator+(const CString& a, LPCTSTR b) { return plat::detail::Concat(a, b); }
CString operator+(LPCTSTR a, const CString& b) { return plat::detail::Concat(a, b); }
CString operator+(const CString& a, TCHAR b) { return plat::detail::Concat(a, b); }
CString operator+(TCHAR a, const CString& b) { return plat::detail::Concat(a, b); }

int CString::Compare(LPCTSTR text) const {
    int order = str_.compare(plat::detail::View(text));
    // Reduces the result to -1, 0 or 1.
    return (order > 0) - (order < 0);
}

// Folds two copies, so neither text changes; only ASCII letters lose their case.
int CString::CompareNoCase(LPCTSTR text) const {
    CString a(*this);
    CString b(text);
    return a.MakeLower().Compare(b.MakeLower());
}

// On "hello", Mid(3, 10) gives "lo" and Mid(-2, 3) gives "hel": a negative start becomes 0 without
// shortening the count.
CString CString::Mid(int first, int count) const {
    std::size_t from = plat::detail::Clamp(first, str_.size());
    return CString(str_.substr(from, plat::detail::Clamp(count, str_.size() - from)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    return CString(str_.substr(str_.size() - plat::detail::Clamp(count, str_.size())));
}

int CString::Find(TCHAR ch, int start) const {
    // A start equal to the length fails here, while the text overload accepts it so that an empty
    // text can be found at the end.
    if (start < 0 || start >= GetLength()) return -1;
    std::size_t pos = FindByte(ch, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCTSTR text, int start) const {
    if (text == nullptr || start < 0 || start > GetLength()) return -1;
    // Moves by whole characters. The match is tried before the end test, which is what lets an
    // empty text match at the end.
    for (std::size_t pos = static_cast<std::size_t>(start);; pos += CharLength(pos)) {
        if (MatchesAt(pos, text)) return static_cast<int>(pos);
        if (pos >= str_.size()) return -1;
    }
}

int CString::ReverseFind(TCHAR ch) const {
    int last = -1;
    // Scans forward from the beginning, because going backward a second byte could not be told
    // from a single-byte character. The match is one byte long, so pos + 1 starts the next
    // character.
    for (std::size_t pos = FindByte(ch, 0); pos != std::string::npos; pos = FindByte(ch, pos + 1)) {
        last = static_cast<int>(pos);
    }
    return last;
}

int CString::FindOneOf(LPCTSTR set) const {
    // The span ends at the first member of the set, or at the text's end when there is none.
    std::size_t pos = SpanFrom(0, plat::detail::View(set), false);
    return pos < str_.size() ? static_cast<int>(pos) : -1;
}

CString& CString::MakeUpper() {
    plat::detail::FoldAsciiCase(str_, 'a', 'A');
    return *this;
}

CString& CString::MakeLower() {
    plat::detail::FoldAsciiCase(str_, 'A', 'a');
    return *this;
}

CString& CString::MakeReverse() {
    std::string reversed(str_.size(), '\0');
    plat::detail::WalkChars(str_, 0, [&](std::size_t pos, std::size_t length) {
        // Characters change places but their own bytes keep their order: in a 4-byte text, a
        // double-byte character at 2 goes to 0 and a single byte at 0 goes to 3.
        str_.copy(&reversed[str_.size() - pos - length], length, pos);
        return false;
    });
    str_ = std::move(reversed);
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(TCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCTSTR set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
    TrimLeftSet(plat::detail::kWhitespace);
    return *this;
}

CString& CString::TrimLeft(TCHAR ch) {
    TrimLeftSet(std::string_view(&ch, 1));
    return *this;
}

CString& CString::TrimLeft(LPCTSTR set) {
    TrimLeftSet(plat::detail::View(set));
    return *this;
}

CString& CString::TrimRight() {
    TrimRightSet(plat::detail::kWhitespace);
    return *this;
}

CString& CString::TrimRight(TCHAR ch) {
    TrimRightSet(std::string_view(&ch, 1));
    return *this;
}

CString& CString::TrimRight(LPCTSTR set) {
    TrimRightSet(plat::detail::View(set));
    return *this;
}

int CString::Replace(TCHAR oldCh, TCHAR newCh) {
    // Gives 0 even when the character occurs, since nothing would change.
    if (oldCh == newCh) return 0;
    int count = 0;
    for (std::size_t pos = FindByte(oldCh, 0); pos != std::string::npos;
         pos = FindByte(oldCh, pos + 1)) {
        str_[pos] = newCh;
        ++count;
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
    std::string_view from = plat::detail::View(oldText);
    // An empty search text would match without moving pos, and the loop would not end.
    if (from.empty()) return 0;
    std::string_view to = plat::detail::View(newText);
    std::string result;
    int count = 0;
    for (std::size_t pos = 0; pos < str_.size();) {
        if (MatchesAt(pos, from)) {
            // Goes to a separate result, so inserted text is not searched again: replacing "a"
            // with "aa" in "aba" gives "aabaa" and a count of 2.
            result += to;
            pos += from.size();
            ++count;
        } else {
            std::size_t length = CharLength(pos);
            result.append(str_, pos, length);
            pos += length;
        }
    }
    str_ = std::move(result);
    return count;
}

int CString::Remove(TCHAR ch) {
    std::string kept;
    int count = 0;
    plat::detail::WalkChars(str_, 0, [&](std::size_t pos, std::size_t length) {
        // The length test keeps a double-byte character whose bytes include the value of ch.
        if (length == 1 && str_[pos] == ch) ++count;
        else kept.append(str_, pos, length);
        return false;
    });
    str_ = std::move(kept);
    return count;
}

int CString::Insert(int index, TCHAR ch) {
    // A negative index inserts at the front, one past the end appends.
    str_.insert(plat::detail::Clamp(index, str_.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
    str_.insert(plat::detail::Clamp(index, str_.size()), plat::detail::View(text));
    return GetLength();
}

// Delete(3, 10) on "hello" leaves "hel" and returns 3.
int CString::Delete(int index, int count) {
    std::size_t from = plat::detail::Clamp(index, str_.size());
    str_.erase(from, plat::detail::Clamp(count, str_.size() - from));
    return GetLength();
}

CString CString::SpanIncluding(LPCTSTR set) const {
    return CString(str_.substr(0, SpanFrom(0, plat::detail::View(set), true)));
}

CString CString::SpanExcluding(LPCTSTR set) const {
    return CString(str_.substr(0, SpanFrom(0, plat::detail::View(set), false)));
}

// The caller passes start back in until it becomes -1. For "a,,b" split at ",", start 0 gives "a"
// and moves to 2; the next call skips the second comma, gives "b" and moves to 4; the third gives
// an empty string and -1. Runs of delimiters thus yield no empty tokens.
CString CString::Tokenize(LPCTSTR delimiters, int& start) const {
    std::string_view set = plat::detail::View(delimiters);
    if (start >= 0 && start < GetLength()) {
        std::size_t from = SpanFrom(static_cast<std::size_t>(start), set, true);
        if (from < str_.size()) {
            std::size_t end = SpanFrom(from, set, false);
            // Steps over the one delimiter that ended the token, by its full length, so the next
            // call begins at a character start.
            start = static_cast<int>(end < str_.size() ? end + CharLength(end) : end);
            return CString(str_.substr(from, end - from));
        }
    }
    start = -1;
    return CString();
}

// The new text is complete before str_ is replaced, so an argument may point into this string.
void CString::FormatV(LPCTSTR format, va_list args) { str_ = plat::detail::VFormat(format, args); }

void CString::AppendFormatV(LPCTSTR format, va_list args) {
    str_ += plat::detail::VFormat(format, args);
}

void CString::FormatUnchecked(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormatUnchecked(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

std::size_t CString::CharLength(std::size_t pos) const { return plat::GbkCharLength(str_, pos); }

bool CString::MatchesAt(std::size_t pos, std::string_view text) const {
    if (str_.compare(pos, text.size(), text) != 0) return false;
    // Equal bytes are not enough: the match must also end between characters. A one-byte text
    // equal to the first byte of a double-byte character fails, as end lands at pos + 2 and not
    // pos + 1.
    std::size_t end = pos;
    while (end < pos + text.size()) end += CharLength(end);
    return end == pos + text.size();
}

// End of the run of characters from pos whose membership in set is inSet.
std::size_t CString::SpanFrom(std::size_t pos, std::string_view set, bool inSet) const {
    const plat::detail::CharSet members(set);
    std::size_t end = plat::detail::WalkChars(str_, pos, [&](std::size_t at, std::size_t length) {
        return members.Has(std::string_view(str_).substr(at, length)) != inSet;
    });
    // Turns npos, given when the run reaches the end, into the text's length.
    return std::min(end, str_.size());
}

// First single-byte character ch from start on.
std::size_t CString::FindByte(TCHAR ch, std::size_t start) const {
    return plat::detail::WalkChars(str_, start, [&](std::size_t pos, std::size_t length) {
        return length == 1 && str_[pos] == ch;
    });
}

void CString::TrimLeftSet(std::string_view set) { str_.erase(0, SpanFrom(0, set, true)); }

void CString::TrimRightSet(std::string_view set) {
    // Walks forward and remembers where the last character outside the set ends, since character
    // starts cannot be found from the back. With blanks as the set, "  ab  " gives an end of 4; a
    // text made of members only gives 0 and is emptied.
    const plat::detail::CharSet members(set);
    std::size_t end = 0;
    plat::detail::WalkChars(str_, 0, [&](std::size_t pos, std::size_t length) {
        if (!members.Has(std::string_view(str_).substr(pos, length))) {
            end = pos + length;
        }
        return false;
    });
    str_.resize(end);
}
