#pragma once
// The window that fills the main frame's status bar: from left to right
// the animated "home.gif" (or the hypertext switch and the caption), the
// rotating index tickers, the market-breadth gauge, the connection icon
// and the clock, which also shows a transfer's progress. Index-ticker
// answers (0x0A02) reach it from the answer routing. The status bar makes
// it by run-time class name; it deletes itself when its window goes.

#include <memory>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBitmap.h"
#include "shell/MarketBreadth.h"
#include "shell/StatusIndexData.h"

class CGifAnimStatic;
class CMenu;
class PageFrame;

class CStatusBarWnd : public CWnd {
    DECLARE_DYNCREATE(CStatusBarWnd)
public:
    static constexpr UINT kControlId = 1001;
    static constexpr BYTE kMainFrameMode = 1;

    explicit CStatusBarWnd(BYTE mode = kMainFrameMode);
    ~CStatusBarWnd() override;

    // A window class that takes double clicks.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Recomputes the areas and repaints.
    void Relayout();
    // The index-bar settings dialog; after OK the new interval, rows and
    // flags take effect and are saved.
    void EditIndexBarSettings();
    // A transfer's fraction 0..1, or -1 for none.
    void SetProgress(float fraction);
    // Each record's quote to its ticker, then the main indexes' statistics
    // to the breadth gauge.
    void ShowIndexTickers(const void* packet, int length);

    // Appends every item of pSrc to pDst, submenus copied in new popups;
    // from a program menu (CZelMenu) items naming futures (期货 after
    // their first character) only with bKeepFutures. Mode -1 first empties
    // the id list. FALSE when a menu is missing.
    static BOOL CopyMenuItems(std::vector<UINT>* pIds, CMenu* pDst, CMenu* pSrc, int nMode, BOOL bKeepFutures);

    StatusIndexData& TickerData() { return *m_data; }
    const MarketBreadth& Breadth() const { return m_breadth; }
    const CRect& IndexArea() const { return m_rcIndex; }
    const CRect& BreadthArea() const { return m_rcBreadth; }
    const CRect& IconArea() const { return m_rcIcon; }
    const CRect& TimeArea() const { return m_rcTime; }
    const CRect& CaptionArea() const { return m_rcCaption; }
    const CRect& SwitchArea() const { return m_rcSwitch; }
    // Where the news ticker sits when it is a child of this window.
    const CRect& TickerArea() const { return m_rcTicker; }
    const CString& TimeText() const { return m_strTime; }
    // The transfer's fraction the clock shows; -1 for none.
    float Progress() const { return m_fProgress; }
    // The connection icon's image of the shared image list.
    int ConnectionImage() const;
    CGifAnimStatic* Animation() const { return m_pAnimation.get(); }

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();
    UINT OnGetDlgCode();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR ClockTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }
    UINT_PTR RotationTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 2; }
    void StartAnimation();
    void TickClock();
    void FollowMarketClass();
    int LetterWidth();
    int IconAt(CPoint point) const;
    bool IsOnNameOrCaption(CPoint point);
    // The channels and servers to connect, the settings and reconnecting;
    // the page commands are grey without a page.
    void RunConnectionMenu(PageFrame* frame, CPoint point);
    void FlipHypertextSize();
    void OpenIndexPage(CPoint point);
    void DrawGroupFrames(CDC* pDC);
    void DrawConnectionIcon(CDC* pDC);
    void DrawClock(CDC* pDC);
    void DrawSwitchAndCaption(CDC* pDC);
    void InvalidateIndexArea();
    // The news ticker is a visible child; shown in place of the breadth
    // gauge while the third and fourth indexes are off.
    bool IsNewsTickerChild() const;
    bool IsNewsTickerShown() const;

    BYTE m_nMode;
    std::unique_ptr<StatusIndexData> m_data;
    MarketBreadth m_breadth;
    CRect m_rcIndex;
    CRect m_rcBreadth;
    CRect m_rcIcon;
    CRect m_rcTime;
    CRect m_rcCaption;
    CRect m_rcSwitch;
    CRect m_rcTicker;
    float m_fProgress = -1.0F;
    UINT_PTR m_nClockTimer = 0;
    UINT_PTR m_nRotationTimer = 0;
    // The current stock's market class at the last clock tick.
    int m_lastMarketClass = 0;
    CString m_strTime;
    CString m_strCaption;
    CBitmap m_bmpLarge;
    CBitmap m_bmpSmall;
    std::unique_ptr<CGifAnimStatic> m_pAnimation;
};
