/*
 * Builds paths inside the block folder and refuses names that could lead out of it, so callers
 * must be ready for an empty path.
 */
#include "foundation/BlockFolder.h"

#include <string_view>

#include "foundation/AppPath.h"
#include "platform/base/GbkText.h"
#include "platform/sys/CFile.h"

bool IsUnsafeBlockName(const CString& name) {
    const std::string_view text = name.str();
    // Byte by character: the second byte of a double-byte character may be
    // a backslash's.
    for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
        length = plat::GbkCharLength(text, pos);
        const char c = text[pos];
        if (length != 1) continue;
        // Two dots are refused anywhere, so "a..b" fails while "a.b" passes.
        if (c == '\\' || c == '/' || c == ':' || text.substr(pos, 2) == "..") return true;
    }
    return false;
}

CString GetBlockFolder() { return GetAppPath(kPathBlock, 0); }

CString GetBlockFolderFile(LPCTSTR fileName) {
    const CString name(fileName);
    return IsUnsafeBlockName(name) ? CString() : GetBlockFolder() + name;
}

CString GetBlockStockFilePath(CString name) {
    // Trimming comes first, so " x " and "x" lead to the same file.
    name.Trim();
    return IsUnsafeBlockName(name) ? CString() : GetBlockFolder() + name + ".blk";
}

BOOL CreateEmptyFile(LPCTSTR path) {
    CFile file;
    // The file is closed again when the local object goes out of scope.
    return file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
}
