/*
 * Paints a push button in the toolkit's look while the base button control keeps its click
 * handling and pushed state. Mouse messages maintain m_bHot and repaint, and OnPaint combines it
 * with the enabled and pushed states. PaintCaption offers the caption to the program-wide painter
 * first and draws it itself when there is none or it declines.
 */
#include "platform/afx/CExtButton.h"

#include <string>
#include <utility>

#include "platform/afx/CPaintDC.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CExtButton, CButton)

BEGIN_MESSAGE_MAP(CExtButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {

// The drop mark's part at the right of a button, and the room around an
// icon.
constexpr int kDropPartWidth = 12;
constexpr int kIconMargin = 3;
// The focus rectangle lies this far inside the button.
constexpr int kFocusInset = 3;

CExtButton::CaptionPainter& SharedCaptionPainter() {
    static CExtButton::CaptionPainter painter;
    return painter;
}

// The size in pixels, or 0 by 0 when the icon cannot be read. GetIconInfo creates bitmaps that the
// caller must delete, hence the two deletions after measuring.
CSize IconSize(HICON icon) {
    ICONINFO info;
    if (!::GetIconInfo(icon, &info)) return CSize(0, 0);
    BITMAP bitmap{};
    ::GetObject(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    // An icon without a colour bitmap stacks its two masks in one bitmap, so a 32 by 64 mask means
    // a 32 by 32 icon.
    return CSize(bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2);
}

}  // namespace

void CExtButton::SetIcon(HICON hIcon) {
    m_hIcon = hIcon;
    if (m_hWnd) Invalidate();
}

void CExtButton::SetCaptionPainter(CaptionPainter painter) { SharedCaptionPainter() = std::move(painter); }

// Reports the background as done, because OnPaint draws the face and a transparent button must
// leave what is under it.
BOOL CExtButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CExtButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    if (m_bHot) return;
    m_bHot = true;
    // Leave tracking ends once WM_MOUSELEAVE is sent, so it is requested again on each entry, when
    // m_bHot turns true.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    Invalidate();
}

void CExtButton::OnMouseLeave() {
    CButton::OnMouseLeave();
    m_bHot = false;
    Invalidate();
}

// The face and frame, the icon, the caption (or the program's painting
// of it), the focus rectangle and the drop mark.
void CExtButton::OnPaint() {
    CPaintDC dc(this);
    // The font the button was given, else the DC's.
    if (const auto font = HGDIOBJ(static_cast<DWORD>(SendMessage(WM_GETFONT)))) dc.SelectObject(font);
    CRect rect;
    GetClientRect(&rect);
    const UINT pushed = GetState() & BST_PUSHED;
    // One state wins: disabled over pushed, pushed over hot.
    UINT state = IsWindowEnabled() ? 0u : UINT{plat::LookPainter::kDisabled};
    if (!state && pushed) state |= plat::LookPainter::kPushed;
    if (!state && m_bHot) state |= plat::LookPainter::kHot;
    plat::BarLookPainter::ButtonFace(dc.m_hDC, rect, state, !m_bTransparent);
    CRect face = rect;
    if (HasDropDown()) {
        face.right -= kDropPartWidth;
        plat::LookPainter::Arrow(dc.m_hDC, {face.right, rect.top, rect.right, rect.bottom},
                                 plat::LookPainter::Direction::Down, state & plat::LookPainter::kDisabled);
    }
    CRect text = face;
    if (m_hIcon) {
        const CSize size = IconSize(m_hIcon);
        const bool alone = GetWindowTextLength() == 0;
        // A 16 pixel icon alone on a 40 pixel face starts 12 from its left; beside a caption it
        // starts at 3 and the text area at 19.
        const int x = alone ? face.left + (face.Width() - size.cx) / 2 : face.left + kIconMargin;
        dc.DrawIcon(x, face.top + (face.Height() - size.cy) / 2, m_hIcon);
        if (!alone) text.left = x + size.cx;
    }
    PaintCaption(dc, face, text);
    if (::GetFocus() == m_hWnd) {
        CRect focus = rect;
        focus.DeflateRect(kFocusInset, kFocusInset);
        plat::LookPainter::FocusRect(dc.m_hDC, focus);
    }
}

void CExtButton::PaintCaption(CDC& dc, const CRect& face, const CRect& text) const {
    CString caption;
    GetWindowText(caption);
    // Without a caption, or when the icon leaves no room, the program's painter is not called
    // either.
    if (caption.IsEmpty() || text.IsRectEmpty()) return;
    const CaptionPainter& painter = SharedCaptionPainter();
    if (painter && painter(dc, face, caption, m_bTransparent)) return;
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    const std::string_view shown(caption, static_cast<std::size_t>(caption.GetLength()));
    plat::LookPainter::Text(dc.m_hDC, shown, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            IsWindowEnabled() ? 0u : UINT{plat::LookPainter::kDisabled});
}
