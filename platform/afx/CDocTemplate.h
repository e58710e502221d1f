#pragma once
// A document template: what one kind of document is made of (its
// document, frame and view classes, created by run-time class) and the
// resources of its id: the document strings ("window title\ndocument
// name\nnew-file name\nfilter name\n.ext\n..."), and for multi-document
// templates the menu and accelerators its frames share. Opening a
// document creates the document, then its frame (which creates the view,
// in a creation context naming document, view class and template), then
// reads the file or starts a new document, then shows the frame. A class
// that is unknown or cannot be created makes the open fail with the
// prompt AFX_IDP_FAILED_TO_CREATE_DOC, leaving nothing behind.

#include "platform/afx/CCmdTarget.h"
#include "platform/base/CString.h"
#include "platform/core/Position.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // How well a file suits the template (MatchDocType).
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };

    // Its documents no longer name it.
    ~CDocTemplate() override;

    // Deleted with the document manager that holds it.
    BOOL m_bAutoDelete = TRUE;

    // Loads the document strings (and the shared menu and accelerators).
    virtual void LoadTemplate();
    // One of the document strings; FALSE when it is missing.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    UINT GetResourceID() const { return m_nIDResource; }

    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;

    // A new document of the document class, added to the template; null
    // when the class is unknown or not a document.
    virtual CDocument* CreateNewDocument();
    // A new frame of the frame class for the document, loaded from the
    // template's id with WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE and its view;
    // null when a class is unknown or the frame or view cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // Opens the file (null: a new untitled document); null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    // yesAlreadyOpen (with the document) for a file one of its documents
    // shows, yesAttemptNative for its extension, else yesAttemptForeign.
    virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch);
    // Each document may save; FALSE when one refuses.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);

    // Lets a document know its template.
    static void Adopt(CDocument* pDoc, CDocTemplate* pTemplate);
    bool Holds(const CDocument* pDoc) const;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};
