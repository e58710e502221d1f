#pragma once
// A view as far as command routing needs it: a command it does not take
// goes on to its document. Drawing, updates and activation come with the
// view classes.

#include "platform/afx/CWnd.h"

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CView() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Views delete themselves once their window is gone.
    void PostNcDestroy() override;
    // Stops being its frame's active view.
    void OnDestroy();

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    void LeaveFrame();

    friend class CDocument;
};
