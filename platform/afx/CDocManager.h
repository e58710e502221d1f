#pragma once
// The application's templates and the operations over all of them:
// opening a file with the template that suits it best (the document
// already showing it is activated instead), a new document of the first
// template, saving and closing every document.

#include <vector>

#include "platform/base/CString.h"
#include "platform/core/CObject.h"
#include "platform/core/Position.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    // Deletes the templates that delete themselves (m_bAutoDelete).
    ~CDocManager() override;
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Loads the template's resources and adds it last.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    virtual POSITION GetFirstDocTemplatePosition() const;
    virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // The document of the file: one already open is brought to the front;
    // otherwise the template that suits the file best opens it. Null when
    // there is no template or the open fails.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();
    // Asks the user for a file name (in fileName, which also gives the
    // first proposal); FALSE when none was chosen. The file dialog comes
    // with the common dialogs; until then no name is chosen.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // A new document of the only template, or the prompt
    // AFX_IDP_FAILED_TO_CREATE_DOC without templates.
    virtual void OnFileNew();
    // Asks for a file and opens it.
    virtual void OnFileOpen();

private:
    std::vector<CDocTemplate*> m_templateList;
};
