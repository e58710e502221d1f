#pragma once
// A one-text box a region shows next to its cursor. The region writes
// the text and places the box; a box in follow mode appears only after
// the mouse has rested on the place for 400 ms, and goes again 3 s later.

#include "chart/core/CKxDrawObj.h"
#include "platform/base/CString.h"

class CDrawHint : public CKxDrawObj {
public:
    // Follow mode: placing the box starts the show timer.
    static constexpr DWORD kStyleFollow = 0x1000;
    // A single line that grows to the right (or, with kStyleRightAligned,
    // hangs from the given right edge), bordered left, right and below.
    static constexpr DWORD kStyleSideBox = 0x2000;
    // A single line of the given width, bordered above and below, that
    // flips above its top when it would reach below its bottom.
    static constexpr DWORD kStyleBarBox = 0x4000;
    static constexpr DWORD kStyleRightAligned = 0x2;
    static constexpr UINT kShowDelayMs = 400;
    static constexpr UINT kHideDelayMs = 3000;
    static constexpr int kFollowOffset = 10;
    static constexpr COLORREF kBoxColor = 0xFF0000;
    static constexpr COLORREF kPlainBoxColor = 0xFFA850;
    static constexpr COLORREF kTextColor = 0xFFFFFF;

    explicit CDrawHint(const RECT& rect) : CKxDrawObj(rect) {}
    ~CDrawHint() override;
    CDrawHint(const CDrawHint&) = delete;
    CDrawHint& operator=(const CDrawHint&) = delete;

    // Without a view erases the box's area (0); with one places the box
    // (1), in follow mode hidden, 10 pixels right of and below the rectangle.
    int SetRect(const RECT& rect, CKxView* view) override;
    void Draw(CDC* dc, const RECT& clip) override;
    // Nonzero when drawn; 0 when hidden or without text.
    BOOL DrawBox(CDC* dc);

    const CString& GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }
    CPoint GetCursorPoint() const { return m_ptCursor; }

    // Window-timer procedures; the timer identifier is the box.
    static void ShowTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    static void HideTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

private:
    void Erase();
    // Its own view object, else its parent's.
    CKxView* OwnView() const;
    // The drawn place widened so that an erase covers the border.
    CRect WithBorder(const CRect& r) const;
    CRect WithoutBorder(const CRect& r) const;
    // Measures the text into r and places it as the style asks; the format
    // to draw it with.
    UINT PlaceText(CDC* dc, CRect& r);
    void DrawBorder(CDC* dc, const CRect& r) const;

    CString m_strText;
    CPoint m_ptCursor{0, 0};
    // Whether the rectangle holds the widened place of the last drawing,
    // so that drawing again starts from the same place.
    bool m_bWidened = false;
    // The window whose timer names the box, so a box deleted early stops it.
    HWND m_hTimerWindow = HWND();
};
