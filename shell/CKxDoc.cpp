/*
 * Loads, saves and closes a page document whose content lives in its views and their frame. A page
 * file holds the view count, the format version, each view in order and then the page frame; Store
 * and Load must keep to the same sequence. Opening runs through ReadPageFile into Load, while
 * closing and program exit save through SavePage and SaveTo. An m_nLoadOk of 0 marks a failed load
 * and stops those two automatic saves. The format version and the set of paths already written are
 * shared by all documents.
 */
#include "shell/CKxDoc.h"

#include <optional>
#include <set>
#include <string>

#include "foundation/RunLog.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CException.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CMainFrame.h"
#include "shell/CPageRegistry.h"
#include "shell/PageBusyScope.h"
#include "shell/PageContentView.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNCREATE(CKxDoc, CDocument)

BEGIN_MESSAGE_MAP(CKxDoc, CDocument)
    ON_COMMAND(ID_FILE_CLOSE, &CKxDoc::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CKxDoc::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CKxDoc::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

WORD g_pageFormatVersion = CKxDoc::kPageFormatVersion;

constexpr int kPageFileBuffer = 4096;
constexpr char kLogSource[] = ".\\KxDoc";

// A page file that cannot be read is kept aside rather than deleted, so
// a later save does not overwrite what may still be had from it.
void SetAsideDamagedPage(LPCTSTR path) {
    const CString bad = CString(path) + ".bad";
    // MoveFile fails when the target exists, so an older ".bad" file goes first; only the latest
    // damaged copy of a page is kept.
    DeleteFile(bad);
    MoveFile(path, bad);
    WriteErrorLine(kLogModuleMain, kLogSource, __LINE__, "页面文件已损坏，改名为" + bad);
}

}  // namespace

// The hook captures this object, so the destructor has to remove it before the memory goes.
CKxDoc::CKxDoc() : m_nFlushHook(plat::AddFlushHook([this] { SaveAtExit(); })) {}

CKxDoc::~CKxDoc() { plat::RemoveFlushHook(m_nFlushHook); }

WORD CKxDoc::GetPageFormatVersion() { return g_pageFormatVersion; }

void CKxDoc::SetPageFormatVersion(WORD version) { g_pageFormatVersion = version; }

// Returns a snapshot, so callers can destroy or remove views without upsetting their iteration.
std::vector<CView*> CKxDoc::Views() const {
    std::vector<CView*> views;
    for (POSITION pos = GetFirstViewPosition(); pos;) views.push_back(GetNextView(pos));
    return views;
}

// Only stores the text; unlike the framework's version it does not refresh the frame titles.
void CKxDoc::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

void CKxDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CKxDoc::Store(CArchive& ar) {
    const std::vector<CView*> views = Views();
    ar << static_cast<WORD>(views.size());
    // Set before the views are written, since loading an older page may have left its version in
    // the shared value.
    SetPageFormatVersion(kPageFormatVersion);
    ar << kPageFormatVersion;
    for (CView* view : views) view->Serialize(ar);
    CFrameWnd* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
    // The frame is written only when it is a page frame; Load makes the same test, so the two stay
    // in step.
    if (AsPageFrame(frame)) frame->Serialize(ar);
}

void CKxDoc::Load(CArchive& ar) {
    WORD count = 0;
    WORD version = 0;
    ar >> count >> version;
    SetPageFormatVersion(version);
    const std::vector<CView*> views = Views();
    // A file with 3 views does not fit a document with 2. This is no exception: ReadPageFile still
    // succeeds and the file stays where it is, but OnOpenDocument returns 0 through m_nLoadOk.
    if (static_cast<SHORT>(count) != static_cast<int>(views.size())) {
        m_nLoadOk = 0;
        return;
    }
    CFrameWnd* frame = nullptr;
    for (CView* view : views) {
        if (view == views.front()) {
            frame = view->GetParentFrame();
            // The framework ignores SetActiveView for a view that is already active, so the active
            // view is cleared first.
            if (PageFrame* page = AsPageFrame(frame)) page->SetActiveViewQuietly(nullptr);
            if (frame) frame->SetActiveView(view);
        }
        // The initial update runs before reading, so it cannot reset what the file restores.
        view->OnInitialUpdate();
        view->Serialize(ar);
        if (auto* content = dynamic_cast<PageContentView*>(view)) content->RebuildFrameViewArray();
        if (PageFrame* page = AsPageFrame(frame)) page->OnAfterLoad();
    }
    if (AsPageFrame(frame)) frame->Serialize(ar);
}

BOOL CKxDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    PageFrame* last = nullptr;
    {
        // The busy scope covers reading and activation only; it ends before the page's follow-up
        // calls below.
        PageBusyScope busy;
        if (!ReadPageFile(lpszPathName)) return FALSE;
        last = GetLastPageFrame();
        auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        if (main && last) main->MDIActivate(last->GetFrameWnd());
    }
    if (last) {
        last->OnAfterLoad();
        last->ApplyPageKind();
    }
    return m_nLoadOk;
}

bool CKxDoc::ReadPageFile(LPCTSTR path) {
    CFile file;
    // Open errors are quiet: the page's openers deal with a missing page.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    DeleteContents();
    // The document counts as modified while it is being read; the flag is cleared only after a
    // complete read.
    SetModifiedFlag();
    try {
        CWaitCursor wait;
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, kPageFileBuffer);
        // An empty file is accepted as a page without stored content, and Load is not run.
        if (file.GetLength() != 0) Serialize(archive);
        archive.Close();
        file.Close();
    } catch (CException* e) {
        // Abort closes the file without throwing. It must come before the file is set aside,
        // because an open file could not be renamed.
        file.Abort();
        DeleteContents();
        // Never saved over what it could not read.
        m_nLoadOk = 0;
        SetAsideDamagedPage(path);
        e->Delete();
        return false;
    }
    SetModifiedFlag(FALSE);
    return true;
}

namespace {

// The page files written while a SaveOnceScope lives; none outside one.
std::optional<std::set<std::string>> g_writtenOnce;

bool WrittenInScope(const CString& path) { return g_writtenOnce && g_writtenOnce->contains(path.GetString()); }

}  // namespace

void CKxDoc::OnCloseDocument() {
    // While the program runs, a close is refused when no child frame is active or the page
    // objects. At program end neither is asked.
    if (const std::vector<CView*> views = Views(); !views.empty() && !IsProgramClosing()) {
        PageFrame* page = AsPageFrame(views.front()->GetParentFrame());
        if (GetActiveChildFrame() == nullptr || (page && !page->MayClosePage())) return;
    }
    const BOOL autoDelete = m_bAutoDelete;
    // Removing the last view would make the framework delete the document in the middle of the
    // loop, so self-deletion is held back until the end.
    m_bAutoDelete = FALSE;
    // The list is taken anew each round because destroying one frame can remove several views.
    // Each round must lose at least one view or the loop would not end; the RemoveView below sees
    // to that.
    for (std::vector<CView*> views = Views(); !views.empty(); views = Views()) {
        CFrameWnd* frame = views.front()->GetParentFrame();
        PageFrame* page = AsPageFrame(frame);
        // Saving needs the live windows, so it comes before the frame is destroyed.
        if (page) SaveOnClose(*page);
        if (frame) {
            if (page) {
                page->SetActiveViewQuietly(nullptr);
            } else {
                frame->SetActiveView(nullptr, FALSE);
            }
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // A view without a frame, or one that outlives its frame, leaves by itself.
        if (Views().size() == views.size()) RemoveView(views.front());
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

void CKxDoc::SaveOnClose(PageFrame& page) {
    const PageEntry entry = page.GetPageEntry();
    if (page.UsesPushViewList() || entry.name.IsEmpty() || entry.notOverwritable || m_nLoadOk == 0) return;
    CPageRegistry* registry = GetPageRegistry();
    // Saved under this entry a moment ago: entry and file are written.
    if (WrittenInScope(registry->GetPageFilePath(entry))) return;
    registry->WriteEntry(&entry, FALSE);
    SavePage(&entry, kSaveOverwritable);
    // The list is read after the file is written: it drops a split page
    // without one.
    registry->LoadAll(nullptr);
}

void CKxDoc::SaveAtExit() {
    const std::vector<CView*> views = Views();
    CFrameWnd* frame = views.empty() ? nullptr : views.front()->GetParentFrame();
    PageFrame* page = AsPageFrame(frame);
    // Windows belong to their thread: a page is saved only from its own.
    if (!page || m_nLoadOk == 0 || GetWindowThreadProcessId(frame->m_hWnd, nullptr) != GetCurrentThreadId()) return;
    const PageEntry entry = page->GetPageEntry();
    if (entry.name.IsEmpty()) return;
    // While this is set, ReportSaveLoadException still logs a failed save but shows no message box
    // that would hold up the exit.
    m_bEnding = true;
    // The entry is in the registry already: the page was opened from it.
    SavePage(&entry, kSaveOverwritable);
    m_bEnding = false;
}

int CKxDoc::SavePage(const PageEntry* entry, int mode) {
    // Only the low 16 bits select the mode; higher bits are ignored.
    switch (mode & 0xFFFF) {
    case kSaveOverwritable: return entry && !entry->notOverwritable ? SaveTo(*entry) : 0;
    case kSaveAlways: return entry ? SaveTo(*entry) : 0;
    case kSaveAndClose:
        if (entry && !entry->notOverwritable) SaveTo(*entry);
        // OnCloseDocument may delete this object, so no member may be touched afterwards. The
        // result is 1 even if the save failed or the close was refused.
        if (SaveModified()) OnCloseDocument();
        return 1;
    default: return 0;
    }
}

// Meant for one scope at a time: a second one empties the set, and its end switches the tracking
// off for the first as well.
CKxDoc::SaveOnceScope::SaveOnceScope() { g_writtenOnce.emplace(); }

CKxDoc::SaveOnceScope::~SaveOnceScope() { g_writtenOnce.reset(); }

int CKxDoc::SaveTo(const PageEntry& entry) {
    const CString path = GetPageRegistry()->GetPageFilePath(entry);
    // A page already written in this scope counts as saved.
    if (WrittenInScope(path)) return 1;
    if (!DoSave(path, TRUE)) return 0;
    // Recorded only after a successful save, so a failed one can be tried again within the scope.
    if (g_writtenOnce) g_writtenOnce->insert(path.GetString());
    return 1;
}

void CKxDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException*, BOOL bSaving, UINT nIDPDefault) {
    CString description;
    description.Format(bSaving ? "页面保存失败:%s" : "页面打开失败:%s", lpszPathName ? lpszPathName : "");
    WriteErrorLine(kLogModuleMain, kLogSource, __LINE__, description);
    // A failed open is only logged; the user is told about failed saves alone.
    if (bSaving && !m_bEnding) AfxMessageBox(nIDPDefault, MB_ICONEXCLAMATION);
}

void CKxDoc::OnFileClose() {
    if (SaveModified()) OnCloseDocument();
}

void CKxDoc::OnFileSave() {
    DoFileSave();
    // Comes after the save, which may have given the document a new path.
    RememberLastDocument();
}

void CKxDoc::OnFileSaveAs() {
    DoSave(nullptr, TRUE);
    RememberLastDocument();
}

void CKxDoc::RememberLastDocument() {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString("System", "LastOpenDoc", GetPathName());
}
