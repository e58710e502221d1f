/*
 * Keeps the list of document templates and spreads application-wide document commands over it.
 * Templates are added at the start, and their order matters: it breaks ties when a file is opened
 * and decides which one serves a new document. Opening asks each template how well the file suits
 * it, then hands the file to the best one. Saving, closing and counting walk the same list.
 */
#include "platform/afx/CDocManager.h"

#include "platform/afx/CDocTemplate.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/IndexPosition.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace plat {
namespace {

// Brings the frame of the document's first view to the front.
void ActivateDocumentFrame(CDocument& document) {
    POSITION pos = document.GetFirstViewPosition();
    CView* view = pos ? document.GetNextView(pos) : nullptr;
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame) return;
    frame->ActivateFrame();
    // When the view's frame sits inside another frame, the inner one is activated first and then
    // the one around it.
    CFrameWnd* outer = frame->GetParentFrame();
    if (outer) outer->ActivateFrame();
}

}  // namespace
}  // namespace plat

CDocManager::~CDocManager() {
    for (CDocTemplate* docTemplate : m_templateList) {
        // Templates without m_bAutoDelete belong to someone else and are left alone.
        if (docTemplate->m_bAutoDelete) delete docTemplate;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // The strings are loaded before the template joins the list, as matching a file by extension
    // needs them.
    pTemplate->LoadTemplate();
    m_templateList.push_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const { return plat::detail::IndexPosition::First(m_templateList); }

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    return plat::detail::IndexPosition::Next(m_templateList, pos);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* docTemplate : m_templateList) {
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = docTemplate->MatchDocType(lpszFileName, open);
        // Returns at once, even if an earlier template offered to open the file, so a file already
        // showing is not opened twice.
        if (match == CDocTemplate::yesAlreadyOpen) {
            plat::ActivateDocumentFrame(*open);
            return open;
        }
        // The comparison is strict, so the earlier template wins a tie and one answering noAttempt
        // is not chosen. With yesAttemptForeign (3) from the first and yesAttemptNative (4) from
        // the second, the second opens the file.
        if (match > bestMatch) {
            bestMatch = match;
            best = docTemplate;
        }
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CDocManager::SaveAllModified() {
    for (CDocTemplate* docTemplate : m_templateList) {
        // The first refusal stops the walk; documents saved before it stay saved.
        if (!docTemplate->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* docTemplate : m_templateList) docTemplate->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() {
    int count = 0;
    for (CDocTemplate* docTemplate : m_templateList) {
        for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos)) ++count;
    }
    return count;
}

BOOL CDocManager::DoPromptFileName(CString&, UINT, DWORD, BOOL, CDocTemplate*) { return FALSE; }

void CDocManager::OnFileNew() {
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With several templates the user would choose; the first one serves.
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    // The name goes to the application object, not straight to this class's OpenDocumentFile.
    if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(name);
}
