/*
 * Builds a page from its three parts, document, frame and view, and reads its file into them. The
 * longest OpenDocumentFile does the work and the shorter overloads pass a null entry to it. It
 * makes the document, checks the file, makes the frame with its view, lets the frame set itself
 * up, and only then loads or starts the document and shows the frame. Opening by registry entry
 * first looks for an open page of that name. Callers that want the frame take the active child, so
 * they rely on a page opened visible being activated.
 */
#include "shell/CKxMultiDocTemplate.h"

#include "foundation/RunLog.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/StringTable.h"
#include "platform/sys/CFile.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNAMIC(CKxMultiDocTemplate, CMultiDocTemplate)

namespace {

// Sharing is denied to nobody, so a file another program holds open is not refused for that reason
// by this test. It proves only that the file opens, not that its contents can be read.
bool IsReadable(LPCTSTR path) {
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

// Brings the open page forward; the active page is marked as switching
// meanwhile.
void SwitchToPage(PageFrame& page) {
    CFrameWnd* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    PageFrame* active = main ? AsPageFrame(main->GetActiveFrame()) : nullptr;
    if (active) active->SetStateFlags(active->GetStateFlags() | PageFrame::kSwitchingPage);
    SetPageIdle(FALSE);
    CFrameWnd* frame = page.GetFrameWnd();
    if (frame && frame != main) frame->ActivateFrame();
    // The flags are read again instead of restored from a saved value, so other bits changed
    // during the activation survive.
    if (active) active->SetStateFlags(active->GetStateFlags() & ~PageFrame::kSwitchingPage);
    SetPageIdle(TRUE);
}

}  // namespace

CKxMultiDocTemplate::CKxMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

BOOL CKxMultiDocTemplate::CanMakePages() {
    if (m_pFrameClass && m_pViewClass) return TRUE;
    if (!m_bMissingLogged) {
        m_bMissingLogged = TRUE;
        CString description;
        // One class is named: the view if the frame class is there, otherwise the frame, also when
        // both are missing.
        description.Format("页面模板缺少%s类，页面不能打开。", m_pFrameClass ? "视图" : "框架");
        WriteErrorLine("Oriel", ".\\KxMultiDocTemplate", __LINE__, description);
    }
    return FALSE;
}

CDocument* CKxMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    return OpenDocumentFile(lpszPathName, bMakeVisible, nullptr);
}

// Until a frame exists, each failure deletes the document here. Once it exists, destroying the
// frame is enough, since a document with auto delete on goes with its last view.
CDocument* CKxMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible, const PageEntry* entry) {
    if (!CanMakePages()) return nullptr;
    CDocument* document = CreateNewDocument();
    if (!document) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Tested before the frame is made, so a missing file never brings up a window that has to be
    // taken down again.
    if (lpszPathName && !IsReadable(lpszPathName)) {
        delete document;
        return nullptr;
    }
    // A frame that fails must not take the document with it.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr, entry);
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        if (!lpszPathName) AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete document;
        return nullptr;
    }
    // The frame's own set-up comes before the page's file is read and its
    // views take their first update: a start page asks for its data at once.
    if (PageFrame* page = AsPageFrame(frame)) page->OnFirstFrameCreated();
    if (lpszPathName) {
        CWaitCursor wait;
        if (!document->OnOpenDocument(lpszPathName)) {
            // The frame lets go of its active view first, so it does not refer to a view that is
            // being destroyed with it.
            frame->SetActiveView(nullptr);
            frame->DestroyWindow();
            return nullptr;
        }
        document->SetPathName(lpszPathName);
    } else {
        SetDefaultTitle(document);
        if (!bMakeVisible) document->m_bEmbedded = TRUE;
        if (!document->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a page that failed does not use up a number for the
        // default titles.
        ++m_nUntitledCount;
    }
    // Gives the views their initial update and, when visible, activates the frame.
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

CFrameWnd* CKxMultiDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    return CreateNewFrame(pDoc, pOther, nullptr);
}

CFrameWnd* CKxMultiDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther, const PageEntry* entry) {
    if (!m_pFrameClass || !m_pViewClass) return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (entry) {
        // LoadFrame creates the window and the view before it returns, so an entry set after it
        // would come too late for their creation code.
        if (PageFrame* page = AsPageFrame(frame)) page->SetPageEntry(*entry);
    }
    // A frame that fails has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

PageFrame* CKxMultiDocTemplate::OpenPageFile(const PageEntry* entry) {
    if (!entry) return nullptr;
    // An open page is only brought forward; its file is not read again, so unsaved changes stay.
    if (PageFrame* open = FindOpenPageFrame(entry->name)) {
        SwitchToPage(*open);
        return open;
    }
    const CString path = GetPageRegistry()->GetPageFilePath(*entry);
    return OpenDocumentFile(path, TRUE, entry) ? GetActiveChildFrame() : nullptr;
}

// Success is told by pDoc, which is null when nothing opened; the frame returned is whichever page
// is active at that moment.
PageFrame* CKxMultiDocTemplate::OpenNewPage(CDocument*& pDoc) {
    pDoc = OpenDocumentFile(nullptr, TRUE, nullptr);
    return GetActiveChildFrame();
}
