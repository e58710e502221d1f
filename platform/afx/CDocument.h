#pragma once
// A document: the data its views show, its title and path, and whether it
// changed since it was loaded or saved. Views join it (AddView, in
// order) and leave it; when the last one leaves, an auto-deleting
// document closes. Views that do not take a command pass it to their
// document.
//
// Loading and saving go through CArchive and Serialize: OnOpenDocument
// reads the file (an empty file reads nothing), OnSaveDocument writes it
// through a temporary file that replaces the old one, so a failed save
// leaves the file as it was. Failures are reported with the framework's
// prompts (ReportSaveLoadException) and answered FALSE.

#include <vector>

#include "platform/afx/CCmdTarget.h"
#include "platform/base/CString.h"
#include "platform/core/Position.h"

class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    // Leaves its template; its views no longer name it.
    ~CDocument() override;

    // Deleted when its last view goes (and by OnCloseDocument).
    BOOL m_bAutoDelete = TRUE;
    // Created invisibly (an embedded document).
    BOOL m_bEmbedded = FALSE;

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and the titles of the frames showing it.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path; the title becomes the file's name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // The view shows this document from now on (it leaves any other).
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // After a view joined or left: closes an auto-deleting document
    // without views, else numbers its frames.
    virtual void OnChangedViewList();
    // Numbers the visible frames showing the document (1, 2, ...; 0 when
    // there is one) and updates their titles.
    void UpdateFrameCounts();

    // Empties the document's data; nothing here.
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the frames of its views, empties it and deletes it when it
    // deletes itself.
    virtual void OnCloseDocument();
    // Shows the framework's prompt nIDPDefault for the failed file.
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // A changed document asks whether to save (Yes saves, Cancel refuses);
    // TRUE when it may close.
    virtual BOOL SaveModified();
    // TRUE when the frame may close: another frame still shows the
    // document, or SaveModified allows it.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // The frame is about to be destroyed; nothing here.
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves to the path (null: asks for a name); with bReplace the
    // document takes the new path. FALSE when it was not saved.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves to the document's path, or asks for one.
    virtual BOOL DoFileSave();
    // The menu and accelerators the document's frame shows; the frame's own
    // when null.
    virtual HMENU GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();

protected:
    // ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS.
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    // Writes the document through a temporary file that replaces the path.
    void WriteFile(LPCTSTR lpszPathName);

    std::vector<CView*> m_views;

    friend class CDocTemplate;
};
