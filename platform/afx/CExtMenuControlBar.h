#pragma once
// The menu bar as a window of its own along the top of its frame, in the
// frame's client area, instead of the frame's native menu bar row: it
// shows the frame's menu (GetMenu of the frame, which keeps it, so MDI
// window lists and a maximised child's buttons appear on it), tracks it
// by mouse and, through the frame's system keys (F10, Alt, Alt with a
// mnemonic), by keyboard, and shows hot items under the pointer. Commands
// go to the frame through DeliverMenuCommand (MenuCommandDeliveryApi.h),
// posted; a maximised MDI child's system commands go to that child.
//
// Four hooks let the program paint the bar as its caption: the
// background painter (the whole bar, with the texts the bar passes, none
// here), the title-button painter (the free part between the items and a
// child's buttons) and two mouse hooks, for the title buttons and for the
// rest of the free part; a mouse hook that handles a message returns true.

#include <functional>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CommandIds.h"

class CMenu;

class CExtMenuControlBar : public CControlBar {
    DECLARE_DYNAMIC(CExtMenuControlBar)
public:
    using BackgroundPainter = std::function<void(CDC& dc, const CRect& bar, LPCSTR text, LPCSTR subText)>;
    using TitleButtonPainter = std::function<void(CDC& dc, const CRect& area)>;
    // The message (WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE) and the
    // point in the bar's client coordinates; the title-button hook also
    // hears WM_MOUSELEAVE (point -1, -1) when the pointer leaves the bar.
    using MouseHook = std::function<bool(UINT message, CPoint point)>;
    struct Hooks {
        BackgroundPainter background;
        MouseHook mouse;
        TitleButtonPainter titleButtons;
        MouseHook titleButtonMouse;
    };

    CExtMenuControlBar();
    ~CExtMenuControlBar() override;

    // A visible child of the frame at its top; the frame's menu bar row
    // goes. dwStyle may hold CBRS_ styles too; the bar may be docked at the
    // frame's top dock site (EnableDocking, CFrameWnd::DockControlBar).
    BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_MENUBAR,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE);
    void SetHooks(Hooks hooks);

    // Makes a menu resource the frame's menu (an MDI frame's through its
    // client); the menu this bar loaded before is destroyed, and the last
    // one goes with the bar unless the frame still shows it.
    BOOL LoadMenuBar(UINT nResourceID);
    CMenu* GetMenu() const;
    // Lays the items out anew after the menu changed.
    void UpdateMenuBar();
    // Where the title buttons go (client coordinates).
    CRect GetTitleButtonArea() const;
    // The screen rectangle of an item of the menu; FALSE when it does not
    // show.
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;

    // The bar of a frame, or null.
    static CExtMenuControlBar* FromFrame(HWND hWndFrame);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    // Tracks the menus from the frame's system keys: lParam of SC_KEYMENU.
    void TrackFromKeys(LPARAM key);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    class Site;
    friend class Site;

    HWND Frame() const;
    // The frame, or for a system command a maximised MDI child's (its
    // system menu and buttons are on the bar).
    HWND CommandTarget(UINT id) const;
    // Gives the frame its menu row back.
    void Release();
    void Track(int item, bool byKey, BYTE mnemonic);
    // Passes a mouse message on the free part to the hooks.
    bool HookMouse(UINT message, CPoint point) const;
    void ShowHot(int item);

    Hooks m_hooks;
    // The frame whose menu it shows: its parent when made.
    HWND m_hWndFrame;
    HMENU m_hMenuLoaded;
    int m_nHot = -1;
    int m_nTracked = -1;
    bool m_bOpen = false;
    bool m_bCues = false;
};
