/*
 * Holds the application object and drives the program from start to exit. AfxWinMain finds the
 * object that the constructor registered, records the start-up values with SetCurrentHandles, then
 * calls InitApplication, InitInstance and Run. Document calls are passed to a CDocManager that is
 * made by the first AddDocTemplate, and settings calls go to the profile file named by
 * m_pszProfileName. The application, program and profile name pointers can point into string
 * members beside them, so each such pair must change together.
 */
#include "platform/afx/CWinApp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CDocManager.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/core/LibraryApi.h"
#include "platform/core/StringTable.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/PathApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/MessageApi.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace plat {
namespace {

CWinApp*& CurrentApp() {
    static CWinApp* app = nullptr;
    return app;
}

// Built anew for each call, so a changed profile name applies from the next read or write.
AppProfile ProfileOf(const CWinApp& app) { return AppProfile(app.m_pszProfileName ? app.m_pszProfileName : ""); }

}  // namespace
}  // namespace plat

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    // The application object is normally a global, so the thread code must not delete it when the
    // loop ends.
    m_bAutoDelete = FALSE;
    m_nThreadID = GetCurrentThreadId();
    plat::CurrentApp() = this;
    plat::detail::FrameworkThreadState::Current().thread = this;
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    if (plat::CurrentApp() == this) plat::CurrentApp() = nullptr;
}

void CWinApp::SetProfileName(LPCTSTR lpszProfileName) {
    m_strProfileName = lpszProfileName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetCurrentHandles(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow) {
    m_hInstance = hInstance;
    const std::string_view line = lpCmdLine ? lpCmdLine : "";
    // m_lpCmdLine is a writable char pointer, so the text is copied into an owned buffer and ended
    // with a zero; the pointer holds until m_cmdLine changes.
    m_cmdLine.assign(line.begin(), line.end());
    m_cmdLine.push_back('\0');
    m_lpCmdLine = m_cmdLine.data();
    m_nCmdShow = nCmdShow;
    char modulePath[MAX_PATH] = {};
    GetModuleFileName(HMODULE(), modulePath, MAX_PATH);
    char folder[_MAX_DIR] = {};
    char drive[_MAX_DRIVE] = {};
    char baseName[_MAX_FNAME] = {};
    _splitpath(modulePath, drive, folder, baseName, nullptr);
    m_strExeName = baseName;
    m_pszExeName = m_strExeName;
    // A name given to the constructor wins, then the title string resource, then the program's
    // base name.
    if (!m_pszAppName) {
        if (!plat::StringTable::Load(AFX_IDS_APP_TITLE, m_strAppName)) m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    if (!m_pszProfileName) SetProfileName(CString(drive) + folder + m_strExeName + ".INI");
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    // With no main window there is none whose closing could end the loop, so the quit message is
    // posted before it starts.
    if (!m_pMainWnd) AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
    CWinThread::OnIdle(lCount);
    // The base class's answer is dropped: TRUE for count 0 asks for one more idle call, and FALSE
    // from 1 on lets the loop wait for messages.
    return lCount < 1;
}

// The floor of 0 absorbs an unmatched end: -1 at count 0 stays 0, so the next +1 gives 1 and not
// 0.
void CWinApp::DoWaitCursor(int nCode) { m_nWaitCursorCount = std::max(0, m_nWaitCursorCount + nCode); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const auto parameters = plat::SplitCommandLine(m_lpCmdLine ? m_lpCmdLine : "");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        const bool flag = !parameter.empty() && (parameter[0] == '/' || parameter[0] == '-');
        // The arguments /p a.txt arrive as "p" (a flag, not last) and "a.txt" (no flag, last): the
        // leading sign is dropped and the final parameter is marked.
        rCmdInfo.ParseParam(parameter.c_str() + (flag ? 1 : 0), flag, i + 1 == parameters.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first, so a handler mapped for ID_FILE_NEW takes precedence;
        // OnFileNew is the fallback.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The main window stays hidden while the document prints, then the program ends.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName) && m_pMainWnd) {
            // Sent, not posted, so the command has been handled by the time FALSE is returned.
            // When InitInstance passes that FALSE on, AfxWinMain destroys the main window and
            // never calls Run.
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        }
        return FALSE;
    case CCommandLineInfo::FileDDE: m_nCmdShow = SW_HIDE; return TRUE;
    case CCommandLineInfo::AppUnregister: {
        // The settings live in the profile file only.
        const bool removed = !m_pszProfileName || DeleteFile(m_pszProfileName) ||
                             GetFileAttributes(m_pszProfileName) == INVALID_FILE_ATTRIBUTES;
        // A profile file that does not exist counts as removed; an embedded run gets no message.
        if (!rCmdInfo.m_bRunEmbedded) AfxMessageBox(removed ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE);
        return FALSE;
    }
    default: return TRUE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!m_pDocManager) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    if (m_pDocManager) return m_pDocManager->GetNextDocTemplate(pos);
    // Ends a caller's loop that runs while pos is not null.
    pos = nullptr;
    return nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR) {}

// Without a manager there is nothing to save, so TRUE lets closing go on.
BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    return m_pDocManager && m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    CWnd* owner = GetMainWnd();
    return MessageBox(owner ? owner->m_hWnd : HWND(), lpszPrompt, m_pszAppName, nType);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    return plat::ProfileOf(*this).GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    return plat::ProfileOf(*this).GetProfileInt(lpszSection, lpszEntry, nDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    return plat::ProfileOf(*this).WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    return plat::ProfileOf(*this).WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    // On failure the caller is left with the null pointer and zero size set above; on success it
    // owns the array and frees it with delete[].
    if (!plat::ProfileOf(*this).GetProfileBinary(lpszSection, lpszEntry, data)) return FALSE;
    *ppData = new BYTE[data.size()];
    std::memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    return plat::ProfileOf(*this).WriteProfileBinary(lpszSection, lpszEntry, pData, nBytes);
}

CWinApp* AfxGetApp() { return plat::CurrentApp(); }

HINSTANCE AfxGetInstanceHandle() { return HINSTANCE(GetModuleHandle(nullptr).value); }

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    app->SetCurrentHandles(hInstance, lpCmdLine, nCmdShow);
    return TRUE;
}

void AfxWinTerm() {
    auto& state = plat::detail::FrameworkThreadState::Current();
    // The stored hook is cleared as it is removed, so a second call does nothing.
    if (state.createHook) UnhookWindowsHookEx(std::exchange(state.createHook, HHOOK()));
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
    // Stays -1 when there is no application object or InitApplication refuses; otherwise the code
    // comes from Run or ExitInstance. AfxWinTerm follows on each of these paths.
    int exitCode = -1;
    CWinApp* app = AfxGetApp();
    if (app && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && app->InitApplication()) {
        if (app->InitInstance()) {
            exitCode = app->Run();
        } else {
            if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
            exitCode = app->ExitInstance();
        }
    }
    AfxWinTerm();
    return exitCode;
}
