/*
 * Keeps read marks as lines of text, one file per information id, and turns them into icon
 * numbers. LoadInfoCacheFile fills a caller's map from the file and ReadMarkImage looks an item's
 * caption up in that map. AddToInfoCacheList writes to the file alone, so a map loaded earlier
 * lacks the new mark until it is loaded again or the caller enters it.
 */
#include "info/InfoReadMarks.h"

#include <optional>
#include <string>
#include <string_view>

#include "info/InfoAttachFileApi.h"
#include "info/InfoCaptionApi.h"
#include "platform/base/TextPiecesApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/FileSystem.h"

namespace {

// ReadMarkImage adds 1 to these for a read item, so each number's successor must stay its read
// icon.
constexpr int kUnreadToday = 2;
constexpr int kUnreadOlder = 4;

CString ReadMarksFile(LONG infoId, const CString& folderName) {
    const CString folder =
        GetAttachTempFolder(infoId, folderName.IsEmpty() ? CString(kDefaultInfoMarkFolder) : folderName);
    if (folder.IsEmpty()) return CString();
    CString path;
    // The folder is joined to the number with nothing between, so it has to end in a backslash.
    path.Format("%s%d.dat", folder.GetString(), static_cast<int>(infoId));
    return path;
}

}  // namespace

LONG InfoRecordId(const InfoIndexRecord& record) { return record.Get<LONG>(InfoIndexRecord::kIdOffset); }

int LoadInfoCacheFile(InfoReadMarks& marks, LONG infoId, const CString& folderName) {
    marks.clear();
    const CString path = ReadMarksFile(infoId, folderName);
    if (path.IsEmpty()) return 0;
    const std::optional<std::string> text = plat::ReadFileContents(path.GetString());
    if (!text) return 0;
    // emplace ignores a repeated line, so the size returned counts distinct marks.
    plat::ForEachPiece(*text, "\r\n", [&](std::string_view line) { marks.emplace(std::string(line), infoId); });
    return static_cast<int>(marks.size());
}

int AddToInfoCacheList(const CString& mark, LONG infoId, const CString& folderName) {
    if (mark.IsEmpty()) return 0;
    const CString path = ReadMarksFile(infoId, folderName);
    if (path.IsEmpty()) return -1;
    CFile file;
    // modeNoTruncate keeps the marks already there; modeCreate without it would empty the file.
    if (!file.Open(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate)) return 0;
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    // Shrinks the buffer to the bytes really read, so no zero padding joins the last line.
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    bool present = false;
    plat::ForEachPiece(text, "\r\n", [&](std::string_view line) { present = present || line == mark.GetString(); });
    if (present) return 1;
    file.SeekToEnd();
    const std::string line = std::string(mark.GetString()) + "\r\n";
    try {
        file.Write(line.data(), static_cast<UINT>(line.size()));
    } catch (CFileException* error) {
        error->Delete();
        return 0;
    }
    return 1;
}

int ReadMarkImage(const InfoIndexRecord& record, const InfoReadMarks& marks, LONG today) {
    const int unread = record.Date() == today ? kUnreadToday : kUnreadOlder;
    return marks.count(FormatInfoDateTime(record).GetString()) != 0 ? unread + 1 : unread;
}
