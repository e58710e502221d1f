#pragma once
// The program's floating information window: a popup with a title strip
// and a text area that shows near the pointer once the pointer has rested
// on a point for the show delay, and hides when the pointer moves out of
// its area, a button is pressed elsewhere or a key other than F1 or Shift
// is pressed. A lock button keeps it open, a close button hides it, and a
// press anywhere in it drags it. One shared instance serves the program
// (DataTipApi.h).
//
// States: hidden; waiting (the show timer runs); shown; shown and locked.
// A request with kDataTipShowNow shows and locks it at once.
//
// "Open DataTip" sent to the tip (wParam the owner, lParam a
// DataTipRequest*) shows a request's texts; 1 when the text was not empty.

#include <map>
#include <memory>

#include "platform/afx/CWnd.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "widgets/CKxDataTipEdit.h"
#include "widgets/DataTipFlags.h"

class CZelButton;

struct DataTipRequest {
    DWORD reserved = 0;
    CString title;
    CString text;
};

class CKxDataTip : public CWnd {
    DECLARE_DYNCREATE(CKxDataTip)
public:
    // The ids of the lock and close buttons and of the text area.
    static constexpr UINT kLockButton = 4097;
    static constexpr UINT kCloseButton = 4098;
    static constexpr UINT kTextArea = 10001;
    // The title strip's height.
    static constexpr int kTitleHeight = 15;

    CKxDataTip();
    ~CKxDataTip() override;

    // Makes the popup (hidden), its text area and its buttons.
    virtual BOOL CreateTip(CWnd* pParent, DWORD dwFlags);
    // Non-null colours are used from then on (the tip reads them at every
    // paint); non-null fonts are copied.
    virtual void SetStyle(CFont* pTextFont, CFont* pTitleFont, const COLORREF* pTextBack, const COLORREF* pTextColor,
                          const COLORREF* pTitleBack, const COLORREF* pTitleColor);
    // Places the tip at the point (0, 0: the last anchor) moved by its
    // offsets; a locked tip only takes its new size.
    virtual void MoveTo(int x, int y);
    virtual const COLORREF* GetTextBackColor() const;
    virtual const COLORREF* GetTextColor() const;
    virtual const COLORREF* GetTitleBackColor() const;
    virtual const COLORREF* GetTitleColor() const;
    // The lock or close button, made on first use.
    virtual CZelButton* GetButton(UINT nID);
    virtual void DeleteButtons();
    virtual void OnButton(UINT nID);
    BOOL DestroyWindow() override;

    // Shows the texts for the point (screen coordinates; the pointer's
    // unless anchored) after the show delay, within pOwner's window (the
    // screen's when null).
    void ShowTip(int x, int y, const CString& title, const CString& text, CWnd* pOwner, DWORD dwFlags);
    // Hides the tip and unlocks it.
    void Hide();
    // Shows the tip at its place at once; it becomes the current tip.
    void Show();
    // Takes the text and sizes the tip to it: as wide as its longest line
    // (130 pixels to half the screen), as high as its lines up to the
    // maximum, with a scroll bar beyond.
    void SetText(CString text);

    BOOL IsLocked() const { return (m_dwFlags & kDataTipLocked) != 0; }
    // What the thread's input hooks see: a key other than F1 or Shift
    // hides the tip; so does, unless the tip is locked or was shown at
    // once, a move out of its hover zone or a press outside it.
    void OnHookedKey(WPARAM vk);
    void OnHookedMouse(UINT message, POINT pt);
    // The tip that shows, if any.
    static CKxDataTip* Current();
    // The main frame's display options: the lines shown before the text
    // scrolls, and the show delay when above 0.
    static void SetShowLimits(int nMaxLines, int nShowDelayMs);

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnCommandButton(UINT nID);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnOpenDataTip(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CKxDataTipEdit;

    void Lock(BOOL bLock);
    void KillShowTimer();
    void StartShowTimer(UINT nElapse);
    // Where an anchored tip goes inside the main window's client area.
    void PlaceAnchored();
    void FitTextArea();
    // Starts moving the tip as if its caption had been pressed.
    void StartDrag();
    UINT_PTR ShowTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    // The tip's window grown by where the pointer may go while it shows.
    CRect HoverZone() const;

    int m_nOffsetX = 14;
    int m_nOffsetY = 14;
    CPoint m_ptAnchor{-1, -1};
    BOOL m_bShowTimer = FALSE;
    BOOL m_bLockToggle = FALSE;
    CString m_strTitle;
    CString m_strText;
    int m_nWidth = 130;
    int m_nHeight = 0;
    int m_nLineHeight = 16;
    // The pointer may stray this far right or below a tip pushed left or
    // up to stay inside its bounds.
    int m_nHoverMarginX = 0;
    int m_nHoverMarginY = 0;
    CFont m_titleFont;
    CFont m_textFont;
    CKxDataTipEdit m_textArea;
    DWORD m_dwFlags = 0;
    std::map<UINT, std::unique_ptr<CZelButton>> m_buttons;
    const COLORREF* m_pTextBack = nullptr;
    const COLORREF* m_pTextColor = nullptr;
    const COLORREF* m_pTitleBack = nullptr;
    const COLORREF* m_pTitleColor = nullptr;
    CBrush m_textBackBrush;
};
