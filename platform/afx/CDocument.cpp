/*
 * Keeps a document's views, title, path and modified flag together and carries it through new,
 * open, save and close. The file commands end in OnOpenDocument or OnSaveDocument, which share
 * RunFileStep for undoing, reporting and clearing the flag. Changes to the view list go through
 * OnChangedViewList, which renumbers the frames or, when the last view has left an auto-delete
 * document, closes it. That can delete the object, so callers must not touch it afterwards.
 */
#include "platform/afx/CDocument.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/IndexPosition.h"
#include "platform/core/CArchive.h"
#include "platform/core/StringTable.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathApi.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace plat {
namespace {

// A failure to write the document's bytes to disk.
constexpr LONG kWriteFailed = 29;  // ERROR_WRITE_FAULT

CFrameWnd* FrameOf(const CView* view) { return view ? view->GetParentFrame() : nullptr; }

// Reads or writes the document (work); a failure is undone, reported and
// answered FALSE, success leaves the document unchanged since.
template <class Work, class Undo>
BOOL RunFileStep(CDocument& document, LPCTSTR path, BOOL saving, UINT prompt, Work work, Undo undo) {
    try {
        CWaitCursor wait;
        work();
    } catch (CException* e) {
        // Undo runs before the report, so a half-read file is closed and the contents emptied
        // before a message box can let other code run.
        undo();
        document.ReportSaveLoadException(path, e, saving, prompt);
        // The handler owns the caught exception and must release it.
        e->Delete();
        return FALSE;
    }
    // Reached only when work did not throw, so a failed save leaves the flag as it was.
    document.SetModifiedFlag(FALSE);
    return TRUE;
}

}  // namespace
}  // namespace plat

CDocument::~CDocument() {
    // Views may outlive the document; without this they would keep a dangling pointer.
    for (CView* view : m_views) view->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    char full[MAX_PATH] = {};
    LPTSTR name = nullptr;
    // On success name points into full at the file part, or is null for a path that ends in a
    // backslash; the title then stays. On failure the path is kept as given, cut to the buffer.
    if (!GetFullPathName(lpszPathName, MAX_PATH, full, &name)) {
        std::snprintf(full, sizeof full, "%s", lpszPathName);
        name = nullptr;
    }
    m_strPathName = full;
    m_bEmbedded = FALSE;
    if (name && *name) SetTitle(name);
    CWinApp* app = AfxGetApp();
    if (bAddToMRU && app) app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView) {
    if (pView->m_pDocument == this) return;
    // A view belongs to one document at a time. Leaving the old one may close and delete it, if
    // this was its last view and it deletes itself.
    if (pView->m_pDocument) pView->m_pDocument->RemoveView(pView);
    m_views.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    auto it = std::find(m_views.begin(), m_views.end(), pView);
    if (it == m_views.end()) return;
    m_views.erase(it);
    pView->m_pDocument = nullptr;
    // Must stay last: this call may delete the document.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return plat::detail::IndexPosition::First(m_views); }

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return plat::detail::IndexPosition::Next(m_views, rPosition);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A copy: an update may close views.
    const std::vector<CView*> views = m_views;
    for (CView* view : views) {
        // The fresh search skips views that an earlier OnUpdate removed; their pointers in the
        // copy may be dead.
        if (view != pSender && std::find(m_views.begin(), m_views.end(), view) != m_views.end()) {
            view->OnUpdate(pSender, lHint, pHint);
        }
    }
}

void CDocument::OnChangedViewList() {
    if (m_views.empty() && m_bAutoDelete) {
        OnCloseDocument();
        // OnCloseDocument may have deleted this object, so nothing may follow.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    // The distinct frames of the visible views, in view order.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_views) {
        CFrameWnd* frame = plat::FrameOf(view);
        // A frame with several views, such as a splitter's panes, is counted once.
        if (view->IsWindowVisible() && frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    int number = 0;
    // A sole frame gets 0; two frames get 1 and 2. The numbers are all set before the titles are
    // rebuilt.
    for (CFrameWnd* frame : frames) frame->m_nWindow = frames.size() == 1 ? 0 : ++number;
    for (CFrameWnd* frame : frames) frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CFile file;
    CFileException error;
    // Opened before the contents are dropped, so a file that cannot be opened leaves the present
    // document as it is.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Changed while it is being read.
    SetModifiedFlag();
    const auto read = [&] {
        // Without bNoFlushOnDelete, the archive's destructor would work on the file again while an
        // exception unwinds.
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        // An empty file skips Serialize, which would run into the end of the file, and opens as an
        // empty document.
        if (file.GetLength() != 0) Serialize(archive);
        // The archive closes first, since it still uses the file.
        archive.Close();
        file.Close();
    };
    const auto undo = [&] {
        // Abort closes the file without throwing, which matters inside the exception handler.
        file.Abort();
        DeleteContents();
    };
    return plat::RunFileStep(*this, lpszPathName, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, read, undo);
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    // Nothing to undo: the contents in memory are not changed by a failed write.
    return plat::RunFileStep(
        *this, lpszPathName, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC, [&] { WriteFile(lpszPathName); }, [] {});
}

void CDocument::WriteFile(LPCTSTR lpszPathName) {
    // The document is serialized into memory first, so an exception from Serialize comes before
    // the file on disk is touched.
    CMemFile memory;
    CArchive archive(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
    Serialize(archive);
    archive.Close();
    std::string bytes(static_cast<std::size_t>(memory.GetLength()), '\0');
    memory.SeekToBegin();
    memory.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!plat::ReplaceFileContents(lpszPathName ? lpszPathName : "", bytes)) {
        // RunFileStep catches this and turns it into the report and FALSE.
        CFileException::ThrowOsError(plat::kWriteFailed, lpszPathName);
    }
}

void CDocument::ReportSaveLoadException(LPCTSTR, CException*, BOOL, UINT nIDPDefault) {
    AfxMessageBox(nIDPDefault, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
    const BOOL autoDelete = m_bAutoDelete;
    // The frames go first; this document must outlive them.
    m_bAutoDelete = FALSE;
    while (!m_views.empty()) {
        // Each pass must shorten the list: if destroying the frame removed no view, the front one
        // is taken out by hand, so the loop ends.
        const std::size_t before = m_views.size();
        CFrameWnd* frame = plat::FrameOf(m_views.front());
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // A view without a frame, or one that outlives its frame, leaves by itself.
        if (m_views.size() == before) RemoveView(m_views.front());
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The last act, once views and contents are gone; a document that does not delete itself stays
    // usable.
    if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
    // TRUE means the caller may go on: nothing to save, saved, or the user chose No. Cancel and a
    // failed save give FALSE.
    if (!IsModified()) return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty()) {
        name = m_strTitle;
    } else {
        const int slash = name.ReverseFind('\\');
        // The prompt shows the file name alone: "C:\docs\a.txt" becomes "a.txt". A path without a
        // backslash is shown whole.
        if (slash >= 0) name = name.Mid(slash + 1);
    }
    if (name.IsEmpty()) plat::StringTable::Load(AFX_IDS_UNTITLED, name);
    CString prompt;
    plat::StringTable::Load(AFX_IDP_ASK_TO_SAVE, prompt);
    prompt.Replace("%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    for (CView* view : m_views) {
        // A view in another frame keeps the document open, so closing this frame loses nothing and
        // needs no question.
        if (plat::FrameOf(view) != pFrame) return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString path = lpszPathName ? lpszPathName : "";
    if (path.IsEmpty()) {
        CWinApp* app = AfxGetApp();
        // The prompt starts from the present path, or from the title of a document never saved,
        // and puts the user's choice in path.
        path = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        const UINT title = bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY;
        if (!app || !app->DoPromptFileName(path, title, 0, FALSE, m_pDocTemplate)) return FALSE;
    }
    if (!OnSaveDocument(path)) return FALSE;
    // The new path is taken over after the write succeeded, so a failed save keeps the old name;
    // saving a copy keeps it too.
    if (bReplace) SetPathName(path);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // A file that cannot be written (read-only or gone) is saved under a new name.
    const DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(m_strPathName);
    const bool writable = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
    // A null path makes DoSave ask for a name.
    return DoSave(writable ? static_cast<LPCTSTR>(m_strPathName) : nullptr);
}

HMENU CDocument::GetDefaultMenu() { return HMENU(); }

HACCEL CDocument::GetDefaultAccelerator() { return HACCEL(); }

void CDocument::OnFileClose() {
    // Cancel, or a save that failed, leaves the document open.
    if (SaveModified()) OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
