/*
 * Paints a progress bar as a colour gradient with the percentage on top. SetPos stores the
 * fraction and invalidates the window without erasing; the next WM_PAINT reaches PaintBar through
 * OnPaint, which works from the stored fraction alone and not from the base control's position.
 * PaintBar covers the full client area, so OnEraseBkgnd reports the erasing as done and the bar
 * does not flicker.
 */
#include "widgets/CPercentBar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNAMIC(CPercentBar, CProgressCtrl)

BEGIN_MESSAGE_MAP(CPercentBar, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// One band for each step of the channel that changes the most: red to blue gives 255. The 1 keeps
// Between from dividing by zero when both colours are equal.
int ColourSteps(COLORREF from, COLORREF to) {
    const int red = std::abs(GetRValue(to) - GetRValue(from));
    const int green = std::abs(GetGValue(to) - GetGValue(from));
    const int blue = std::abs(GetBValue(to) - GetBValue(from));
    return std::max({red, green, blue, 1});
}

// Goes linearly from one channel value to the other: from 255 to 0 at step 51 of 255 gives 204.
BYTE Between(BYTE from, BYTE to, int step, int steps) { return static_cast<BYTE>(from + (to - from) * step / steps); }

}  // namespace

CPercentBar::CPercentBar()
    : m_crStart(RGB(255, 0, 0)), m_crEnd(RGB(0, 0, 255)), m_crBack(GetSysColor(COLOR_BTNFACE)),
      m_crText(RGB(255, 255, 255)) {}

int CPercentBar::SetPos(float fPos) {
    m_fPos = fPos;
    if (m_hWnd) Invalidate(FALSE);
    return CProgressCtrl::SetPos(static_cast<int>(fPos));
}

BOOL CPercentBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CPercentBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintBar(dc, client);
}

void CPercentBar::PaintBar(CDC& dc, const CRect& client) const {
    const int width = client.Width();
    if (m_fPos <= 0) {
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    } else {
        // Band i covers the pixels from i * width / bands on (rounded up),
        // so a bar narrower than its bands still runs from the start colour.
        const int filled = static_cast<int>(static_cast<float>(width) * m_fPos);
        const int bands = ColourSteps(m_crStart, m_crEnd);
        int x = 0;
        for (int band = 0; band < bands; ++band) {
            // Rounded up: at width 100 with 255 bands, bands 0 and 1 both end at pixel 1, so band
            // 1 is empty and is not drawn.
            const int right = ((band + 1) * width + bands - 1) / bands;
            // Only whole bands are drawn: at width 510 and position 0.5 the bands are 2 pixels
            // wide, and the last one drawn ends at 254, not 255.
            if (right > filled) break;
            const COLORREF colour = RGB(Between(GetRValue(m_crStart), GetRValue(m_crEnd), band, bands),
                                        Between(GetGValue(m_crStart), GetGValue(m_crEnd), band, bands),
                                        Between(GetBValue(m_crStart), GetBValue(m_crEnd), band, bands));
            if (right > x) dc.FillSolidRect(x, client.top, right - x, client.Height(), colour);
            x = right;
        }
        dc.FillSolidRect(x, client.top, width - x, client.Height(), m_crBack);
    }
    if (!m_bShowText) return;
    CString text;
    text.Format("%d%%", static_cast<int>(m_fPos * 100));
    // A null answer means that the window uses the system font; the DC then keeps the font it has.
    const HFONT font(static_cast<DWORD>(SendMessage(WM_GETFONT)));
    CFont* old = font ? dc.SelectObject(CFont::FromHandle(font)) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    CRect rect = client;
    dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
}
