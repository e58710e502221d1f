/*
 * Turns an import path into a list of sources, and each source into a reader. The list version
 * expands a folder or an archive, and the reader version is then called for each entry of that
 * list. Both test in the same order: no extension means a folder, then archives, then the known
 * file types. Unpacked files share one folder that the next unpacking clears, so they must be read
 * before that.
 */
#include "disk/jobs/ImportSources.h"

#include <algorithm>

#include "comm/MarketType.h"
#include "disk/jobs/DadFileReader.h"
#include "disk/files/UnpackToFolder.h"
#include "disk/jobs/VtqFileReader.h"
#include "foundation/AppPath.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"

namespace importsources {

// The file's first four bytes 50 4B 03 04, read as a little-endian DWORD.
constexpr DWORD kZipSignature = 0x04034B50;

bool IsFolder(const CString& path) {
    const DWORD attributes = GetFileAttributes(path);
    // The failure value has all bits set, the directory bit too, so it must be ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the last component of the path has an extension; a path ending
// in a separator, or naming a folder, has none.
bool HasAnyExtension(const CString& path) {
    const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    // In "C:\a.b\c" the dot lies before the last separator and does not count. With neither in the
    // path both positions are -1, which also means no extension.
    return path.ReverseFind('.') > separator && !IsFolder(path);
}

// The content is looked at as well, so an archive under another extension is still unpacked.
bool IsZipSource(const CString& path) { return HasExtension(path, "zip") || IsZipFile(path); }

// The import's own unpacking folder below the program folder.
CString UnzipFolder() { return GetAppFolder() + "$&Temp^\\"; }

// The last component of a path, and the path without it.
CString CutLastComponent(CString& path) {
    // "D:\DATA\shase\DAY\" returns "DAY" and leaves "D:\DATA\shase". Without a separator the whole
    // text is returned and the path becomes empty.
    path.TrimRight('\\');
    const int separator = path.ReverseFind('\\');
    const CString last = path.Mid(separator + 1);
    path = path.Left(separator < 0 ? 0 : separator);
    return last;
}

void AppendFolder(CString folder, std::vector<CString>& list) {
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
    const CString name = folder.Left(folder.GetLength() - 1);
    // Any folder whose name ends in "data", in either case, stands for its two day folders:
    // "D:\DATA" gives "D:\DATA\shase\DAY\" and "D:\DATA\sznse\DAY\".
    if (name.GetLength() >= 4 && name.Right(4).CompareNoCase("DATA") == 0) {
        list.push_back(folder + "shase\\DAY\\");
        list.push_back(folder + "sznse\\DAY\\");
    } else {
        list.push_back(folder);
    }
}

}  // namespace importsources

BOOL HasExtension(const CString& path, LPCTSTR extension) {
    const int dot = path.ReverseFind('.');
    if (dot < 0) return 0;
    CString text = path.Mid(dot + 1);
    // Spaces after the extension are dropped, so "a.dad " still matches "dad".
    text.Trim();
    return text.CompareNoCase(extension) == 0 ? 1 : 0;
}

// A file that cannot be opened or has fewer than four bytes is no archive.
BOOL IsZipFile(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return 0;
    DWORD signature = 0;
    try {
        if (file.Read(&signature, sizeof signature) != sizeof signature) return 0;
    } catch (CFileException* error) {
        error->Delete();
        return 0;
    }
    return signature == importsources::kZipSignature ? 1 : 0;
}

int UnzipToList(const CString& zipPath, std::vector<CString>& list) {
    const CString folder = importsources::UnzipFolder();
    // The listing below takes each file it finds, so files of an earlier archive must be gone.
    DeleteFolderTree(folder);
    CreateFolderPath(folder, TRUE);
    if (UnpackToFolder(folder, zipPath)) {
        CFileFind finder;
        BOOL more = finder.FindFile(folder + "*.*");
        while (more) {
            // FindNextFile has to run before the finder's details can be read, and it returns 0
            // while standing on the last file. That file is therefore still handled before the
            // loop ends.
            more = finder.FindNextFile();
            if (!finder.IsDots() && !finder.IsDirectory()) list.push_back(finder.GetFilePath());
        }
    }
    return static_cast<int>(list.size());
}

// Reads the market from the last two folder names, as AppendFolder builds them: "shase\DAY\" gives
// Shanghai. 0 means no single market, and the driver then reads all stocks.
WORD ImportSourceMarket(const CString& source) {
    CString rest = source;
    if (importsources::CutLastComponent(rest).CompareNoCase("DAY") != 0) return 0;
    const CString market = importsources::CutLastComponent(rest);
    if (market.CompareNoCase("shase") == 0) return kMarketShanghai;
    if (market.CompareNoCase("sznse") == 0) return kMarketShenzhen;
    return 0;
}

void ClassifyImportSource(const CString& path, std::vector<CString>& list) {
    if (!importsources::HasAnyExtension(path)) {
        importsources::AppendFolder(path, list);
    } else if (importsources::IsZipSource(path)) {
        UnzipToList(path, list);
    } else if (HasExtension(path, "dad") || HasExtension(path, "vtq")) {
        list.push_back(path);
    }
}

ImportReader ClassifyImportSource(const CString& path, CBarSource* folderReader) {
    ImportReader source;
    if (!importsources::HasAnyExtension(path)) {
        // The folder reader is borrowed from the caller, while the readers for single files below
        // are owned by the result.
        source.kind |= kImportFolder;
        source.reader = folderReader;
    } else if (importsources::IsZipSource(path)) {
        // Archives are unpacked into the list of sources, never read whole.
    } else if (HasExtension(path, "dad") || HasExtension(path, "vtq")) {
        source.kind |= kImportSingleFile;
        if (HasExtension(path, "dad")) {
            source.fileReader = std::make_unique<DadFileReader>();
        } else {
            source.fileReader = std::make_unique<VtqFileReader>();
        }
        source.reader = source.fileReader.get();
    } else {
        source.kind |= kImportUnknownFile;
    }
    return source;
}
