#pragma once
// The docking toolkit's resizable bar: a titled bar whose content (its
// first child window, or what LayoutContent places) fills it. Docked, it
// shows a caption band with its title and two buttons, close (tip "关闭")
// and options (tip "配置...", a menu with the "显示/隐藏" list of the
// frame's bars), and a splitter edge on its side towards the frame's
// middle: dragging that edge resizes the bar (and every resizable bar of
// its row) across its edge, following an inverted line on the frame
// until the button is released; Esc or the right button cancel. Between
// two resizable bars of one row a splitter moves length from one to the
// other. The caption drags the bar; a double click on it floats or docks
// it again. Floating, the bar fills its frame, which the user sizes.
//
// Sizes: m_sizeDockedH is the bar docked along a horizontal edge (its
// height, and as its width its share of the row), m_sizeDockedV along a
// vertical edge, m_sizeFloat floating; none gets smaller than m_sizeMin.
//
// Commands the toolkit's menus choose go to the frame through one
// delivery, which a program may replace (SetCommandDelivery).

#include <functional>
#include <memory>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CommandIds.h"

class CDC;

class CExtControlBar : public CControlBar {
    DECLARE_DYNAMIC(CExtControlBar)
public:
    // Delivers a command chosen from a toolkit menu, with the menu item's
    // text, to the target window; true when it went.
    using CommandDelivery = std::function<bool(HWND target, UINT nID, LPCTSTR lpszText)>;

    // The hit-test ids of the caption buttons, which name their tips.
    static constexpr UINT kCloseButtonId = 30048;
    static constexpr UINT kOptionsButtonId = 30049;

    CSize m_sizeDockedH{200, 100};
    CSize m_sizeDockedV{200, 200};
    CSize m_sizeFloat{200, 200};
    CSize m_sizeMin{32, 32};

    CExtControlBar();
    ~CExtControlBar() override;

    virtual BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_DIALOGBAR,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);

    // The parts of the bar where it is now (client coordinates); empty
    // when the bar has no such part.
    enum class Part { None, Caption, CloseButton, OptionsButton, Edge, RowEdge, Content };
    CRect PartRect(Part part) const;
    Part HitPart(CPoint point) const;
    // The tip window of the caption buttons.
    HWND GetToolTips() const { return m_hWndTips; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Its content stands for no command and takes its own keys: no
    // prompts, no dialog keys.
    INT_PTR OnToolHitTest(CPoint, TOOLINFO*) const override { return -1; }
    BOOL PreTranslateMessage(MSG* pMsg) override { return PreTranslateInFrames(pMsg); }

    static void SetCommandDelivery(CommandDelivery delivery);
    // Posts WM_COMMAND (WM_SYSCOMMAND with the cursor's place for the
    // system commands 0xF000 to 0xF1EF) unless a delivery was set.
    static bool DeliverCommand(HWND target, UINT nID, LPCTSTR lpszText);

protected:
    // Places the content in `rect`: the first child window here.
    virtual void LayoutContent(const CRect& rect);
    virtual void DrawCaption(CDC* pDC, const CRect& rect);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCaptureChanged(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()

private:
    class EdgeTracker;

    bool Docked() const;
    bool HorizontalEdge() const;
    // The next resizable bar of the row, or null.
    CExtControlBar* NextInRow() const;
    void ShowOptionsMenu();
    void UpdateTips();
    void SetHot(Part part);

    HWND m_hWndTips;
    Part m_hot = Part::None;
    Part m_pressed = Part::None;
};
