#pragma once
// The base of the dialog bars the frames dock at their edges. A bar
// remembers the edge it is docked at (from its creation style) and its
// size across that edge (m_sizeDefault: the height of a top or bottom
// bar, the width of a left or right one; 1 is collapsed). Bar commands
// 100-116, also offered by its context menu, collapse, restore, scale it
// to a share of the frame, move it to another edge or switch its sibling
// bars; a resizable bar's inner edge is dragged behind an inverted line.
// Keys typed while the bar has the focus go to the page's active view.
//
// The frame keeps its bars in a FrameBarTable and lays them out itself;
// each handler of the message map calls a virtual operation, so that
// subclasses change what a handler does by overriding it. A bar deletes
// itself when its window is gone, leaving its table first.

#include "platform/afx/CButton.h"
#include "platform/base/CSize.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CDialogBarBase.h"

class CFrameWnd;
class FrameBarTable;
struct StockCode;

class CDlgToolBarBase : public CDialogBarBase {
    DECLARE_DYNAMIC(CDlgToolBarBase)
public:
    // Bar flags: the edge the bar is docked at, resizing by its inner
    // edge, and the previous size restored by the docking commands.
    static constexpr DWORD kEdgeLeft = 0x1000;
    static constexpr DWORD kEdgeTop = 0x2000;
    static constexpr DWORD kEdgeRight = 0x4000;
    static constexpr DWORD kEdgeBottom = 0x8000;
    static constexpr DWORD kEdgeMask = 0xF000;
    static constexpr DWORD kResizable = 0x0008;
    static constexpr DWORD kRestorePrevious = 0x0004;
    // Bar commands.
    enum : UINT {
        kCollapse = 100,
        kRestore = 101,
        kScale30 = 102,
        kScale50 = 103,
        kScale75 = 104,
        kScale100 = 105,
        kDockTop = 106,
        kDockBottom = 107,
        kDockLeft = 108,
        kDockRight = 109,
        kNoCommand = 110,
        kSwitchInfoBar = 111,
        kSwitchMainBar = 112,
        kSwitchStatusBar = 113,
        kSwitchSecondStatusBar = 114,
        kHideAllBars = 115,
        kRelayout = 116,
        kCloseButton = 512
    };
    // The ids of the bars in a frame's table.
    enum : UINT {
        kRightBarId = 4096,
        kInfoBarId = 4097,
        kMainBarId = 4098,
        kStatusBarId = 4099,
        kSecondStatusBarId = 4100,
        kPageTabBarId = 4102
    };
    // The active page runs it when there is no information bar to switch.
    static constexpr UINT kInfoMinesCommand = 29875;
    // The corner square that shows image 68 and opens the menu.
    static constexpr int kCornerSquare = 12;

    CDlgToolBarBase();

    // The framework's creation with the bar style masked to the CBRS_
    // bits; the size stays the constructor's (or the subclass's), and the
    // docked edge and the resizable flag come from the style.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) override;
    using CDialogBar::Create;

    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnDestroy();
    // Colours and fonts changed program-wide. 0.
    virtual LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam);
    // The context menu of the bar commands at the cursor.
    virtual void ShowBarMenu(UINT nFlags, CPoint point);
    virtual void OnBarCommand(UINT nID);
    // Shown, docked and more than collapsed.
    virtual BOOL IsBarOpen();
    // -1: collapse when open, else restore; 0: collapse when open; 5:
    // restore when closed. Answers the open state for 5 when open, else
    // the mode.
    virtual int ToggleBar(int mode);
    // The page frame shows a page of the kind: mode 0 asks to close the
    // bar, any other mode to open it (re-docked at its edge).
    virtual void ShowForPageKind(int mode, int kind, const StockCode* stock);
    // The windows the bar hosts go.
    virtual void OnDestroyContent() {}
    virtual void DrawBarBackground(CDC* pDC, int left, int top, int right, int bottom);
    // Narrows rect (the client area) by the docked edge: kind 1 the sizing
    // strip of margin pixels (answering its cursor), kind 0 the corner
    // square, kind 2 the content area.
    virtual HCURSOR GetEdgeRect(RECT* rect, int margin, int kind);
    // Places the hosted windows.
    virtual void LayoutContent() {}
    // The client size of the frame (the bar's parent when null); (0, 0)
    // for a window that is not a frame.
    virtual SIZE* GetParentClientSize(SIZE* out, CWnd* pParent);
    // The size a restore gives: the parent frame's client size.
    virtual SIZE* GetDefaultSize(SIZE* out);
    // MF_CHECKED when the command's state holds.
    virtual UINT GetMenuItemCheck(UINT nID);
    virtual void OnCloseButton();
    virtual BOOL HasCloseButton() { return FALSE; }
    virtual void OnMarketChanged(int marketType);

    // Keys and characters go to the active page view (but the up and down
    // arrows).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Takes the bar out of the table; with destroy the bar's window goes
    // too (its hosted windows first).
    static void RemoveBar(FrameBarTable& table, UINT nID, BOOL destroy);
    // Every bar of the table, then the table is empty.
    static void DestroyAllBars(FrameBarTable& table, BOOL destroy);

    DWORD GetBarFlags() const { return m_dwBarFlags; }
    DWORD GetEdge() const { return m_dwBarFlags & kEdgeMask; }
    CSize GetPreviousSize() const { return m_sizePrevious; }
    // The table the bar is stored in (set by the table).
    void SetBarTable(FrameBarTable* table) { m_pBarTable = table; }
    // The page kind of the last ShowForPageKind, shared by all bars.
    static int& LastPageKind();

protected:
    // The parent frame's table: a page frame's or the main frame's.
    FrameBarTable* ParentBarTable() const;
    CDlgToolBarBase* SiblingBar(UINT nID) const;
    // The size across the docked edge.
    int& SizeAcross(CSize& size) const;
    int SizeAcross() const;
    bool HasHorizontalEdge() const { return (m_dwBarFlags & (kEdgeTop | kEdgeBottom)) != 0; }
    // The size command 100-105 gives, from the parent's client size.
    int CommandSize(UINT nID, const CSize& parent) const;
    // Repositions the hosted windows and lays out the parent frame.
    void RelayoutParent();
    // Moves the sizing side of the rectangle in by one pixel.
    void InsetSizingSide(RECT* rect) const;
    // The drag of the inner edge from a press at the point.
    void TrackEdge(CPoint point);

    void PostNcDestroy() override;

    CSize m_sizePrevious{1, 1};
    DWORD m_dwBarFlags = 0;
    CButton m_closeButton;
    CImageList m_imageList;

    DECLARE_MESSAGE_MAP()

private:
    FrameBarTable* m_pBarTable = nullptr;
};
