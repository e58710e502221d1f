/*
 * Runs one update check from start to end inside InitInstance, without ever entering a message
 * loop. The downloaded INI file decides the path: a higher version goes to OfferNewVersion, an
 * equal or lower one to ReportCurrentVersion, and other outcomes end the thread without a message
 * box. Both branches start a separate updater program from the program's own folder. The state
 * shared with the rest of the program is held by MainLinkCommands, which is told of the end by the
 * destructor.
 */
#include "data/CUpdateProgramThread.h"

#include <cstring>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "frame/MainLinkCommands.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/ModuleVersion.h"
#include "platform/net/UrlDownloadApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinStyles.h"

IMPLEMENT_DYNCREATE(CUpdateProgramThread, CWinThread)
REGISTER_CLASS_ROLE(CUpdateProgramThread, ClassRole::kUpdateCheckThread);

namespace {

constexpr char kVersionSection[] = "VersionInfo";
constexpr char kVersionUrlKey[] = "VerURL";
constexpr DWORD kVersionUrlBytes = 260;
constexpr char kLocalVersionField[] = "#LocVersion#";
constexpr char kUpdateConfigFile[] = "UpdateConfig.ini";
constexpr char kUpdateSection[] = "UPDATE";
constexpr char kVersionKey[] = "Version";
constexpr char kSettingsFilesSection[] = "FileConfig";
constexpr char kProgramUpdater[] = "AutoUpdate.exe";
constexpr char kSettingsUpdater[] = "ConfigUpdate.exe";
constexpr char kNewVersionQuestion[] = "发现新的客户端版本，是否立即更新？";
constexpr char kCurrentVersionText[] = "当前版本是最新版本！";
// The option "ask before closing" and the application's exit command.
constexpr int kCloseQuestionOption = 26211;
constexpr UINT kAppExitCommand = 57665;
// ShellExecute reports success by a value above 32; values up to 32 are error codes.
constexpr INT_PTR kShellExecuteSucceeded = 32;

CString ReadVersionUrl() {
    char url[kVersionUrlBytes] = {};
    GetPrivateProfileString(kVersionSection, kVersionUrlKey, "", url, kVersionUrlBytes, GetOptionsFilePath());
    return url;
}

// "C:\JolenStar\" of "C:\JolenStar\JolenStar.exe".
CString FolderOf(const CString& programFile) { return programFile.Left(programFile.ReverseFind('\\') + 1); }

bool StartUpdater(LPCTSTR program, LPCTSTR parameters, LPCTSTR folder, int show) {
    const HINSTANCE result = ShellExecute(HWND(), "open", program, parameters, folder, show);
    return static_cast<INT_PTR>(result.value) > kShellExecuteSucceeded;
}

}  // namespace

// Telling the end here covers each return of InitInstance, so no early exit needs to do it.
CUpdateProgramThread::~CUpdateProgramThread() { MainLinkCommands::UpdateCheckEnded(); }

BOOL CUpdateProgramThread::InitInstance() {
    const CString programFile = GetProgramFilePath();
    const CString localVersion = plat::ModuleVersion::ProgramVersion();
    CString url = ReadVersionUrl();
    DeleteUrlCacheEntry(url);
    // The address may carry the program's version: with version 1.2, "v=#LocVersion#" becomes
    // "v=1.2".
    url.Replace(kLocalVersionField, localVersion);
    if (url.IsEmpty()) return FALSE;
    const CString config = GetAppPath(kPathSetting) + kUpdateConfigFile;
    // Without a callback the call blocks until the file is stored, which is why it runs outside
    // the user interface's thread.
    if (URLDownloadToFile(nullptr, url, config, 0, nullptr) != S_OK) return FALSE;
    const CString remoteVersion = IniGetString(kUpdateSection, kVersionKey, "", config);
    // A file without a version (an error page saved as the file) is no
    // answer at all, not a sign that the version is current.
    if (remoteVersion.IsEmpty()) {
        WriteRunLog("update check: the downloaded file names no version");
        return FALSE;
    }
    // The texts are compared byte by byte: "2.05" against "2.10" is below zero and leads to the
    // offer, while equal texts give 0 and count as current.
    if (std::strcmp(localVersion, remoteVersion) < 0) {
        OfferNewVersion(programFile, localVersion);
    } else {
        ReportCurrentVersion(programFile, config);
    }
    return FALSE;
}

void CUpdateProgramThread::OfferNewVersion(const CString& programFile, const CString& localVersion) {
    if (AfxMessageBox(kNewVersionQuestion, MB_OKCANCEL) != IDOK) return;
    const CString folder = FolderOf(programFile);
    // For "C:\App\Main.exe" and version 1.2 the folder has 7 characters, and the parameters become
    // "/Main.exe/1.2".
    const CString parameters = "/" + programFile.Mid(folder.GetLength()) + "/" + localVersion;
    // The program ends only for an updater that actually runs.
    if (!StartUpdater(folder + kProgramUpdater, parameters, nullptr, SW_SHOWNOACTIVATE)) return;
    // The option is switched off before the exit command is posted, so the command already finds
    // it at "0" when it is handled.
    if (OptionItem* closeQuestion = GetPublicData()->GetOptionByKey(kCloseQuestionOption)) closeQuestion->value = "0";
    if (m_pMainWnd) ::PostMessage(m_pMainWnd->m_hWnd, WM_COMMAND, kAppExitCommand, 0);
}

void CUpdateProgramThread::ReportCurrentVersion(const CString& programFile, const CString& config) {
    // The byte comes by reference, so setting it is seen by later checks: at 0 this check marks it
    // and goes on quietly, otherwise it only shows the message.
    BYTE& checked = MainLinkCommands::UpdateCheckStarted();
    if (checked) {
        AfxMessageBox(kCurrentVersionText);
        return;
    }
    checked = 1;
    std::vector<CString> settingsFiles;
    if (!IniReadSectionKeys(kSettingsFilesSection, settingsFiles, config) || settingsFiles.empty()) return;
    const CString folder = FolderOf(programFile);
    // The working folder is passed without its closing backslash, "C:\App" for "C:\App\". The
    // result is not used, so a failed start stays silent.
    StartUpdater(folder + kSettingsUpdater, nullptr, folder.Left(folder.GetLength() - 1), SW_SHOWNORMAL);
}
