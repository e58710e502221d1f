/*
 * Opens documents together with their frames and tracks them in m_docList. OpenDocumentFile
 * creates the document, then its frame, then fills it as new or from a path, and only then runs
 * the frame's initial update. Who cleans up after a failure depends on how far this got: before a
 * frame exists the document is deleted directly, afterwards destroying the frame is enough. The
 * menu and accelerators from LoadTemplate are freed in the destructor.
 */
#include "platform/afx/CMultiDocTemplate.h"

#include <algorithm>

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/IndexPosition.h"
#include "platform/core/StringTable.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Uses Adopt because RemoveDocument would erase from m_docList while this loop walks it.
    for (CDocument* document : m_docList) Adopt(document, nullptr);
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    // An id of 0 has no resources. A menu already loaded ends a repeated call, which would
    // otherwise overwrite the handles and leak them.
    if (m_nIDResource == 0 || m_hMenuShared) return;
    const LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(m_nIDResource));
    m_hMenuShared = ::LoadMenu(AfxGetResourceHandle(), name);
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), name);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    // Erasing a document that is not in the list has no effect.
    std::erase(m_docList, pDoc);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return plat::detail::IndexPosition::First(m_docList); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
    return plat::detail::IndexPosition::Next(m_docList, rPos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* document = CreateNewDocument();
    if (!document) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // A failing frame must not take the document with it.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // The document was kept from deleting itself during frame creation, so this is its single
        // deletion.
        delete document;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(document);
        if (!bMakeVisible) document->m_bEmbedded = TRUE;
        // The frame takes the document with it.
        if (!document->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a failed attempt uses up no number: with a count of 2 the
        // title is "Doc3", and after a failure the next try is "Doc3" again.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!document->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is set only once reading has succeeded.
        document->SetPathName(lpszPathName);
    }
    // Comes last, so the views first update with the document's content in place.
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        // The count has not been raised yet, hence the + 1: the first document gets 1.
        number.Format("%u", m_nUntitledCount + 1);
        title += number;
    } else {
        plat::StringTable::Load(AFX_IDS_UNTITLED, title);
    }
    pDocument->SetTitle(title);
}
