#pragma once
// A view whose window is a rich edit control ("RichEdit20A"): the control
// keeps, paints and edits the text; the view adds what a document view
// does around it. A right click asks GetContextMenu for the menu to show;
// a paste (WM_PASTE, Ctrl+V) asks QueryAcceptData first; ID_EDIT_FIND
// opens the find dialog, whose finds select the text found (a beep when
// there is none). Printing lays the
// text out in the page's margin rectangle (m_rectMargin, in twips, on
// paper of m_sizePaper), in the control's default character format,
// page after page until the text ends.

#include <vector>

#include "platform/afx/CRichEditCtrl.h"
#include "platform/afx/CView.h"
#include "platform/base/CSize.h"

// QueryAcceptData: what the data is offered for.
inline constexpr DWORD RECO_PASTE = 0x00000000;

class CFindReplaceDialog;

class CRichEditView : public CView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;

    // The control the view's window is.
    CRichEditCtrl& GetRichEditCtrl() const;

    // The control paints itself; there is nothing to draw.
    void OnDraw(CDC* pDC) override;
    // Printing: a page of the text in the margins; past the text's end
    // the job stops.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // The menu of a right click for the selection (its type of
    // EM_SELECTIONTYPE and range); it is shown and destroyed. Null shows
    // none, as here.
    virtual HMENU GetContextMenu(WORD seltype, CHARRANGE* lpchrg);
    // Whether text of the clipboard format may be pasted (reco, RECO_PASTE
    // here; bReally FALSE only asks): 0 (success), as here, or a failure
    // code (negative).
    virtual HRESULT QueryAcceptData(UINT cfFormat, DWORD reco, BOOL bReally);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Page margins, in twips.
    CRect m_rectMargin;
    // The paper, in twips: A4 at first.
    CSize m_sizePaper;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    void OnEditCopy();
    void OnEditSelectAll();
    void OnEditFind();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Lays out (and draws) the page of that index, the next page's start
    // noted when it was the last one known.
    void PrintPage(CDC* pDC, std::size_t index, bool draw);

    // Selects the next occurrence after the selection (before it when
    // searching up); FALSE when there is none.
    BOOL FindNextText(const CString& text, BOOL bMatchCase, BOOL bDown);

    mutable CRichEditCtrl m_ctrl;
    CFindReplaceDialog* m_pFindDialog = nullptr;
    // The text position each printed page starts at; the last entry is
    // where the next page would start.
    std::vector<long> m_aPageStart;
};
