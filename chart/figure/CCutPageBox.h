#pragma once
// The floating data box: a narrow window over a chart page that shows the
// values under the chart's cursor as label and value lines (time, prices,
// changes, volumes), either a pop-up over the main window or a child of
// its owner. Its corner collapses it to a small button and back; a press
// elsewhere drags it; keys and typed characters go on to the active page
// view (a character opens the keyboard spirit), so the page keeps the
// keyboard. The page frame makes one box on first use; a region fills it
// on every cursor move (SetRows) and hides it (Show).

#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBrush.h"

class CDC;
class CFont;
class CZelButton;

class CCutPageBox : public CWnd {
    DECLARE_DYNCREATE(CCutPageBox)
public:
    // Row-set kinds: the low byte of the flags.
    static constexpr int kIndexKind = 0x01;
    static constexpr int kStockKind = 0x02;
    static constexpr int kBarKind = 0x04;
    static constexpr int kNetValueBarKind = 0x10;
    static constexpr int kInterestBarKind = 0x20;
    static constexpr int kTickKind = 0x40;
    static constexpr int kKnownKinds = 0x77;
    static constexpr DWORD kPinned = 0x100;
    static constexpr DWORD kCollapsed = 0x200;
    // The last show action: none, shown, hidden.
    static constexpr int kNoAction = 0;
    static constexpr int kShownAction = 0x57;
    static constexpr int kHiddenAction = 0x97;
    static constexpr UINT kPinButtonId = 101;
    static constexpr int kCreatedWidth = 71;
    static constexpr int kAnchorOffset = 30;
    static constexpr int kCornerSize = 16;
    // The box is this much wider than its widest text: the frame and the
    // rows' margins, with two pixels to spare left of the text.
    static constexpr int kTextPadding = 8;
    static constexpr int kCollapsedWidth = 30;
    static constexpr int kCollapsedHeight = 20;
    static constexpr int kFontItem = 2015;
    static constexpr DWORD kChildStyle = 0x44000000;
    static constexpr DWORD kPopupStyle = 0x84800000;
    // A bar kind's time up to this value is a month, day, hour and minute.
    static constexpr int kLastSplitTime = 12319999;

    CCutPageBox();
    // The owner is kept only in child mode.
    CCutPageBox(CWnd* owner, BOOL childMode);
    ~CCutPageBox() override;

    // Draws the label and value lines into the rectangle.
    virtual void DrawRows(CDC* dc, int left, int top, int right, int bottom, int unused, int lines, int unused2);
    // The class with a brush of the chart background (black without an
    // owner); a failure throws the framework's resource exception.
    virtual void RegisterWindowClass(CWnd* owner, LPCTSTR className);
    // At the anchor's left and 30 pixels below its top, 71 pixels wide,
    // the owner (the desktop when none) its parent; then sized to its
    // texts in the box font.
    virtual BOOL CreateBox(CWnd* anchor, CWnd* owner, LPCTSTR className);
    // A page frame's box: in child mode, over the frame and owned by it
    // (FrameServices::makeDataBox). Null when it cannot be made.
    static CWnd* MakeFrameBox(CWnd* frame);

    // The values of a cursor move: no texts hide the box; otherwise (while
    // the main window shows and is not minimised) the kind is set, the box
    // shows and takes the texts and the stock.
    void SetRows(const std::vector<CString>* texts, const CStockInfo* stock, int kind, CWnd* owner, int extra = 0);
    // A known kind becomes the box's and sets its height for an owner.
    void SetKind(int kind, CWnd* owner, int extra = 0);
    void Show(BOOL show);
    // As wide as the widest text (at least "19990909"), as high as the
    // kind's lines; shown unless keepHidden and hidden now.
    void AdjustSize(BOOL keepHidden);

    DWORD GetFlags() const { return m_dwFlags; }
    int GetKind() const { return static_cast<int>(m_dwFlags & 0xFF); }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetLastShowAction() const { return m_nLastShow; }
    const std::vector<CString>& GetTexts() const { return m_texts; }
    const CStockInfo& GetStock() const { return *m_pStock; }
    CWnd* GetOwnerView() const { return m_pOwner; }
    BOOL IsChildMode() const { return m_bChildMode; }
    // The box's font: the settings' font item 2015.
    static CFont* BoxFont();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPinButton();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnMoving(UINT fwSide, LPRECT pRect);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // Lines of the kind: as SetKind sizes the box, and as it paints.
    int SizedLines() const;
    int PaintedLines() const;
    bool IsBarKind() const;
    // Brings the box to the top when a sibling lies above it.
    void RaiseIfCovered();
    // The label of the field, empty past the kind's labels.
    CString LabelOf(int field) const;
    // The change's sign shows; the other values' signs only colour them.
    bool KeepsSign(int field) const;
    // The colour a value line is drawn in by default; kColourBySign lets
    // the text's sign decide.
    COLORREF ValueColour(int line) const;
    void DrawTime(CDC* dc, const CString& text, int right, int y);
    CRect CornerSquare() const;
    void PressAt(CPoint point);
    void ToggleCollapsed();
    void LoadPinBitmap();
    // The active page view after giving it the keyboard again, when asked.
    static CWnd* ActivePageView(bool activate);

    CBrush m_background;
    std::unique_ptr<CZelButton> m_pPinButton;
    CRect m_pinRect;
    COLORREF m_pinBackColour = 0;
    std::vector<CString> m_texts;
    DWORD m_dwFlags = 0;
    int m_nLastShow = kNoAction;
    CWnd* m_pParentWnd = nullptr;
    CWnd* m_pOwner = nullptr;
    std::unique_ptr<CStockInfo> m_pStock;
    int m_nTextWidth = 0;
    int m_nRowHeight = 0;
    CRect m_savedRect;
    BOOL m_bChildMode = FALSE;
};
