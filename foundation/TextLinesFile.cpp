/*
 * Reads a whole file, splits it with SplitString and keeps the lines that are not comments, or
 * writes the default text when reading fails.
 */
#include "foundation/TextLinesFile.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/TextSplit.h"
#include "platform/sys/FileSystem.h"

namespace {

bool IsCommentLine(const CString& line) { return line.Left(1) == ";" || line.Left(2) == "；"; }

}  // namespace

int LoadTextLines(const CString& path, std::vector<CString>& lines, const CString& defaultText) {
    lines.clear();
    const std::optional<std::string> text = plat::ReadFileContents(path.GetString());
    if (!text) {
        if (!defaultText.IsEmpty()) plat::ReplaceFileContents(path.GetString(), defaultText.str());
        return 0;
    }
    std::vector<CString> split;
    SplitString(CString(text->c_str()), "\r\n", split);
    for (CString& line : split) {
        // Empty lines are kept, so a file ending in CR LF yields a last empty line.
        if (!IsCommentLine(line)) lines.push_back(std::move(line));
    }
    return 1;
}
