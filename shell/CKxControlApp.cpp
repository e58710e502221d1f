/*
 * Runs the application from start-up to exit and routes the commands of the main-menu page.
 * InitInstance installs the profile first, because the ex-rights mode is then read from it. That
 * mode is held both in the chart flag word and in the formula data source: SetExRightsMode writes
 * the two together, GetExRightsMode reads only the data source. Page lookups go through
 * FindOpenPageView, which needs the document manager made in AddDocTemplate.
 */
#include "shell/CKxControlApp.h"

#include <cstdint>
#include <mutex>

#include "formula/CalcJobContext.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/RunLog.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CommandIds.h"
#include "platform/sys/CException.h"
#include "platform/core/ProcessApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxDocManager.h"
#include "shell/CMainFrame.h"
#include "shell/CResourceDllLib.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageLinkRunner.h"
#include "shell/PageTypeApi.h"
#include "shell/StartSchemesApi.h"

IMPLEMENT_DYNAMIC(CKxControlApp, CWinApp)

namespace {

constexpr char kSystemSection[] = "system";
constexpr char kExRightsKey[] = "除权设置";
// The formula data source's ex-rights bits.
constexpr std::uint32_t kForwardData = 0x20000;
constexpr std::uint32_t kBackwardData = 0x40000;

std::uint32_t& ChartFlagWord() { return GetPublicData()->ChartFlags()[0]; }

CKxDataSource& DataSource() { return GetPublicFormulaObjects().GetDataSource(); }

CString SettingsFile(LPCTSTR name) { return GetAppPath(kPathSetting) + name; }

// The items and their defaults are registered once for the process; the
// current page style and its saved schemes are taken at every start.
void InitGlobalSettings() {
    static std::once_flag registered;
    std::call_once(registered, [] { GetPublicData()->InitDefaultItems(); });
    GetPublicData()->LoadCurrentStyle();
    RunStartSchemesStep();
}

bool IsTypedKey(WPARAM key) { return key != 13 && key != 27 && (key < 37 || key > 40); }

}  // namespace

void SetExRightsMode(int mode) {
    // Both bits are cleared in both words first, so a change of mode leaves nothing behind: going
    // from -1 to 1 drops 0x20000 and sets 0x40000. A mode other than -1 and 1 leaves them clear,
    // which means none.
    std::uint32_t flags = ChartFlagWord() & ~(chartflag::kExRightsOn | chartflag::kExRightsBackward);
    std::uint32_t data = DataSource().Flags() & ~(kForwardData | kBackwardData);
    if (mode == -1) {
        flags |= chartflag::kExRightsOn;
        data |= kForwardData;
    } else if (mode == 1) {
        flags |= chartflag::kExRightsOn | chartflag::kExRightsBackward;
        data |= kBackwardData;
    }
    ChartFlagWord() = flags;
    DataSource().SetFlags(data);
}

int GetExRightsMode() {
    const std::uint32_t data = DataSource().Flags();
    // Forward is tested first and wins should both bits be set.
    if (data & kForwardData) return -1;
    return (data & kBackwardData) ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CKxControlApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CKxControlApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CKxControlApp::OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, &CKxControlApp::OnAppExit)
END_MESSAGE_MAP()

CKxControlApp::CKxControlApp(LPCTSTR lpszAppName) : CWinApp(lpszAppName), m_profile(CString()) {}

CKxControlApp::~CKxControlApp() {
    if (m_exRightsHook) plat::RemoveFlushHook(m_exRightsHook);
    // The global pointer refers to a member of this object, so it must be withdrawn here, but only
    // if no other profile has replaced it since.
    if (GetApplicationProfile() == &m_profile) SetApplicationProfile(nullptr);
}

BOOL CKxControlApp::InitInstance() {
    const CString profile = GetApplicationIniName();
    SetProfileName(profile);
    m_profile = plat::AppProfile(profile);
    SetApplicationProfile(&m_profile);
    m_strUIStateFile = SettingsFile("Jolen.UIstate");
    m_strToolkitProfile = "JolenStar";
    CResourceDllLib().Run(GetAppFolder());
    InitGlobalSettings();
    SetExRightsMode(static_cast<int>(GetProfileInt(kSystemSection, kExRightsKey, 0)));
    // The process may end without returning from its loop: the mode is
    // saved on the way out whichever way it goes.
    if (!m_exRightsHook) {
        // The hook holds its own copy of the profile name and opens its own profile, so it does
        // not use this object. The handle check keeps a repeated start from adding a second hook.
        m_exRightsHook = plat::AddFlushHook([profile] {
            plat::AppProfile(profile).WriteProfileInt(kSystemSection, kExRightsKey, GetExRightsMode());
        });
    }
    return TRUE;
}

int CKxControlApp::Run() {
    try {
        return CWinApp::Run();
    } catch (CException* e) {
        // Framework exceptions are thrown by pointer and must be released by whoever catches them.
        // Both handlers then fall through to the log line and the result 0.
        e->Delete();
    } catch (...) {
    }
    if (!IsProgramClosing()) WriteErrorLine("Oriel", ".\\ZelControl", 578, "CKxControlApp::Run()!");
    return 0;
}

BOOL CKxControlApp::PreTranslateMessage(MSG* pMsg) {
    // TRUE marks the message as handled, so it is not dispatched; the key-down of F12 still
    // passes.
    if (pMsg->message == WM_KEYUP && pMsg->wParam == VK_F12) return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

int CKxControlApp::ExitInstance() {
    // Must come before FreeFormulaGlobals, because the mode is read from the formula data source.
    WriteProfileInt(kSystemSection, kExRightsKey, GetExRightsMode());
    FreeFormulaGlobals();
    return CWinApp::ExitInstance();
}

void CKxControlApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // Set before the base call, which would otherwise create the framework's plain manager.
    if (!m_pDocManager) m_pDocManager = new CKxDocManager;
    CWinApp::AddDocTemplate(pTemplate);
}

BOOL CKxControlApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    if (rCmdInfo.m_nShellCommand != CCommandLineInfo::FileNew) return CWinApp::ProcessShellCommand(rCmdInfo);
    // The command is routed through the handlers first; the direct call is for when none takes it.
    if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
    if (!m_pMainWnd) {
        WriteProfileString("System", "LastOpenDoc", "");
        OnFileNew();
    }
    // Success is judged by the main window alone, not by what the commands returned.
    return m_pMainWnd != nullptr;
}

void CKxControlApp::OnFileNew() {
    WriteProfileString("System", "LastOpenDoc", "");
    CWinApp::OnFileNew();
}

void CKxControlApp::OnFileOpen() { CWinApp::OnFileOpen(); }

void CKxControlApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CKxControlApp::OnMainMenuPageCommand(UINT code, void* data) {
    // FALSE means the page is not opened for this; without an open page, commands and keys find no
    // target.
    PageFrame* page = FindOpenPageView(kPageTypeMainMenu, FALSE);
    CView* view = page ? page->GetFrameWnd()->GetActiveView() : nullptr;
    // The type behind data depends on code: null for a plain command, a pointer to a string
    // pointer for g_msgGetZelMain, otherwise a MSG. A plain command answers FALSE even after it
    // ran.
    if (!data) {
        if (page) page->RunPageCommand(code);
        return FALSE;
    }
    if (code == g_msgGetZelMain) {
        const CString text = *static_cast<LPCTSTR*>(data);
        // Text without a dot answers TRUE with nothing run, and a dot without a question mark
        // answers FALSE. Otherwise the part after the last question mark is run: "a.b?x=1" runs
        // "x=1".
        if (text.Find('.') < 0) return TRUE;
        const int question = text.ReverseFind('?');
        if (question < 0) return FALSE;
        if (auto* links = dynamic_cast<PageLinkRunner*>(view)) links->RunPageLink(text.Mid(question + 1));
        return TRUE;
    }
    const auto* msg = static_cast<const MSG*>(data);
    if (view && msg->message == WM_CHAR && IsTypedKey(msg->wParam)) {
        view->SendMessage(WM_CHAR, msg->wParam, msg->lParam);
        return TRUE;
    }
    return FALSE;
}

PageFrame* FindOpenPageView(int pageType, BOOL open, const DragDataRecord* record, const UINT* command, int) {
    CWinApp* app = AfxGetApp();
    auto* manager = app ? dynamic_cast<CKxDocManager*>(app->m_pDocManager) : nullptr;
    if (!manager) return nullptr;
    try {
        PageFrame* page = manager->FindPageView(pageType, open, record, command);
        CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
        // The frame object can still be there when its window is gone, so the handle is checked as
        // well.
        return frame && ::IsWindow(frame->m_hWnd) ? page : nullptr;
    } catch (...) {
        return nullptr;
    }
}
