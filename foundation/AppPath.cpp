/*
 * Builds the paths of the application's folders and files from the folder of the running module,
 * and creates, deletes and names files and folders. The module's folder is read once and kept for
 * good, while the info data folder is cached under a lock until it is reset. Folder paths carry a
 * trailing backslash so that names can be appended directly. Asking for a path can create its
 * folder.
 */
#include "foundation/AppPath.h"

#include <cstring>
#include <mutex>
#include <string_view>

#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FindFileApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProjectLock.h"

namespace {

// Subfolders by path type; null where the type has a rule of its own or
// takes the default.
constexpr const char* kAppSubfolders[] = {
    nullptr,         "SaveDrawInfo\\", "SaveGridInfo\\",     "SavePageInfo\\", "Setting\\",
    "SelfDir\\",     "SelfMenu\\",     "SelfTemp\\",         "DownloadDataTemp\\", nullptr,
    "InfoData\\",    nullptr,          "QQBasePath\\",       "Memo\\",         "FinancialData\\",
    "html\\",        "Keyboard\\",     nullptr,              "FenshiDat\\",    "InitDat\\",
    "XiaDan\\",      "修改数据\\",     "板块指数\\",         "ExternDll\\",    "SplitDir\\",
    "SplitRestoreDir\\", "SplitSetting\\", nullptr,          "Face\\",
};
constexpr int kAppSubfolderCount = static_cast<int>(sizeof kAppSubfolders / sizeof kAppSubfolders[0]);

// A file of that name counts as existing too.
bool AppPathExists(LPCTSTR path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Failures are left for the caller to meet when it opens a file.
CString EnsureAppFolder(const CString& folder) {
    if (!AppPathExists(folder)) CreateDirectory(folder, nullptr);
    return folder;
}

CString ReadAppFolder() {
    char module[MAX_PATH] = {};
    GetModuleFileName(HMODULE{}, module, MAX_PATH);
    const CString path(module);
    // The backslash stays: "C:\App\run.exe" gives "C:\App\". Without any backslash the search
    // yields -1 and the folder is empty.
    return path.Left(path.ReverseFind('\\') + 1);
}

const CString& AppFolderCache() {
    static const CString folder = ReadAppFolder();
    return folder;
}

bool IsDotFolderEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Deletes what the folder holds; the listing stops at the first file that
// cannot be deleted.
void DeleteFolderContents(const CString& folder) {
    WIN32_FIND_DATA found;
    const HANDLE search = FindFirstFile(folder + "*.*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Following ".." would lead the deletion out into the parent folder.
        if (IsDotFolderEntry(found.cFileName)) continue;
        const CString path = folder + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The result is ignored, so a subfolder that cannot be removed does not end the
            // listing.
            DeleteFolderTree(path);
        } else if (!DeleteFile(path)) {
            break;
        }
    } while (FindNextFile(search, &found));
    FindClose(search);
}

struct InfoDataCache {
    plat::Mutex lock;
    CString path;
};

InfoDataCache& InfoDataFolderCache() {
    static InfoDataCache cache;
    return cache;
}

CString InfoDataFolder() {
    InfoDataCache& cache = InfoDataFolderCache();
    // Held over both the check and the fill, so threads asking at once build the path only once.
    const std::lock_guard guard(cache.lock);
    if (!cache.path.IsEmpty()) return cache.path;
    const plat::AppProfile* profile = GetApplicationProfile();
    // Nothing is cached without a profile, so a later call tries again.
    if (profile == nullptr) return CString();
    // When the profile has no entry, the default leads to "InfoData\pelm\" below the application
    // folder.
    cache.path = GetAppFolder() + "InfoData\\" +
                 profile->GetProfileString("数据读取路径", "当前缺省资讯数据路径", "pelm");
    // Character-wise: a double-byte character may end in the byte of "\".
    if (cache.path.ReverseFind('\\') != cache.path.GetLength() - 1) cache.path += '\\';
    return cache.path;
}

}  // namespace

CString GetAppFolder() { return AppFolderCache(); }

CString GetProgramFilePath() {
    char module[MAX_PATH] = {};
    ::GetModuleFileName(HMODULE(), module, MAX_PATH);
    return module;
}

// The first call reads and caches the folder; TRUE means it came out empty.
BOOL PrimeAppFolder() { return AppFolderCache().IsEmpty(); }

CString GetAppPath(int pathType, WORD marketType) {
    switch (pathType) {
        case kPathBlock:
        case kPathSelfBlock:
            // The market prefix becomes part of the folder name: 0x1000 gives "HQBlock\", a type
            // without a prefix plain "Block\".
            return EnsureAppFolder(GetAppFolder() + GetMarketPrefix(marketType) + "Block\\");
        case kPathUserDefineIndexFile:
            // The file name is appended after the folder is ensured, so that no folder is created
            // under the file's name.
            return EnsureAppFolder(GetAppFolder() + "UserDefineIndex\\") + "UserDefineIndex.dat";
        case kPathInfoDataCurrent:
            return InfoDataFolder();
        default: {
            // The range is tested before the table is indexed; types outside it and null entries
            // both end in "Default\".
            const bool listed = pathType >= 0 && pathType < kAppSubfolderCount && kAppSubfolders[pathType];
            return EnsureAppFolder(GetAppFolder() + (listed ? kAppSubfolders[pathType] : "Default\\"));
        }
    }
}

CString GetAdvanceFileCfgPath() {
    // Computed at the first call only, so later calls do not check the folder again.
    static const CString path = GetAppPath(kPathSetting) + "AdvanceFile.cfg";
    return path;
}

CString GetOptionsFilePath() { return GetAppPath(kPathSetting) + "FilterMenu.cfg"; }

CString GetApplicationIniName() { return GetAppPath(kPathSetting) + "JolenStar.ini"; }

CString GetMarketPrefix(WORD marketType) {
    // Only the top four bits count: 0x1101 gives "HQ". A type with two of them set, such as
    // 0x3000, matches no case and has no prefix.
    switch (marketType & 0xF000) {
        case 0x1000: return "HQ";
        case 0x2000: return "GG";
        case 0x4000: return "QH";
        case 0x8000: return "WH";
        default: return CString();
    }
}

CString GetSettingsArchiveName(int pathType) {
    switch (pathType) {
        case kPathSetting: return "_selfSetting.zip";
        case kPathSelfDir: return "_selfSelfDir.zip";
        case kPathExternDll: return "_selfExternDll.zip";
        case kPathSplitDir: return "_selfSplitDir.zip";
        case kPathSplitRestoreDir: return "_selfSplitRestoreDir.zip";
        case kPathSplitSetting: return "_selfSplitSetting.zip";
        case kPathSelfBlock: return "selfBlock.zip";
        case kPathFace: return "_selfFace.zip";
        default: return CString();
    }
}

BOOL CreateFolderPath(const CString& path, BOOL allLevels) {
    if (AppPathExists(path)) return TRUE;
    if (!allLevels) {
        CreateDirectory(path, nullptr);
        return TRUE;
    }
    CString partial;
    int start = 0;
    // For "C:\A\B" the loop tries "C:", "C:\A" and "C:\A\B", creating what is absent. Tokenize
    // sets start to -1 when no piece is left.
    for (CString piece = path.Tokenize("\\", start); start >= 0; piece = path.Tokenize("\\", start)) {
        partial += piece;
        if (!AppPathExists(partial) && !CreateDirectory(partial, nullptr)) return FALSE;
        partial += '\\';
    }
    return TRUE;
}

BOOL DeleteFolderTree(const CString& path) {
    // With the backslash added below, an empty path would name the root of the current drive.
    if (path.IsEmpty()) return FALSE;
    if (!AppPathExists(path)) return TRUE;
    CString folder = path;
    folder.Replace('/', '\\');
    // Leaves exactly one trailing backslash, which the deletion relies on when it appends names:
    // "D:/a//" becomes "D:\a\".
    folder.TrimRight('\\');
    folder += '\\';
    DeleteFolderContents(folder);
    // Only an empty folder can be removed, so the result also tells whether all its contents went.
    return RemoveDirectory(folder);
}

BOOL MakeValidFileName(CString& path) {
    char drive[_MAX_DRIVE];
    char dir[_MAX_DIR];
    char name[_MAX_FNAME];
    char ext[_MAX_EXT];
    _splitpath(path, drive, dir, name, ext);
    CString baseName(name);
    const int bad = baseName.FindOneOf("/\\:*?\"<>|");
    // Cuts the name at the first forbidden character and keeps the extension: "C:\a\b?c.txt"
    // becomes "C:\a\b.txt".
    if (bad >= 0) baseName = baseName.Left(bad);
    path.Format("%s%s%s%s", drive, dir, baseName, ext);
    return TRUE;
}

void MakeValidFileName(CString& text, char replacement) {
    // Takes the text as a bare name, so separators and colons are replaced too: "a/b:c" with '_'
    // becomes "a_b_c".
    for (const char invalid : std::string_view("/\\:*?\"<>|")) text.Replace(invalid, replacement);
}

void ResetAppPathCache() {
    InfoDataCache& cache = InfoDataFolderCache();
    const std::lock_guard guard(cache.lock);
    // The next request reads the profile again; the application folder stays cached.
    cache.path.Empty();
}
