#pragma once
// What an import of day bars reads: ".vtq" and ".dad" files, folders of
// bar files, and zip archives of these, sorted into a list of sources,
// and the reader of each source.

#include <memory>
#include <vector>

#include "disk/files/CBarSource.h"
#include "platform/base/CString.h"

// Kind word of a source: the bar period in bits 0x00F0 (day bars), a
// single file or a folder in the high nibble.
inline constexpr WORD kImportDayBars = 0x0010;
inline constexpr WORD kImportPeriodBits = 0x00F0;
inline constexpr WORD kImportSingleFile = 0x1000;
inline constexpr WORD kImportFolder = 0x2000;
inline constexpr WORD kImportUnknownFile = 0x6000;
inline constexpr WORD kImportSourceBits = 0xF000;

// The reader of one source: a new file reader it owns, or the folder
// reader it was given; none for a source it cannot read.
struct ImportReader {
    WORD kind = kImportDayBars;
    std::unique_ptr<CBarSource> fileReader;
    CBarSource* reader = nullptr;

    CBarSource* operator->() const { return reader; }
    explicit operator bool() const { return reader != nullptr; }
};

// 1 when the text after the path's last ".", trimmed, is the extension
// (any case); 0 without a ".".
BOOL HasExtension(const CString& path, LPCTSTR extension);
// 1 when the file starts with the zip signature "PK\3\4".
BOOL IsZipFile(const CString& path);
// Unpacks the archive into the import's own temporary folder, emptied
// first, and appends the full path of every file unpacked to the list;
// the list's size.
int UnzipToList(const CString& zipPath, std::vector<CString>& list);

// Appends the sources of a path: a ".vtq" or ".dad" file itself, the
// files of a zip archive, a folder, or for a folder whose name ends in
// "DATA" (any case) its day folders "shase\DAY\" and "sznse\DAY\". Files
// of other kinds add nothing.
void ClassifyImportSource(const CString& path, std::vector<CString>& list);
// The market of a day folder of a "DATA" folder ("shase\DAY\" 0x1100,
// "sznse\DAY\" 0x1200, any case), whose files belong to that market's
// stocks only; 0 for any other source.
WORD ImportSourceMarket(const CString& source);
// The reader of one source: a ".vtq" or ".dad" reader for such a file,
// the folder reader for a folder (bars read from the folder named by
// SetBarImportFolder), else none.
ImportReader ClassifyImportSource(const CString& path, CBarSource* folderReader);
