#include "disk/files/LocalDataPaths.h"

#include <mutex>
#include <set>
#include <string_view>

#include "comm/PacketTypes.h"
#include "disk/files/BarRequest.h"
#include "disk/files/FuturesMonthCode.h"
#include "disk/files/MarketDisplayName.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProjectLock.h"

namespace localpaths {

constexpr const char kDataPathSection[] = "数据读取路径";
constexpr const char kIntradayRootKey[] = "盘中数据";
constexpr const char kAfterHoursRootKey[] = "盘后数据";
constexpr const char kInfoFolderKey[] = "当前缺省资讯数据路径";

struct LocalDataRoots {
    plat::Mutex lock;
    CString afterHours;
    CString intraday;
    bool initialised = false;
    // Sub-folders made or found once; every path lookup would stat them.
    std::set<std::string> folders;
};

LocalDataRoots& Roots() {
    static LocalDataRoots roots;
    return roots;
}

void AddTrailingBackslash(CString& folder) {
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
}

// A value of the data-path section of the application profile; false
// without one.
bool ReadDataPathSetting(LPCTSTR key, LPCTSTR defaultValue, CString& value) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return false;
    value = profile->GetProfileString(kDataPathSection, key, defaultValue);
    // An empty entry shows the user where to set the folder.
    if (value.IsEmpty()) profile->WriteProfileString(kDataPathSection, key, "");
    return true;
}

CString ReadRootSetting(LPCTSTR key) {
    CString root;
    ReadDataPathSetting(key, "", root);
    AddTrailingBackslash(root);
    return root;
}

void CreateInfoFolders() {
    CString name;
    if (!ReadDataPathSetting(kInfoFolderKey, "duza", name)) name = "duza";
    CString folder = GetAppPath(kPathInfoData) + name;
    AddTrailingBackslash(folder);
    CreateFolderPath(folder, TRUE);
    for (const char* exchange : {"SHASE\\", "SZNSE\\"}) {
        for (const char* kind : {"INFO2\\", "INFO1\\", "F10\\"}) CreateFolderPath(folder + exchange + kind, TRUE);
    }
    CreateFolderPath(folder + "spec\\", TRUE);
}

// How a data kind names its files.
struct FileNaming {
    const char* subFolder = nullptr;
    const char* extension = "";
    bool extensionOnlyWithSubFolder = false;
    bool atRoot = false;  // the folder is the after-hours root
    bool folderOnly = false;
    const char* fixedName = nullptr;  // else the code text
    // Bar files: a futures contract's go by its month code.
    bool barFile = false;
};

// Bar files of a period: its sub-folder and extension; the last entry
// serves every other period.
struct PeriodFile {
    int period;
    const char* subFolder;
    const char* extension;
};

constexpr PeriodFile kDayBarFiles[] = {
    {7, "week", ".week"}, {30, "month", ".month"}, {90, "season", ".season"}, {360, "year", ".year"}, {0, "day", ".day"},
};
constexpr PeriodFile kFiveMinuteBarFiles[] = {
    {3, "min15", ".15"}, {6, "min30", ".30"}, {12, "min60", ".60"}, {24, "min120", ".120"}, {0, "min", ".nmn"},
};

template <std::size_t N>
FileNaming BarNaming(const PeriodFile (&files)[N], int period) {
    const PeriodFile* file = &files[N - 1];
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (files[i].period == period) file = &files[i];
    }
    return {.subFolder = file->subFolder, .extension = file->extension, .extensionOnlyWithSubFolder = true,
            .barFile = true};
}

FileNaming RootFile(const char* name) {
    FileNaming naming;
    naming.atRoot = true;
    naming.fixedName = name;
    return naming;
}

FileNaming NamingOf(WORD kind, int period) {
    switch (kind) {
        case kBarKindDay: return BarNaming(kDayBarFiles, period);
        case kBarKindFiveMinutes: return BarNaming(kFiveMinuteBarFiles, period);
        case kBarKindMinute: return {.subFolder = "min1", .extension = ".nmn", .barFile = true};
        case kPacketRanking81:
        case kPacketMassData: return {.subFolder = "OTHER", .folderOnly = true};
        case kPacketTrendDay:
        case kPacketAverageTrendDay: return {"tend", ".ten"};
        case kPacketQuoteTicks: return {"TICK", ".tik"};
        case kPacketTick16Records: return {"TICK", ".t16"};
        case kPacketFileTransfer: return RootFile("notice.txt");
        case kPacketBsoRecords: return {"tend", ".bso"};
        case kPacketFinance: return {"FINANCE", ".fin"};
        case kPacketShanghaiNewStocks: return RootFile("shNew.txt");
        case kPacketShenzhenNewStocks: return RootFile("szNew.txt");
        case kPacketNewStocksQl: return RootFile("qlNew.txt");
        case kPacketNewStocksQs: return RootFile("qsNew.txt");
        case kPacketBaseText: return {"BASE", ".txt"};
        case kPacketNewStocksQt: return RootFile("qtNew.txt");
        default: return {};
    }
}

bool EndsInBlank(const CString& text) {
    const std::string_view bytes = text.str();
    return !bytes.empty() && std::string_view(" \t\n\v\f\r").find(bytes.back()) != std::string_view::npos;
}

// A folder made or found once is not looked for again: the platform makes
// it again should it be deleted while the program runs.
void EnsureSubFolder(const CString& folder) {
    LocalDataRoots& roots = Roots();
    const std::lock_guard guard(roots.lock);
    if (roots.folders.count(folder.str()) != 0) return;
    if (!CreateFolderPath(folder, TRUE)) return;
    plat::KeepFolder(folder.str());
    roots.folders.insert(folder.str());
}

CString CodeText(const StockCode* code, int mode) {
    if (code == nullptr) return CString();
    return mode == kPathModeShortCode ? StockCodeFileText(*code) : code->GetCode();
}

// A code from a packet or a file names a file of its folder only: no
// folder separator, drive, "." or "..".
bool IsFileNameCode(const CString& text) { return text.IsEmpty() || plat::IsBareFileName(text); }

// The folder, the name and the extension; empty for a name that is no bare
// file name.
CString FilePath(const CString& folder, const CString& name, const char* extension) {
    if (!IsFileNameCode(name)) return CString();
    CString path = folder + name;
    // Trimming walks the whole path for its double-byte characters; a path
    // whose last byte is no blank (which no such character ends in) keeps all.
    if (EndsInBlank(path)) path.TrimRight();
    return path + extension;
}

// A futures contract's bar file goes by its month code (CU2604 -> CU04).
// A file stored under the full code before keeps serving the contract
// while no month-code file exists, so no stored history is lost.
CString FuturesBarFilePath(const CString& folder, const StockCode& code, const StockCode& monthCode, int mode,
                           const char* extension) {
    const CString monthPath = FilePath(folder, CodeText(&monthCode, mode), extension);
    if (monthPath.IsEmpty() || plat::PathExists(monthPath.str())) return monthPath;
    const CString fullPath = FilePath(folder, CodeText(&code, mode), extension);
    return !fullPath.IsEmpty() && plat::PathExists(fullPath.str()) ? fullPath : monthPath;
}

}  // namespace localpaths

void InitLocalDataPaths() {
    localpaths::LocalDataRoots& roots = localpaths::Roots();
    const std::lock_guard guard(roots.lock);
    if (roots.initialised) return;
    roots.afterHours = localpaths::ReadRootSetting(localpaths::kAfterHoursRootKey);
    roots.intraday = localpaths::ReadRootSetting(localpaths::kIntradayRootKey);
    if (roots.afterHours.IsEmpty()) roots.afterHours = GetAppFolder() + "data\\";
    if (roots.intraday.IsEmpty()) roots.intraday = GetAppFolder() + "LOND\\dat\\";
    CreateFolderPath(roots.afterHours + "qsinfo\\", TRUE);
    CreateFolderPath(roots.afterHours + "OTHER\\", TRUE);
    CreateFolderPath(roots.intraday, TRUE);
    localpaths::CreateInfoFolders();
    roots.initialised = true;
}

CString GetAfterHoursDataRoot() {
    const std::lock_guard guard(localpaths::Roots().lock);
    return localpaths::Roots().afterHours;
}

CString GetIntradayDataRoot() {
    const std::lock_guard guard(localpaths::Roots().lock);
    return localpaths::Roots().intraday;
}

void ResetLocalDataPaths() {
    localpaths::LocalDataRoots& roots = localpaths::Roots();
    const std::lock_guard guard(roots.lock);
    roots.afterHours.Empty();
    roots.intraday.Empty();
    roots.initialised = false;
    roots.folders.clear();
}

CString GetLocalDataFilePath(const StockCode* code, WORD kind, int mode, LPCTSTR folder, int period) {
    const CString root = GetAfterHoursDataRoot();
    if (root.IsEmpty()) return CString();
    const localpaths::FileNaming naming = localpaths::NamingOf(kind, period);
    const bool hasFolder = folder != nullptr && *folder != '\0';
    CString path;
    if (naming.atRoot) {
        path = root;
    } else if (hasFolder || code == nullptr) {
        path = folder;
    } else {
        path = root + GetMarketDisplayName(code->marketType) + "\\";
    }
    if (path.IsEmpty()) return path;
    const bool withSubFolder = naming.subFolder != nullptr && (mode == kPathModeForceSubFolder || !hasFolder);
    if (withSubFolder) {
        path += CString(naming.subFolder) + "\\";
        localpaths::EnsureSubFolder(path);
    }
    if (naming.folderOnly) return path;
    const char* extension = withSubFolder || !naming.extensionOnlyWithSubFolder ? naming.extension : "";
    if (naming.fixedName != nullptr) return localpaths::FilePath(path, naming.fixedName, extension);
    StockCode monthCode;
    if (naming.barFile && FuturesMonthCode(code, &monthCode) != 0) {
        return localpaths::FuturesBarFilePath(path, *code, monthCode, mode, extension);
    }
    return localpaths::FilePath(path, localpaths::CodeText(code, mode), extension);
}

CString GetMarketDataFolder(WORD marketType, WORD kind, int period) {
    const CString root = GetAfterHoursDataRoot();
    const localpaths::FileNaming naming = localpaths::NamingOf(kind, period);
    if (root.IsEmpty() || naming.subFolder == nullptr || naming.atRoot) return CString();
    const CString folder = root + GetMarketDisplayName(marketType) + "\\" + naming.subFolder + "\\";
    localpaths::EnsureSubFolder(folder);
    return folder;
}

CString MakeOtherDataFileName(WORD marketType, WORD kind) {
    const CString root = GetAfterHoursDataRoot();
    if (root.IsEmpty()) return root;
    CString path = root + GetMarketDisplayName(marketType);
    path.TrimRight(" \\/");
    path += "\\OTHER\\";
    localpaths::EnsureSubFolder(path);
    if (kind == kPacketRanking81) path.AppendFormat("%X.GEN", static_cast<unsigned>(marketType));
    if (kind == kPacketMassData) path.AppendFormat("%X.MSS", static_cast<unsigned>(kind));
    return path;
}

CString StockCodeFileText(const StockCode& code) {
    // Shenzhen file names drop the first two code characters.
    const CString text = code.GetCode();
    return code.marketType >= 0x1200 && code.marketType <= 0x120F ? text.Mid(2, 4) : text;
}

std::unique_ptr<CFile> OpenLocalDataFile(const CString& path, BOOL openExisting) {
    if (path.IsEmpty()) return nullptr;
    const UINT mode = openExisting ? CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary
                                   : CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, mode)) return nullptr;
    return file;
}

ULONGLONG GetLocalFileSize(const CString& path) {
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_size : 0;
}
