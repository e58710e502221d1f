#pragma once
// The read-only text pane of an information page: it shows the plain text
// of F10 and information items, takes the page's server answers, offers
// the information text's right-button menu (back, find, copy, select all,
// automatic scrolling, memo), passes keys, characters and layout commands
// on to its page and to the page's frame, and prints in page margins kept
// in the profile ("信息浏览-设置", "szPageMargin"). Its colours are the F10
// colours of the "system" profile section inside an F10 page frame, the
// information colours elsewhere.
//
// Messages of the page: 0x2B13 with wParam 0x2B13 clears the text, with
// 0x2B14 hands the page's stock code (lParam: 8 bytes) to the page's title
// strip, with any other wParam names the stock (lParam: the name), which
// the strip's tab 4096 then shows; "ZEL Comm Data" passes the page's
// answers on.

#include "platform/afx/CRichEditView.h"
#include "platform/base/CString.h"

class CMenu;
class CViewCutPage;
class PacketReader;

class CInfoTextCtrl : public CRichEditView {
    DECLARE_DYNCREATE(CInfoTextCtrl)
public:
    // The page message and its wParam values.
    static constexpr UINT kPageMessage = 0x2B13;
    static constexpr WPARAM kClearText = 0x2B13;
    static constexpr WPARAM kStockCode = 0x2B14;
    // Commands of the text's menu and keys.
    static constexpr UINT ID_INFO_BACK = 30009;
    static constexpr UINT ID_INFO_SELECT_ALL = 32789;
    static constexpr UINT ID_INFO_COPY = 32790;
    static constexpr UINT ID_INFO_FORE_COLOR = 32791;
    static constexpr UINT ID_INFO_BACK_COLOR = 32792;
    static constexpr UINT ID_SCROLL_STOP = 32793;
    static constexpr UINT ID_SCROLL_LINE_UP = 32794;
    static constexpr UINT ID_SCROLL_LINE_DOWN = 32795;
    static constexpr UINT ID_SCROLL_PAGE_UP = 32798;
    static constexpr UINT ID_SCROLL_PAGE_DOWN = 32799;
    static constexpr UINT ID_INFO_MEMO = 10019;
    static constexpr UINT IDR_TEXT_MENU = 7003;
    // The profile value of the page margins.
    static constexpr char kMarginSection[] = "信息浏览-设置";
    static constexpr char kMarginKey[] = "szPageMargin";

    CInfoTextCtrl();
    // Saves the page margins.
    ~CInfoTextCtrl() override;

    // The whole text, the view at its start; nothing before the window
    // exists.
    void ShowText(const CString& text);
    // The text's colour and font, or the background: black on white with
    // bPrint (printing and print preview), else the screen colours.
    void ApplyForeColor(int bPrint);
    void ApplyBackColor(int bPrint);
    // The screen colours again, after a change of the display settings.
    void ApplyColors();
    // Automatic scrolling by step lines a tick (negative: upwards); 0 stops.
    void SetAutoScroll(int nStep);
    int GetScrollStep() const { return m_nScrollStep; }
    // bTop: whether the first line shows; else whether the rest of the
    // text fits in the window.
    BOOL IsAtEdge(int bTop);
    // Whether the view lies inside a split view.
    BOOL IsInSplitView();
    const CString& GetStockName() const { return m_strStockName; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // In print preview the margins show as dotted lines over the page.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // Shows the view's own menu; the control shows none.
    HMENU GetContextMenu(WORD seltype, CHARRANGE* lpchrg) override;
    // Nothing is pasted or dropped into the text.
    HRESULT QueryAcceptData(UINT cfFormat, DWORD reco, BOOL bReally) override;

    // The colour of the profile value (three decimal numbers split at ",")
    // when the frame is an F10 page frame and the value is not empty, else
    // the default.
    static COLORREF GetInfoPageColor(CWnd* pFrame, LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF crDefault);
    // The character format the latest ApplyForeColor read; its height and
    // offset give the line height of the scrolling.
    static CHARFORMAT& SharedCharFormat();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    LRESULT OnReturnZero(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageMessage(WPARAM wParam, LPARAM lParam);
    // The page's answers: current ones only; the data length is checked
    // against the packet.
    int OnAnswer(const PacketReader& answer);
    void OnBack();
    void OnSelectAll();
    void OnCopy();
    void OnForeColor();
    void OnBackColor();
    void OnAutoScroll(UINT nID);
    void OnMemo();
    void OnActiveFrameCommand(UINT nID);
    void OnPageLayoutCommand(UINT nID);
    void OnPrintCommand();
    void OnPrintPreviewCommand();

    DECLARE_MESSAGE_MAP()

private:
    // The parent when it is a page view.
    CViewCutPage* ParentPageView() const;
    // The frame's focus view becomes the page of the text, or for the
    // information browser's content the page hosting the browser.
    void FocusOwnPage();
    // Lines that fit the formatting rectangle.
    UINT VisibleLineCount() const;
    // The interval of a scroll step, in ms.
    static UINT ScrollInterval(int nStep);
    void ForwardFunctionKey(UINT nChar);
    void ShowIntradayPage();
    void ShowAnswerText(CViewCutPage* pPage, const CString& text);
    // Draws the margins as dotted lines on a preview page.
    void DrawMarginGuides(CDC* pDC);
    void LoadMargins();
    void SaveMargins();
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    CString m_strStockName;
    int m_nScrollStep = 0;
};
