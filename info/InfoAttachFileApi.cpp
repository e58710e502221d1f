#include "info/InfoAttachFileApi.h"

#include <cstring>
#include <string_view>

#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr DWORD kFileTypeNameLimit = 260;
// Types whose "open" runs code rather than showing a document.
constexpr const char* kRunnableTypes[] = {"exe", "com",  "bat", "cmd", "pif", "scr", "msi", "vbs", "vbe",
                                          "js",  "jse",  "wsf", "wsh", "hta", "cpl", "lnk", "reg", "sh",
                                          "bash", "desktop", "run", "bin", "py", "pl", "jar", "appimage"};

// Reads the default value of the key below HKEY_CLASSES_ROOT into data
// (null: only its size); its size in bytes, its zero included, goes to
// size. False when the key or the value cannot be read.
bool QueryClassesRootDefault(const CString& subKey, LPBYTE data, DWORD& size) {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    const bool read = RegQueryValueEx(key, "", nullptr, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read;
}

bool IsRunnableType(const CString& extension) {
    for (const char* type : kRunnableTypes) {
        if (extension.CompareNoCase(type) == 0) return true;
    }
    return false;
}

// An "open" command registered for the type below HKEY_CLASSES_ROOT
// (the program's own stand-in, which only tests and stored settings fill).
bool HasRegisteredOpenCommand(const CString& extension) {
    char typeName[kFileTypeNameLimit] = {};
    DWORD size = sizeof typeName;
    if (!QueryClassesRootDefault(extension, reinterpret_cast<LPBYTE>(typeName), size)) return false;
    const CString fileType(typeName, static_cast<int>(strnlen(typeName, sizeof typeName)));
    if (fileType.IsEmpty()) return false;
    // Only the command's length counts, so a command of any length is found.
    DWORD commandSize = 0;
    return QueryClassesRootDefault(fileType + "\\shell\\open\\command", nullptr, commandSize) && commandSize > 2;
}

}  // namespace

int FindShellOpenCommand(const CString& fileName) {
    if (fileName.IsEmpty()) return 0;
    CString extension = fileName;
    if (fileName[0] != '.') {
        const int dot = fileName.ReverseFind('.');
        if (dot < 0) return 0;
        extension = fileName.Mid(dot);
    }
    // A type whose "open" runs code is never opened (SaveAttachmentToTemp).
    if (IsRunnableType(extension.Mid(1))) return 0;
    // The desktop's default application is what "open" starts here.
    return HasRegisteredOpenCommand(extension) || ShellHasOpener(extension) ? 1 : 0;
}

CString GetAttachTempFolder(LONG infoId, const CString& folderName) {
    if (infoId <= 0 || folderName.IsEmpty() || InfoFileName(folderName) != folderName) return CString();
    CString folder;
    folder.Format("%sTemp\\%s\\%d\\", GetAppFolder().GetString(), folderName.GetString(), infoId);
    CreateFolderPath(folder, TRUE);
    return folder;
}

CString AttachmentExtension(const CString& fileName) {
    const int dot = fileName.ReverseFind('.');
    return dot < 0 ? CString() : fileName.Mid(dot + 1);
}

CString SaveAttachmentToTemp(const BYTE* data, DWORD length, const CString& extension) {
    char folder[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    if (GetTempPath(MAX_PATH, folder) == 0 || GetTempFileName(folder, "attach", 0, name) == 0) return CString();
    CString path = name;
    if (!extension.IsEmpty()) path += "." + extension;
    const std::string_view bytes(reinterpret_cast<const char*>(data), data != nullptr ? length : 0);
    if (!plat::ReplaceFileContents(path.GetString(), bytes)) return CString();
    if (IsRunnableType(extension)) {
        WriteRunLog(("attachment kept but not opened, a program or script: " + path).GetString());
        return path;
    }
    CWnd* main = AfxGetMainWnd();
    ShellExecute(main != nullptr ? main->GetSafeHwnd() : HWND(), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    return path;
}
