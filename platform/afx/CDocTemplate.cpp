/*
 * Builds documents and frames from run-time classes and matches files to the kind of document a
 * template stands for. The documents themselves are listed by derived classes; the code here
 * reaches them through GetFirstDocPosition and GetNextDoc, and its own part in adding or removing
 * one is the document's link back to the template. A derived OpenDocumentFile can combine
 * CreateNewDocument, CreateNewFrame and InitialUpdateFrame.
 */
#include "platform/afx/CDocTemplate.h"

#include <vector>

#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/SubStringApi.h"
#include "platform/afx/detail/ObjectFactory.h"
#include "platform/core/StringTable.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Strings already there are not loaded again.
    if (m_strDocStrings.IsEmpty()) plat::StringTable::Load(m_nIDResource, m_strDocStrings);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    // The index counts the newline-separated parts from zero: filterExt is 4 and picks the fifth
    // part, the extension.
    return AfxExtractSubString(rString, m_strDocStrings, index);
}

void CDocTemplate::Adopt(CDocument* pDoc, CDocTemplate* pTemplate) { pDoc->m_pDocTemplate = pTemplate; }

void CDocTemplate::AddDocument(CDocument* pDoc) { Adopt(pDoc, this); }

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // A document that another template has adopted meanwhile keeps its new link.
    if (pDoc->GetDocTemplate() == this) Adopt(pDoc, nullptr);
}

CDocument* CDocTemplate::CreateNewDocument() {
    CDocument* document = plat::detail::ObjectFactory::Make<CDocument>(m_pDocClass);
    if (document) AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    // Checked before the frame is made, so a missing view class leaves no frame to clean up.
    if (!m_pViewClass) return nullptr;
    CFrameWnd* frame = plat::detail::ObjectFactory::Make<CFrameWnd>(m_pFrameClass);
    if (!frame) return nullptr;
    // The context lives on the stack and is valid only while LoadFrame runs.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // A frame that fails has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    const CString path = lpszPathName;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* document = GetNextDoc(pos);
        // Documents without a path are untitled and match no file. The comparison ignores case.
        if (!document->GetPathName().IsEmpty() && document->GetPathName().CompareNoCase(path) == 0) {
            rpDocMatch = document;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    // The extension includes its dot: for ".txt" the last four characters of "note.TXT" are
    // compared without case and match. The length test keeps shorter paths out.
    if (GetDocString(extension, filterExt) && !extension.IsEmpty() && path.GetLength() >= extension.GetLength() &&
        path.Right(extension.GetLength()).CompareNoCase(extension) == 0) {
        return yesAttemptNative;
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified() {
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        // GetNextDoc moves the position on before SaveModified runs.
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Closing one document may close others: each is closed while it is still here.
    std::vector<CDocument*> documents;
    for (POSITION pos = GetFirstDocPosition(); pos;) documents.push_back(GetNextDoc(pos));
    for (CDocument* document : documents) {
        // Holds compares pointers without touching the document, so it may be asked about one that
        // is already deleted.
        if (Holds(document)) document->OnCloseDocument();
    }
}

bool CDocTemplate::Holds(const CDocument* pDoc) const {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        if (GetNextDoc(pos) == pDoc) return true;
    }
    return false;
}
