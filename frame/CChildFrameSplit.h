#pragma once
// The frame of the forum information page (page type 28497). Its page
// layout builds the content out of splitter panes and nested views, and
// the frame differs from the ordinary page frame in a few operations: the
// panes keep the sizes their splitters give them, the frame's own area
// shows no menu and paints nothing, and answers go to its push-view list,
// which holds the page's first view: that view hands each answer to every
// view of the page once. The frame frees its client view, whose own
// window end does not.

#include <memory>

#include "frame/CChildFrame.h"

class CChildFrameSplit : public CChildFrame {
    DECLARE_DYNCREATE(CChildFrameSplit)
public:
    CChildFrameSplit();
    ~CChildFrameSplit() override;

    // The panes keep their sizes.
    void RelayoutPanes() override {}
    BOOL UsesPushViewList() const override { return TRUE; }
    void FanOutPushData(CommEvent& event) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    void OnPaint();
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The push-view list: the page's first live view, else the client view.
    void FillPushViews();

    std::unique_ptr<CWnd> m_pClientView;
};
