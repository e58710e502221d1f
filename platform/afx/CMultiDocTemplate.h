#pragma once
// The template of a multiple-document program: any number of documents,
// each in frames of its own (MDI children), sharing the menu and
// accelerators of the template's id. New documents are titled with the
// document name and a count ("Doc1", "Doc2", ...), or "无标题" when the
// template has no document name.

#include <vector>

#include "platform/afx/CDocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    // Destroys the shared menu and accelerators.
    ~CMultiDocTemplate() override;

    HMENU m_hMenuShared;
    HACCEL m_hAccelTable;

    void LoadTemplate() override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

protected:
    // The untitled documents made so far.
    UINT m_nUntitledCount = 0;

private:
    std::vector<CDocument*> m_docList;
};
