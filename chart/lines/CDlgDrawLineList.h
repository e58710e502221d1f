#pragma once
// The dialog "画线列表": the user lines of a figure listed by name and pen
// colour, in the figure's order. A line's properties open from the list
// (the dialog stays), one line or every line is deleted. Pressed on its
// client area the dialog moves as by its caption.

#include "widgets/CPropertyListBox.h"
#include "widgets/CZelBaseDialog.h"

class CDrawLineTool;
class CKxMinuteFigure;
class CKxView;

class CDlgDrawLineList : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgDrawLineList)
public:
    static constexpr UINT IDD = 241;
    static constexpr int kLineList = 1201;
    static constexpr int kPropertiesButton = 1200;
    static constexpr int kDeleteButton = 106;
    static constexpr int kDeleteAllButton = 3;

    // pParent is the chart page view whose view object the figure is
    // handed.
    CDlgDrawLineList(CKxMinuteFigure* pFigure, CWnd* pParent);

    BOOL OnInitDialog() override;

    CPropertyListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnProperties();
    void OnDeleteLine();
    void OnDeleteAll();
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The line of the selected row; null without a figure, a view, a
    // selection or a line at that position.
    CDrawLineTool* SelectedLine(int* row);

    CKxMinuteFigure* m_pFigure;
    CKxView* m_pView;
};
