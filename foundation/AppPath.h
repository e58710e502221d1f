#pragma once
// The program folder and its layout. All data lives in folders below the
// folder of the program file; a small integer, the path type, names each
// of them. The numbers are part of the program's vocabulary.
//
// Paths are program paths: GBK, "\" separators, folders end in "\".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

enum AppPathType : int {
    kPathBlock = 0,             // market prefix + "Block\"
    kPathSaveDrawInfo = 1,
    kPathSaveGridInfo = 2,
    kPathSavePageInfo = 3,
    kPathSetting = 4,           // settings and configuration files
    kPathSelfDir = 5,
    kPathSelfMenu = 6,
    kPathSelfTemp = 7,
    kPathDownloadTemp = 8,
    kPathDefault = 9,           // also every unlisted type
    kPathInfoData = 10,
    kPathInfoDataCurrent = 11,  // "InfoData\" + the profile's choice; never created
    kPathQQBase = 12,
    kPathMemo = 13,
    kPathFinancialData = 14,
    kPathHtml = 15,
    kPathKeyboard = 16,
    kPathUserDefineIndexFile = 17,  // a file in "UserDefineIndex\"
    kPathFenshiDat = 18,
    kPathInitDat = 19,
    kPathXiaDan = 20,
    kPathModifiedData = 21,
    kPathBlockIndex = 22,
    kPathExternDll = 23,
    kPathSplitDir = 24,
    kPathSplitRestoreDir = 25,
    kPathSplitSetting = 26,
    kPathSelfBlock = 27,        // as kPathBlock
    kPathFace = 28,
};

// The program folder, ending in "\".
CString GetAppFolder();
// The full path of the running program file.
CString GetProgramFilePath();
// Fills the program-folder cache; TRUE when the folder came out empty.
BOOL PrimeAppFolder();
// The folder of a path type, created when missing (not for type 11). The
// market type matters for types 0 and 27 only. Type 11 is read once from
// the application profile and is empty until the profile is set up.
CString GetAppPath(int pathType, WORD marketType = 0);
// "AdvanceFile.cfg" of the settings folder; built once and kept.
CString GetAdvanceFileCfgPath();
// "FilterMenu.cfg" of the settings folder: the user's options (section
// kOptionsSection) and menu filters.
CString GetOptionsFilePath();
// "JolenStar.ini" of the settings folder: the program's own settings, the
// file of the application profile.
CString GetApplicationIniName();
inline constexpr char kOptionsSection[] = "选项";
// "HQ", "GG", "QH", "WH" by the market class, else empty.
CString GetMarketPrefix(WORD marketType);
// The archive that packs the user's content of a path type, or empty.
CString GetSettingsArchiveName(int pathType);

// TRUE when the path exists or was created; with allLevels every missing
// level is created and a failure gives FALSE.
BOOL CreateFolderPath(const CString& path, BOOL allLevels);
// Deletes the folder and everything below it. TRUE when it is gone or was
// never there; FALSE for an empty path or when something stayed.
BOOL DeleteFolderTree(const CString& path);
// Cuts the file's base name before its first character that no file name
// may hold; the drive and folder stay as they are. Returns TRUE.
BOOL MakeValidFileName(CString& path);
// Replaces each character no file name may hold (/ \ : * ? " < > |) in
// the text by the replacement; double-byte characters stay whole.
void MakeValidFileName(CString& text, char replacement);

// Tests start each case with the cached information-data folder empty.
void ResetAppPathCache();
