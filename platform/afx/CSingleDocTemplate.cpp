/*
 * Manages a template that holds one document at a time and reuses it, with its frame, for each
 * file opened. OpenDocumentFile gets the document and frame, creating what is absent, then starts
 * an empty document or lets Reopen read the file, and finally shows the frame. AddDocument and
 * RemoveDocument keep m_pOnlyDoc current, and the position walk reports that single document. What
 * a failure undoes depends on whether the document was created by the same call.
 */
#include "platform/afx/CSingleDocTemplate.h"

#include <cstdint>

#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/StringTable.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace plat {
namespace {

// The one-item walk: any position is the document.
POSITION OnlyPosition() { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1)); }

}  // namespace
}  // namespace plat

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // A document still held is detached, not deleted, here.
    if (m_pOnlyDoc) Adopt(m_pOnlyDoc, nullptr);
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not clear the current one.
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc ? plat::OnlyPosition() : nullptr; }

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* document = rPos ? m_pOnlyDoc : nullptr;
    // Clearing the position ends the caller's loop after this one document.
    rPos = nullptr;
    return document;
}

// Needs m_pOnlyDoc to be set. It finds the frame through the first view, and a document without
// views gives null, on which OpenDocumentFile builds a new frame.
CFrameWnd* CSingleDocTemplate::DocumentFrame() const {
    POSITION pos = m_pOnlyDoc->GetFirstViewPosition();
    CView* view = pos ? m_pOnlyDoc->GetNextView(pos) : nullptr;
    return view ? view->GetParentFrame() : nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    const bool created = !document;
    if (document) {
        // A refusal to go on, such as a cancelled save prompt, leaves the open document as it was.
        if (!document->SaveModified()) return nullptr;
        frame = DocumentFrame();
    } else {
        document = CreateNewDocument();
    }
    if (!document) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!frame) {
        const BOOL autoDelete = document->m_bAutoDelete;
        // A failed frame creation may tear down a view already attached, and losing its last view
        // would make the document delete itself. With the flag off it survives until the code
        // below decides; the old setting is then restored.
        document->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(document, nullptr);
        document->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            // A document that existed before this call is kept, since others may still refer to
            // it.
            if (created) delete document;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(document);
        if (!bMakeVisible) document->m_bEmbedded = TRUE;
        if (!document->OnNewDocument()) {
            // Only a frame made together with its document is taken down; a reused one stays open.
            if (created) frame->DestroyWindow();
            return nullptr;
        }
    } else if (!Reopen(document, lpszPathName, created, frame)) {
        return nullptr;
    }
    CWinThread* thread = AfxGetThread();
    // The first frame becomes the thread's main window, before it is updated and shown; one
    // already set is kept.
    if (created && thread && !thread->m_pMainWnd) thread->m_pMainWnd = frame;
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

// Reads the file into the document and repairs its state on failure. The modified flag is cleared
// first to serve as a probe: if it is set after a failed read, the contents were touched.
bool CSingleDocTemplate::Reopen(CDocument* pDocument, LPCTSTR lpszPathName, bool created, CFrameWnd* pFrame) {
    CWaitCursor wait;
    const BOOL wasModified = pDocument->IsModified();
    pDocument->SetModifiedFlag(FALSE);
    if (pDocument->OnOpenDocument(lpszPathName)) {
        // The path changes only after a successful read, so a failed one does not attach the new
        // name to the old contents.
        pDocument->SetPathName(lpszPathName);
        return true;
    }
    if (created) {
        pFrame->DestroyWindow();
    } else if (!pDocument->IsModified()) {
        // The failed read left the old contents alone.
        pDocument->SetModifiedFlag(wasModified);
    } else {
        // The old contents are lost: a new document takes their place.
        SetDefaultTitle(pDocument);
        pDocument->OnNewDocument();
    }
    return false;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    // Falls back to the general untitled string when the template's own strings give no document
    // name.
    if (!GetDocString(title, docName) || title.IsEmpty()) plat::StringTable::Load(AFX_IDS_UNTITLED, title);
    pDocument->SetTitle(title);
}
