#include "platform/afx/CWinApp.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/detail/FrameworkThreadState.h"
#include "platform/core/StringTable.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CommandLine.h"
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

AppProfile ProfileOf(const CWinApp& app) { return AppProfile(app.m_pszProfileName ? app.m_pszProfileName : ""); }

}  // namespace
}  // namespace plat

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    m_bAutoDelete = FALSE;
    m_nThreadID = GetCurrentThreadId();
    plat::CurrentApp() = this;
    plat::detail::FrameworkThreadState::Current().thread = this;
}

CWinApp::~CWinApp() {
    if (plat::CurrentApp() == this) plat::CurrentApp() = nullptr;
}

void CWinApp::SetProfileName(LPCTSTR lpszProfileName) {
    m_strProfileName = lpszProfileName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetCurrentHandles(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow) {
    m_hInstance = hInstance;
    const std::string_view line = lpCmdLine ? lpCmdLine : "";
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
    if (!m_pszAppName) {
        if (!plat::StringTable::Load(AFX_IDS_APP_TITLE, m_strAppName)) m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName;
    }
    if (!m_pszProfileName) SetProfileName(CString(drive) + folder + m_strExeName + ".INI");
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    if (!m_pMainWnd) AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
    CWinThread::OnIdle(lCount);
    return lCount < 1;
}

void CWinApp::DoWaitCursor(int nCode) { m_nWaitCursorCount = std::max(0, m_nWaitCursorCount + nCode); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    const auto parameters = plat::SplitCommandLine(m_lpCmdLine ? m_lpCmdLine : "");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        const bool flag = !parameter.empty() && (parameter[0] == '/' || parameter[0] == '-');
        rCmdInfo.ParseParam(parameter.c_str() + (flag ? 1 : 0), flag, i + 1 == parameters.size());
    }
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

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    app->SetCurrentHandles(hInstance, lpCmdLine, nCmdShow);
    return TRUE;
}

void AfxWinTerm() {
    auto& state = plat::detail::FrameworkThreadState::Current();
    if (state.createHook) UnhookWindowsHookEx(std::exchange(state.createHook, HHOOK()));
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow) {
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
