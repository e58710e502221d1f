#pragma once
// MFC's multi-byte CString over GBK bytes, held in a std::string (no
// copy-on-write). Indexes and lengths count bytes. Searches, case folding,
// trimming and reversing walk whole characters, so a double-byte character
// is never split and its trail byte (which may equal '\' or '|') is never
// matched on its own; case folding touches ASCII letters only. A start
// index passed in is taken to be a character boundary, as MFC takes it.
// Out-of-range arguments are clamped, never fatal.

#include <compare>
#include <iosfwd>
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(LPCTSTR text);  // nullptr gives an empty string
    CString(LPCTSTR text, int length);
    explicit CString(TCHAR ch, int repeat = 1);
    CString(std::string text);
    CString(std::string_view text);

    CString& operator=(LPCTSTR text);
    CString& operator=(TCHAR ch);

    int GetLength() const { return static_cast<int>(str_.size()); }
    BOOL IsEmpty() const { return str_.empty(); }
    void Empty() { str_.clear(); }
    // Out of range: GetAt gives 0 and SetAt does nothing.
    TCHAR GetAt(int index) const;
    void SetAt(int index, TCHAR ch);
    TCHAR operator[](int index) const { return GetAt(index); }

    operator LPCTSTR() const { return str_.c_str(); }
    LPCTSTR GetString() const { return str_.c_str(); }
    const std::string& str() const { return str_; }

    // The buffer holds at least minLength bytes plus a terminating NUL; the
    // length is settled by ReleaseBuffer (-1: up to the first NUL).
    LPTSTR GetBuffer(int minLength = 0);
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(TCHAR ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, TCHAR b);
    friend CString operator+(TCHAR a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) { return a.str_ == b.str_; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
        return a.str_ <=> b.str_;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) {
        return a.Compare(b) <=> 0;
    }

    // Byte order, as unsigned bytes: -1, 0 or 1.
    int Compare(LPCTSTR text) const;
    // Folds ASCII letters only.
    int CompareNoCase(LPCTSTR text) const;
    int Collate(LPCTSTR text) const { return Compare(text); }

    CString Mid(int first, int count) const;
    CString Mid(int first) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // -1 when absent or when start is negative or past the end. A text is
    // found only where it begins and ends on character boundaries.
    int Find(TCHAR ch, int start = 0) const;
    int Find(LPCTSTR text, int start = 0) const;
    int ReverseFind(TCHAR ch) const;
    // First character that is also a character of set.
    int FindOneOf(LPCTSTR set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // No argument: ASCII white space; a set matches any of its characters.
    CString& Trim();
    CString& Trim(TCHAR ch);
    CString& Trim(LPCTSTR set);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR ch);
    CString& TrimLeft(LPCTSTR set);
    CString& TrimRight();
    CString& TrimRight(TCHAR ch);
    CString& TrimRight(LPCTSTR set);

    // Return the number of replacements / removals (0 when old equals new).
    int Replace(TCHAR oldCh, TCHAR newCh);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(TCHAR ch);
    // Return the new length.
    int Insert(int index, TCHAR ch);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    CString SpanIncluding(LPCTSTR set) const;
    CString SpanExcluding(LPCTSTR set) const;
    // Skips leading delimiters and returns the next token, moving start past
    // the delimiter that ends it; at the end returns empty and sets start
    // to -1.
    CString Tokenize(LPCTSTR delimiters, int& start) const;

    // printf formatting of any length; CString and std::string arguments are
    // passed as their text. A null format gives an empty string.
    template <class... Args>
    void Format(LPCTSTR format, const Args&... args) {
        FormatUnchecked(format, FormatArg(args)...);
    }
    template <class... Args>
    void AppendFormat(LPCTSTR format, const Args&... args) {
        AppendFormatUnchecked(format, FormatArg(args)...);
    }
    void FormatV(LPCTSTR format, va_list args);
    void AppendFormatV(LPCTSTR format, va_list args);

private:
    template <class T>
    static decltype(auto) FormatArg(const T& value) {
        if constexpr (std::is_base_of_v<CString, T>) {
            return value.GetString();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value.c_str();
        } else {
            static_assert(std::is_scalar_v<T> || std::is_array_v<T>,
                          "only scalars, arrays, CString and std::string can be formatted");
            return value;
        }
    }
    void FormatUnchecked(LPCTSTR format, ...);
    void AppendFormatUnchecked(LPCTSTR format, ...);

    std::size_t CharLength(std::size_t pos) const;
    bool MatchesAt(std::size_t pos, std::string_view text) const;
    std::size_t SpanFrom(std::size_t pos, std::string_view set, bool inSet) const;
    std::size_t FindByte(TCHAR ch, std::size_t start) const;
    void TrimLeftSet(std::string_view set);
    void TrimRightSet(std::string_view set);

    std::string str_;
};

// Shows GBK text readably in test failures; defined by the test support
// library, so only test programs may use it.
void PrintTo(const CString& text, std::ostream* os);
