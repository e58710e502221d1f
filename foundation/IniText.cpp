/*
 * Parses INI text held in memory in one forward pass. A trimmed copy of the text is cut into
 * lines, each line is classed as a section, a key or nothing of use, and WalkIniText tracks the
 * current section and fills the results. With a section name it gathers that section's keys, finds
 * one key's value, or both; with a null section it gathers the section names.
 */
#include "foundation/IniText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/RunLog.h"

namespace {

enum class IniTextLineKind { Skip, Section, Key };

struct IniTextLine {
    IniTextLineKind kind = IniTextLineKind::Skip;
    CString name;
    CString value;
};

IniTextLine ClassifyIniTextLine(CString line) {
    line.Trim();
    line.TrimRight("\r\n");
    // The empty test must come first: strchr also finds the zero character that ends its string.
    if (line.IsEmpty() || std::strchr(";,#$", line[0]) != nullptr) return {};
    if (line[0] == '[') {
        const int close = line.Find(']');
        // "[ab] x" gives "ab"; without a closing bracket the rest of the line is the name, so
        // "[ab" gives "ab" as well.
        CString name = close < 0 ? line.Mid(1) : line.Mid(1, close - 1);
        name.Trim();
        if (name.IsEmpty()) return {};
        return {IniTextLineKind::Section, name, CString()};
    }
    // Splits at the first "=", so "a=b=c" is the key "a" with the value "b=c".
    const int equals = line.Find('=');
    if (equals < 0) return {};
    CString key = line.Left(equals);
    CString value = line.Mid(equals + 1);
    key.Trim();
    value.Trim();
    if (key.IsEmpty()) return {};
    return {IniTextLineKind::Key, key, value};
}

// The lines of a trimmed text; the last line ends before the final byte of
// the given length.
class IniTextLines {
public:
    // Keeps a reference, so the text must outlive this object.
    IniTextLines(const CString& text, int length)
        : m_text(text), m_length(length), m_end(std::min(length, text.GetLength())) {}

    bool Next(CString& line) {
        if (m_pos >= m_end) return false;
        int lineEnd = m_text.Find('\n', m_pos);
        // A lone "\r" ends a line only when no "\n" is left in the text; the "\r" of a "\r\n" pair
        // stays on the line and is trimmed during classification.
        if (lineEnd < 0) lineEnd = m_text.Find('\r', m_pos);
        if (lineEnd < 0) {
            // The length is taken to count a closing byte: "k=12" with length 5 gives 5 - 1 - 0 =
            // 4 characters, the whole line, while length 4 would give "k=1".
            line = m_text.Mid(m_pos, m_length - 1 - m_pos);
            m_pos = m_end;
        } else {
            line = m_text.Mid(m_pos, lineEnd - m_pos);
            m_pos = lineEnd + 1;
        }
        return true;
    }

private:
    const CString& m_text;
    int m_length;
    int m_end;
    int m_pos = 0;
};

void WalkIniText(LPCTSTR section, LPCTSTR key, CString* value, std::vector<CString>* keys,
                 const CString& text, int length) {
    IniTextLines lines(text, length);
    bool inSection = false;
    for (CString raw; lines.Next(raw);) {
        const IniTextLine line = ClassifyIniTextLine(raw);
        if (line.kind == IniTextLineKind::Section) {
            if (section == nullptr) {
                if (keys != nullptr) keys->push_back(line.name);
            } else if (line.name == section) {
                inSection = true;
            } else if (inSection) {
                // The first header with another name ends the walk, so a later section of the same
                // name is not read.
                return;
            }
            continue;
        }
        if (line.kind == IniTextLineKind::Skip || !inSection) continue;
        if (keys != nullptr) keys->push_back(line.name);
        if (key != nullptr && value != nullptr && line.name == key) {
            // An empty value does not replace one already found. While keys are gathered the walk
            // goes on, so a later non-empty repeat of the key wins; otherwise the first match ends
            // it.
            if (!line.value.IsEmpty()) *value = line.value;
            if (keys == nullptr) return;
        }
    }
}

void LogIniTextFailure(const CString& description) {
    WriteErrorLine(kLogModuleFoundation, ".\\WriteReadStandardConfig", __LINE__, description);
}

}  // namespace

BOOL ParseIniText(LPCTSTR section, LPCTSTR key, CString* value, std::vector<CString>* keys,
                  const char* text, int length) {
    if (text == nullptr || length < 1) return FALSE;
    // Cleared only after the argument check, so a call refused there leaves both results as they
    // were.
    if (keys != nullptr) keys->clear();
    if (value != nullptr) value->Empty();
    try {
        // strnlen keeps the copy within length when the text has no zero byte, and ends it at the
        // first one otherwise.
        CString source(text, static_cast<int>(strnlen(text, static_cast<std::size_t>(length))));
        source.Trim();
        WalkIniText(section, key, value, keys, source, length);
    } catch (CFileException* error) {
        LogIniTextFailure(DescribeFileException(*error));
        error->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        LogIniTextFailure(kMemoryExceptionText);
        return FALSE;
    }
    // Any gathered key is enough for TRUE, even when the requested value was not found.
    if (keys != nullptr && !keys->empty()) return TRUE;
    return value != nullptr && !value->IsEmpty();
}
