#pragma once
// The template of a single-document program: one document in one frame
// (which becomes the main window). Opening another file, or a new
// document, reuses both once the current document may be replaced
// (SaveModified); a failed open leaves the current document as it was,
// or a new empty one when the failure had already emptied it.

#include "platform/afx/CDocTemplate.h"

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document name, else "无标题".
    void SetDefaultTitle(CDocument* pDocument) override;

private:
    // The frame of the document's first view.
    CFrameWnd* DocumentFrame() const;
    // Reads the file into the document; on failure leaves the old
    // contents, or a new document when they were lost.
    bool Reopen(CDocument* pDocument, LPCTSTR lpszPathName, bool created, CFrameWnd* pFrame);

    CDocument* m_pOnlyDoc = nullptr;
};
