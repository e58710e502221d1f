#pragma once
// A bar along an edge of its frame: tool bars, the status bar, dialog
// bars. Its CBRS_ style (m_dwStyle) names the edge it is aligned to and
// the sides that get a border; at each RecalcLayout of the frame the bar
// answers WM_SIZEPARENT by taking a strip of the room left, as thick as
// its layout asks (CalcDynamicLayout for CBRS_SIZE_DYNAMIC bars, else
// CalcFixedLayout), and moves itself there. A hidden bar takes no room.
//
// A bar made as a child of a frame joins the frame's list of control
// bars (CFrameWnd::m_listControlBars) and leaves it when destroyed. At
// idle time (WM_IDLEUPDATECMDUI) a visible bar updates its items through
// the frame's command routing (OnUpdateCmdUI). With CBRS_FLYBY the frame
// shows the prompt of the command under the pointer in its status bar,
// and the idle prompt once the pointer leaves the bar. Notifications of
// the bar's children (WM_COMMAND, WM_NOTIFY, owner drawing) go on to the
// frame unless the bar's own map takes them.
//
// Docking (EnableDocking, CFrameWnd::DockControlBar): a docked bar is a
// child of the frame's dock bar on its edge (m_pDockBar), a floating one
// of the dock bar of a floating frame. Its borders and gripper
// (CBRS_GRIPPER, while docked) lie outside its client area; a press on
// the bar where it has no item starts dragging it (its CDockContext) and
// a double click docks a floating bar again or floats a docked one.
//
// Messages for the bar's child windows (a dialog bar's controls) pass
// PreTranslateMessage: with CBRS_FLYBY the pointer over a child shows the
// prompt of the child's id, with CBRS_TOOLTIPS its tip (the text after
// the "\n" of that string, from the frame); keys go to the frames'
// translation (accelerators) first, then to the dialog keys (Tab, Enter,
// Esc, arrows, mnemonics) among the bar's children.

#include <memory>

#include "platform/afx/CWnd.h"
#include "platform/afx/ControlBarStyles.h"

class CDockBar;
class CDockContext;
class CFrameWnd;
struct TOOLINFO;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    // Room kept inside the bar, around its content.
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    // The size of a bar whose content gives none.
    CSize m_sizeDefault;
    DWORD m_dwStyle = 0;
    // The frame the bar belongs to (its parent frame at creation).
    CFrameWnd* m_pDockSite = nullptr;
    // The object is deleted when its window is gone.
    BOOL m_bAutoDelete = FALSE;
    // The dock bar the bar sits in (floating: the floating frame's), or
    // null.
    CDockBar* m_pDockBar = nullptr;
    // The edges (CBRS_ALIGN_) the bar may dock to.
    DWORD m_dwDockStyle = 0;
    // Drags and docks the bar; made by EnableDocking.
    std::unique_ptr<CDockContext> m_pDockContext;

    CControlBar();
    ~CControlBar() override;

    // Lets the bar be dragged and docked to the edges dwDockStyle names
    // (CBRS_ALIGN_ bits; 0: none, the bar only floats).
    void EnableDocking(DWORD dwDockStyle);
    virtual BOOL IsDockBar() const { return FALSE; }

    // The room kept inside the bar on each side.
    void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0; }
    BOOL IsVisible() const;
    // The frame that hears the bar's commands and shows its prompts.
    CFrameWnd* GetDockingFrame() const;

    // The bar's size docked along a horizontal or vertical edge; with
    // bStretch its length fills the edge (32767).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a length (-1: none) and LM_ mode; here the fixed one.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // rect shrinks by the borders (and the edges the style names).
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // Updates the bar's items for the commands they stand for, routed
    // through pTarget; with bDisableIfNoHndler items nobody handles are
    // disabled. Here only the bar's child windows with ids.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    // The command of the item at a client point, -1 for none; fills in
    // pTI's tool (the bar, that command, the item's rectangle) when given.
    // Here the id of the visible child window there (the tool: that
    // window, TTF_IDISHWND).
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bar's face, borders and gripper outside its client area.
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);

protected:
    // A stretched bar's length fills its edge (cut to the room there is).
    static void Stretch(CSize& size, BOOL bHorz);
    // The prompts and tips of the children under the pointer, then the
    // frames' translation; TRUE when a frame took the message.
    BOOL PreTranslateInFrames(MSG* pMsg);
    // Updates the child windows with ids, as dialog controls.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    // The whole bar is client area to the mouse, its gripper included.
    LRESULT OnNcHitTest(CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    // Shows the prompt of a command in the frame's status bar (-1: idle).
    void ShowFlyby(INT_PTR nCommand);
    // The prompt and tip of the child window under the pointer.
    void FollowPointerOverChild(MSG& msg);
    void RelayToChildTips(MSG& msg, const TOOLINFO& tool);
    bool DrawsOwnMenuItem(UINT message, WPARAM wParam, LPARAM lParam);

    // The command whose prompt shows, -1 for none.
    INT_PTR m_nFlyby = -1;
    // The tips of the child windows (CBRS_TOOLTIPS), made at the first.
    HWND m_hWndChildTips;
};
