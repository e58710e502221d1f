#pragma once
// A record of one of the consulting service's functions (ServiceFunctions.h):
// it knows the function's number, answer columns and default request,
// and keeps the last answer it took as a table of rows in the answer's
// column order. An answer is taken when it is a well-formed table whose
// columns include each of the record's (by name, without regard to case;
// extra columns are kept); it is valid only with at least one row. A
// refused answer leaves its error code and text.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoServiceFunction;

class CInfoServiceRecord {
public:
    explicit CInfoServiceRecord(const InfoServiceFunction& function);
    // The table's cells point into the record's own copy of the text.
    CInfoServiceRecord(const CInfoServiceRecord&) = delete;
    CInfoServiceRecord& operator=(const CInfoServiceRecord&) = delete;

    int IsValid() const { return m_valid; }
    // -1 when not valid; the columns of the answer.
    int GetColumnCount() const;
    // -1 when not valid.
    int GetRowCount() const;
    // The values of an answer column over all rows (the list cleared
    // first), their number; -1 when not valid or out of range.
    int GetColumn(int column, std::vector<CString>& values) const;
    // A copy of the row, its length; -1 when not valid or out of range.
    int GetRow(int row, std::vector<CString>& values) const;
    // The value at the row and answer column; empty when not valid or out
    // of range.
    CString GetCell(int row, int column) const;
    // The answer column of one of the record's columns; -1 for a name the
    // record lacks or without a valid answer.
    int FindColumn(LPCTSTR name) const;

    // The function's request with its default values.
    CString BuildDefaultRequest() const;
    // Takes in an answer: its text header and the bytes from there. 1
    // taken, 0 refused.
    int ParseAnswer(const BYTE* textHeader, std::size_t length);
    // Not valid, no table.
    void Reset();

    SHORT GetFunctionNo() const;
    int GetErrorCode() const { return m_errorCode; }
    const CString& GetErrorText() const { return m_errorText; }

private:
    int Refuse(const CString& text);
    // Maps the record's columns to the answer's; the number of matches.
    std::size_t MapColumns(std::span<const std::string_view> names);
    std::string_view Cell(std::size_t row, std::size_t column) const;

    const InfoServiceFunction& m_function;
    std::vector<CString> m_columnNames;
    int m_valid = 0;
    std::vector<int> m_columnMap;
    // The answer text (its buffer stays where it is when moved); the
    // fields are views into it, the values from m_firstValue row by row.
    std::vector<char> m_text;
    std::vector<std::string_view> m_fields;
    std::size_t m_firstValue = 0;
    std::size_t m_columns = 0;
    std::size_t m_rows = 0;
    int m_errorCode = 0;
    CString m_errorText;
};
