/*
 * Reads and writes the shell tests' files as raw bytes and builds their paths from the program's
 * folders.
 */
#include "tests/shell/ShellFiles.h"

#include "foundation/AppPath.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"

namespace shelltest {

// Replaces an existing file; binary mode keeps the line ends as given.
void WriteTextFile(const CString& path, const std::string& bytes) {
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::string ReadTextFile(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return std::string();
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

bool FileExists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The name is appended as it is, so the folder path must end in its separator.
CString SelfDirFile(const CString& name) { return GetAppPath(kPathSelfDir) + name; }

CString SettingFile(const CString& name) { return GetAppPath(kPathSetting) + name; }

}  // namespace shelltest
