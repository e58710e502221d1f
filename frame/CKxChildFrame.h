#pragma once
// The base of the page frames: an MDI child that holds one page of the
// registry, with the page's entry, its type, its menus and its main view.
// What the shell asks of a page frame (PageFrame) it answers here with
// the page's entry and state; the page work of the layers above (page
// commands, communication, answers) overrides the rest, which does
// nothing yet.

#include "platform/afx/CMDIChildWnd.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"

class CSplitterWnd;
class CView;

class CKxChildFrame : public CMDIChildWnd, public PageFrame {
    DECLARE_DYNCREATE(CKxChildFrame)
public:
    void SetPageEntry(const PageEntry& entry) override { m_entry = entry; }
    const PageEntry& GetPageEntry() const override { return m_entry; }
    int GetPageId() const override { return m_nPageId; }
    DWORD GetStateFlags() const override { return m_dwStateFlags; }
    void SetStateFlags(DWORD flags) override { m_dwStateFlags = flags; }
    void OnFirstFrameCreated() override {}
    void ApplyPageEntry(BOOL) override {}
    void StartCommunicationOnce() override {}
    void RunPageCommand(UINT) override {}
    void OnFrameCommand(const UINT*, const DragDataRecord*) override {}
    void ShowReportCategory(WORD) override {}
    LRESULT SendCommRequest(const void*, int, UINT, int) override { return 0; }
    void TogglePageSettings() override {}
    int CurrentMarketType() const override { return kNoPageView; }

    // The page type of the frame (-1: a quote page or a page outside the
    // registry's types), its menu bar and its popup menu.
    int m_nPageType = -1;
    UINT m_nMenuBarId = 0;
    UINT m_nPopupMenuId = 0;
    CSplitterWnd* m_pSplitter = nullptr;
    CView* m_pMainView = nullptr;

protected:
    PageEntry m_entry;
    int m_nPageId = -1;
    DWORD m_dwStateFlags = 0;
};
