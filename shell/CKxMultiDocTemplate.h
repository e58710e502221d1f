#pragma once
// The document template of a page type: it makes the page's document, its
// page frame (which gets the page's registry entry before its window
// exists) and its view, opens page files, and opens a registered page by
// name, bringing forward the page's frame when the page is open already.
// A template whose frame or view class this program does not hold opens
// nothing; the first attempt is logged.

#include "platform/afx/CMultiDocTemplate.h"

class PageFrame;
struct PageEntry;

class CKxMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CKxMultiDocTemplate)
public:
    CKxMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The page file (null: a new untitled page); the entry, when given,
    // goes to the new frame. Null on failure: an unreadable file leaves no
    // message, a page that cannot be made shows "建立空文档失败。".
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible, const PageEntry* entry);
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther, const PageEntry* entry);

    // The open page of the entry's name brought forward, else its page
    // file opened; the page frame, or null.
    PageFrame* OpenPageFile(const PageEntry* entry);
    // A new untitled page: its document in pDoc, the active page frame.
    PageFrame* OpenNewPage(CDocument*& pDoc);
    // FALSE, logged once, when the frame or the view class is missing.
    BOOL CanMakePages();

private:
    BOOL m_bMissingLogged = FALSE;
};
