/*
 * Carries the program through start-up, a few menu commands and its exit. InitInstance stops at
 * the first required step that fails, and its order matters: EndOtherCopies makes the link that
 * PublishMainWindow uses, and RegisterPageTemplates stores the template that OnOpenQuotePage
 * needs. The agreement flag both gates the start and decides whether CheckUserAgreement asks or
 * merely shows. The free functions at the end handle processes, the control's registration and a
 * switch kept in a variable of this file.
 */
#include "shell/COrielApp.h"

#include <string>

#include "foundation/AppPath.h"
#include "foundation/CProcessEnumerator.h"
#include "foundation/ClassRoleApi.h"
#include "platform/afx/CCommandLineInfo.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/core/CTime.h"
#include "platform/core/LibraryApi.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/win/InstanceLink.h"
#include "platform/win/WinStyles.h"
#include "shell/CDlgAgreement.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/COrielDoc.h"
#include "shell/CTipDlg.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "widgets/CVerInfoDlg.h"

IMPLEMENT_DYNAMIC(COrielApp, CKxControlApp)

namespace {

constexpr UINT kAgreementCommand = 30451;
constexpr UINT kNewQuotePageCommand = 57613;
constexpr UINT kPageResource = 129;
// How long another copy gets to save what it holds and end.
constexpr DWORD kOtherCopyEndWaitMs = 3000;
constexpr char kTitleMarker[] = "<title/>";
// The marker and the line break after it.
constexpr int kTitleMarkerSkip = 10;
constexpr char kAgreedMarker[] = "<Agreed at:";
constexpr int kPublishedCaptionLength = 515;

int g_newsExpressSwitch = 0;

// The page types in the order their templates are registered; each
// template opens the view of the page type's kind (PageKindApi.h).
constexpr int kPageTemplateOrder[] = {
    kPageTypeSplit,          kPageTypeNewSplit,       kPageTypeQuote,  kPageTypeMulti,     kPageTypeReport,
    kPageTypeMainMenu,       kPageTypeInfo,           kPageTypeBrowser, kPageTypeSpecial,  kPageTypeDetail,
    kPageTypeReportAnalysis, kPageTypeFinanceAnalysis, kPageTypeSearch, kPageTypeBlockHot, kPageTypeInfoTree,
    kPageTypeFinanceGraph,   kPageTypeCompare,
};

// A null module stands for the running program's own file. The buffer starts zeroed, so a failed
// call gives an empty path.
CString ModulePath() {
    char path[MAX_PATH] = {};
    GetModuleFileName(HMODULE(), path, MAX_PATH);
    return path;
}

std::string ReadWholeFile(CFile& file) {
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    // Cuts the text to the bytes really read, in case the read returns fewer than the file's
    // length.
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    return text;
}

// Replaces the file's contents, so a longer text never leaves a tail.
void RewriteFile(CFile& file, const std::string& text) {
    // Reading has left the file position at the end, so it goes back first; otherwise the new text
    // would be appended.
    file.SeekToBegin();
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.SetLength(text.size());
}

}  // namespace

BEGIN_MESSAGE_MAP(COrielApp, CKxControlApp)
    ON_COMMAND(kAgreementCommand, &COrielApp::CheckUserAgreement)
    ON_COMMAND(kNewQuotePageCommand, &COrielApp::OnOpenQuotePage)
    ON_COMMAND(ID_APP_ABOUT, &COrielApp::OnAppAbout)
END_MESSAGE_MAP()

COrielApp::COrielApp() = default;

COrielApp::~COrielApp() = default;

BOOL COrielApp::InitInstance() {
    // Must be clear before the call, because CheckUserAgreement asks for consent only while it is.
    m_bAgreementAccepted = 0;
    CheckUserAgreement();
    if (!m_bAgreementAccepted) {
        plat::EndProcess(GetCurrentProcessId(), 0);
        return FALSE;
    }
    // Comes after the agreement, so a user who refuses does not lose a copy that is already
    // running.
    EndOtherCopies();
    PrimeAppFolder();
    if (!CKxControlApp::InitInstance()) return FALSE;
    RegisterEmbeddedControl();
    g_newsExpressSwitch = static_cast<int>(GetProfileInt("UserData", "NewsExpressInfoOpen", 0));
    auto* mainFrame = new CMainFrame;
    // A frame that fails to load has deleted itself.
    if (!mainFrame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    // Set before the templates and the command line are handled, since the framework looks up the
    // main window through this member while it opens pages.
    m_pMainWnd = mainFrame;
    // Has to precede ProcessShellCommand, which opens its page from one of these templates.
    RegisterPageTemplates();
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (!ProcessShellCommand(commandLine)) return FALSE;
    mainFrame->ShowWindow(SW_SHOWMAXIMIZED);
    mainFrame->UpdateWindow();
    // Needs the link from EndOtherCopies as well as the main window, and takes the caption as it
    // stands once the start page is open.
    PublishMainWindow();
    ShowTipAtStartup();
    return TRUE;
}

void COrielApp::RegisterPageTemplates() {
    for (const int pageType : kPageTemplateOrder) {
        // A page type whose view is not built yet opens no page.
        const PageKind* kind = FindPageKindOfTemplate(pageType);
        // A type without a frame class of its own gets the common page frame. Without a known kind
        // the view class is null as well, yet the template is still registered under its type.
        CRuntimeClass* frameClass = kind != nullptr && kind->frameClass != nullptr
                                        ? CRuntimeClass::FromName(kind->frameClass)
                                        : ClassOfRole(ClassRole::kPageFrame);
        auto* pageTemplate = new CKxMultiDocTemplate(kPageResource, RUNTIME_CLASS(COrielDoc), frameClass,
                                                     kind ? CRuntimeClass::FromName(kind->className) : nullptr);
        // The application owns the template from here on, so nothing in this class deletes it.
        AddDocTemplate(pageTemplate);
        RegisterTemplatePageType(pageType, pageTemplate);
        if (pageType == kPageTypeQuote) m_pQuoteTemplate = pageTemplate;
    }
}

std::filesystem::path COrielApp::InstanceLinkFolder() const { return plat::InstanceLink::DefaultFolder(); }

// The link is started before the search for another process, so a copy that answers it gets its
// request first. The result of the search is not needed: start-up goes on either way.
void COrielApp::EndOtherCopies() {
    m_link = std::make_unique<plat::InstanceLink>(InstanceLinkFolder());
    m_link->Start();
    TerminateProcessById(0);
}

int COrielApp::ExitInstance() {
    TerminateProcessById(GetCurrentProcessId());
    return CKxControlApp::ExitInstance();
}

CString COrielApp::GetIniPath() {
    // Worked out on the first call and kept for the life of the process, so a later change of the
    // settings folder is not seen.
    static const CString path = GetAppPath(kPathSetting) + "Communication.ini";
    return path;
}

// The flag picks one of two uses: clear, the text is put to the user; set, the stamped text is
// only shown. A file that cannot be opened counts as accepted, and so does one with no title
// marker after its first character. Stamping removes the marker, which is why the next start does
// not ask again.
void COrielApp::CheckUserAgreement() {
    CFile file;
    if (!file.Open(GetAppPath(kPathSetting) + "Agreement.txt",
                   CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary)) {
        m_bAgreementAccepted = 1;
        return;
    }
    const CString text(ReadWholeFile(file));
    if (!m_bAgreementAccepted) {
        const int title = text.Find(kTitleMarker);
        if (title <= 0) {
            m_bAgreementAccepted = 1;
            return;
        }
        CDlgAgreement dialog;
        // Any answer but OK leaves the flag clear and the file as it was, so the next start asks
        // again.
        if (dialog.ShowAgreement(text.Left(title), text.Mid(title + kTitleMarkerSkip)) != IDOK) return;
        const CString stamp = CTime::GetCurrentTime().Format("<Agreed at:%Y-%m-%d %H:%M:%S>");
        // For "Terms<title/>", a line break and "Text", title is 5. The dialog skips 10 characters
        // and shows "Text", while this line skips only the 8 of the marker, so the line break
        // stays behind the stamp.
        const CString stamped = text.Left(title) + stamp + text.Mid(title + static_cast<int>(sizeof kTitleMarker) - 1);
        RewriteFile(file, stamped.str());
        m_bAgreementAccepted = 1;
        return;
    }
    const int agreed = text.Find(kAgreedMarker);
    const int end = text.Find('>');
    // The end is the first '>' in the whole text, so it must lie behind the stamp's start; a '>'
    // in the title means nothing is shown. The 3 added below skip the '>' and the line break's two
    // characters.
    if (agreed > 0 && agreed < end) {
        CDlgAgreement dialog;
        dialog.m_bReadOnly = 1;
        dialog.ShowAgreement(text.Left(agreed), text.Mid(end + 3));
    }
}

void COrielApp::PublishMainWindow() {
    // Does nothing unless EndOtherCopies has made a link and the main window exists.
    if (!m_link || !m_pMainWnd) return;
    CString caption;
    m_pMainWnd->GetWindowText(caption);
    m_link->Publish(m_pMainWnd->m_hWnd, caption.Left(kPublishedCaptionLength).str());
}

void COrielApp::ShowTipAtStartup() {
    // Parsed again because InitInstance keeps its own result in a local variable.
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (commandLine.m_bRunEmbedded || commandLine.m_bRunAutomated) return;
    CTipDlg tip(m_pMainWnd);
    if (tip.m_bStartup) tip.DoModal();
}

void COrielApp::ShowTipOfTheDay() {
    CTipDlg tip(m_pMainWnd);
    tip.DoModal();
}

void COrielApp::OnAppAbout() {
    const bool splash = GetFileAttributes(GetAppPath(kPathSetting) + "about.bmp") != INVALID_FILE_ATTRIBUTES;
    CVerInfoDlg about(splash ? CVerInfoDlg::kSplashTemplate : CVerInfoDlg::kAboutTemplate, m_pMainWnd);
    about.DoModal();
}

void COrielApp::OnOpenQuotePage() {
    // The template is null until RegisterPageTemplates has run, and one that cannot make pages is
    // left alone without a message.
    if (!m_pQuoteTemplate || !m_pQuoteTemplate->CanMakePages()) return;
    CDocument* document = m_pQuoteTemplate->CreateNewDocument();
    CFrameWnd* frame = document ? m_pQuoteTemplate->CreateNewFrame(document, nullptr) : nullptr;
    if (frame) {
        m_pQuoteTemplate->SetDefaultTitle(document);
        if (document->OnNewDocument()) {
            m_pQuoteTemplate->InitialUpdateFrame(frame, document, TRUE);
            return;
        }
        // Once a frame exists, the document belongs to it and goes when the frame is destroyed;
        // deleting it here too would free it twice. Without a frame nobody owns the document, so
        // the other branch deletes it, and null is harmless there.
        frame->DestroyWindow();
    } else {
        delete document;
    }
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
}

BOOL TerminateProcessById(DWORD processId) {
    if (processId == 0) {
        CProcessEnumerator processes;
        processId = FindOtherProcess(processes, ModulePath());
    }
    // The id is still 0 when the search found no other copy, and the call is then skipped.
    return processId != 0 && plat::EndProcessInTime(processId, kOtherCopyEndWaitMs);
}

// The two halves are independent: if the machine key cannot be opened for writing, the control is
// still registered.
void RegisterEmbeddedControl() {
    HKEY key;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "software\\Tarvel\\KxOriel\\FilePath", 0, nullptr, 0,
                       KEY_READ | KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        const CString path = ModulePath();
        // The size of a text value includes its ending zero, so a path of 20 characters is stored
        // as 21 bytes.
        RegSetValueEx(key, "FileFullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.GetString()),
                      static_cast<DWORD>(path.GetLength() + 1));
        RegCloseKey(key);
    }
    const CString control = GetAppFolder() + "HQControl.ocx";
    if (GetFileAttributes(control) == INVALID_FILE_ATTRIBUTES) return;
    const HMODULE module = LoadLibrary(control);
    if (!module) return;
    using RegisterServerProc = LONG (*)();
    // Looked up by name because the control is loaded only for this call. If it lacks the
    // function, it is just unloaded again.
    if (auto registerServer = reinterpret_cast<RegisterServerProc>(GetProcAddress(module, "DllRegisterServer"))) {
        registerServer();
    }
    FreeLibrary(module);
}

int GetNewsExpressSwitch() { return g_newsExpressSwitch; }

void SetNewsExpressSwitch(int value) { g_newsExpressSwitch = value; }
