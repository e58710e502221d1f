/*
 * Parses a service's text answer into a table of cells and gives access to it by row and column.
 * ParseAnswer checks the header, splits the text, tests the counts against the number of fields
 * and matches the column names; the table is replaced after all of these pass. The readers depend
 * on m_valid, so after a refused answer they return -1 or an empty text, and the reason is in the
 * error text. Cells are views into m_text, so the two must be replaced or cleared together.
 */
#include "info/service/CInfoServiceRecord.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "comm/PacketReader.h"
#include "comm/TextPacket.h"
#include "info/service/ServiceFunctions.h"
#include "info/service/ServiceTextApi.h"

namespace {

// An error table: its code and message after the counts and both names.
constexpr std::size_t kErrorCodeField = 4;
constexpr std::size_t kErrorTextField = 5;
constexpr std::string_view kRecordSeparator("\x01", 1);

// A count of the table, -1 for one that is not a number of fields.
long long TableCount(std::string_view field) {
    // Text that does not start with a number reads as 0, not as -1; negative values and those
    // above the int range give -1.
    const long long count = std::strtoll(std::string(field).c_str(), nullptr, 10);
    return count < 0 || count > std::numeric_limits<int>::max() ? -1 : count;
}

}  // namespace

// Until an answer has been mapped, each column stands at its own position.
CInfoServiceRecord::CInfoServiceRecord(const InfoServiceFunction& function) : m_function(function) {
    for (std::size_t column = 0; column < function.columnCount; ++column) {
        m_columnNames.emplace_back(function.columns[column]);
        m_columnMap.push_back(static_cast<int>(column));
    }
}

SHORT CInfoServiceRecord::GetFunctionNo() const { return m_function.number; }

CString CInfoServiceRecord::BuildDefaultRequest() const { return m_function.defaultRequest(); }

int CInfoServiceRecord::GetColumnCount() const { return m_valid != 0 && m_rows > 0 ? static_cast<int>(m_columns) : -1; }

int CInfoServiceRecord::GetRowCount() const { return m_valid != 0 ? static_cast<int>(m_rows) : -1; }

int CInfoServiceRecord::GetColumn(int column, std::vector<CString>& values) const {
    // An invalid table has a column count of -1, so this test refuses every index and leaves the
    // caller's values untouched.
    if (column < 0 || column >= GetColumnCount()) return -1;
    values.clear();
    for (std::size_t row = 0; row < m_rows; ++row) values.emplace_back(Cell(row, static_cast<std::size_t>(column)));
    return static_cast<int>(values.size());
}

int CInfoServiceRecord::GetRow(int row, std::vector<CString>& values) const {
    if (row < 0 || row >= GetRowCount()) return -1;
    values.clear();
    for (std::size_t column = 0; column < m_columns; ++column) {
        values.emplace_back(Cell(static_cast<std::size_t>(row), column));
    }
    return static_cast<int>(values.size());
}

CString CInfoServiceRecord::GetCell(int row, int column) const {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return CString();
    return CString(Cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column)));
}

// Gives the position in the answer's table, which is what GetCell expects. If the record names A,
// B and the answer sends B, A, then looking up A gives 1.
int CInfoServiceRecord::FindColumn(LPCTSTR name) const {
    const int known = FindStringNoCase(m_columnNames, name, 0);
    return m_valid != 0 && known >= 0 ? m_columnMap[static_cast<std::size_t>(known)] : -1;
}

std::string_view CInfoServiceRecord::Cell(std::size_t row, std::size_t column) const {
    // No range check is made here; callers compare with the counts first. With 3 columns the
    // values start at 5, so row 1, column 2 is field 5 + 1 * 3 + 2 = 10.
    return m_fields[m_firstValue + row * m_columns + column];
}

void CInfoServiceRecord::Reset() {
    m_valid = 0;
    m_fields.clear();
    m_text.clear();
    m_rows = m_columns = 0;
}

// Returns 0 so that ParseAnswer can store the reason and leave in one statement.
int CInfoServiceRecord::Refuse(const CString& text) {
    m_errorText = text;
    return 0;
}

int CInfoServiceRecord::ParseAnswer(const BYTE* textHeader, std::size_t length) {
    m_valid = 0;
    m_errorCode = 0;
    m_errorText.Empty();
    const PacketReader answer(textHeader, static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
    const auto header = answer.Get<TextPacketHeader>(0);
    // A differing function number is still accepted if the marker is 1.
    if (!answer.Holds(0, sizeof header) || (header.function != m_function.number && header.marker != 1)) {
        return Refuse("无效,或者功能号错误!!");
    }
    CString incomplete;
    incomplete.Format("%d 待解析的数据不完整!!", static_cast<int>(header.function));
    // The text must lie in the bytes given.
    const std::uint32_t textLength = header.textLength;
    if (!answer.Holds(sizeof header, textLength)) return Refuse(incomplete);
    // The table keeps its own copy of the text, the fields pointing into it.
    const std::string_view text = answer.Bytes(sizeof header, textLength);
    // The copy is needed because the caller's bytes need not outlive this call, while the fields
    // are read later.
    std::vector<char> copy(text.begin(), text.end());
    std::vector<std::string_view> fields;
    SplitText(std::string_view(copy.data(), copy.size()), fields, kRecordSeparator);
    const std::int32_t result = header.result;
    // Without two fields there are no counts to read. A lone field is taken as the service's
    // message, with the header's result as its code.
    if (fields.size() < 2) {
        m_errorCode = result;
        return Refuse(fields.empty() || fields[0].empty() ? incomplete : CString(fields[0]));
    }
    if (result != 0) {
        // An error table with its code and message, or nothing to read.
        if (fields.size() <= kErrorTextField) return Refuse(incomplete);
        m_errorCode = std::atoi(std::string(fields[kErrorCodeField]).c_str());
        return Refuse(CString(fields[kErrorTextField]));
    }
    const long long columns = TableCount(fields[0]);
    const long long rows = TableCount(fields[1]);
    if (columns < 0 || rows < 0) return Refuse(incomplete);
    // The fields are two counts, one row of names and the value rows: 3 columns and 4 rows need 3
    // * (4 + 1) + 2 = 17. Both counts fit an int, so the 64-bit product cannot overflow. The test
    // also ensures that the names taken below lie within the fields.
    if (static_cast<unsigned long long>(columns) * static_cast<unsigned long long>(rows + 1) + 2 != fields.size()) {
        return Refuse("数据分解完成,传回数据个数和行列不匹配");
    }
    // Every column of the record must be present; additional columns in the answer are allowed.
    if (MapColumns(std::span(fields).subspan(2, static_cast<std::size_t>(columns))) != m_columnNames.size())
        return Refuse("返回表结构,和内部存储表格不匹配");
    // Moving a vector hands over its buffer, so the views in fields still point at the same
    // characters.
    m_text = std::move(copy);
    m_fields = std::move(fields);
    m_columns = static_cast<std::size_t>(columns);
    m_rows = static_cast<std::size_t>(rows);
    m_firstValue = 2 + m_columns;
    // A table without rows counts as parsed and returns 1, yet m_valid stays 0 and GetRowCount
    // gives -1.
    m_valid = m_rows > 0 ? 1 : 0;
    return 1;
}

std::size_t CInfoServiceRecord::MapColumns(std::span<const std::string_view> names) {
    // A mismatch can leave this map half filled, which does no harm because FindColumn returns -1
    // while m_valid is 0.
    m_columnMap.assign(m_columnNames.size(), 0);
    // Each of the record's columns counts once: a name given twice must
    // not stand in for one that is missing.
    std::vector<bool> found(m_columnNames.size(), false);
    std::size_t matches = 0;
    for (std::size_t column = 0; column < names.size(); ++column) {
        const int known = FindStringNoCase(m_columnNames, names[column], 0);
        if (known < 0 || found[static_cast<std::size_t>(known)]) continue;
        found[static_cast<std::size_t>(known)] = true;
        m_columnMap[static_cast<std::size_t>(known)] = static_cast<int>(column);
        ++matches;
    }
    return matches;
}
