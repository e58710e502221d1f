/*
 * Shows one dragged cell in a popup window and confines the pointer meanwhile. Create stores the
 * cell and sets the clip, OnPaint has the grid draw the cell through a memory DC, and
 * PostNcDestroy undoes the clip and frees the object.
 */
#include "widgets/CDragImageWnd.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "widgets/CDragImageSource.h"
#include "widgets/CMemDC.h"

BEGIN_MESSAGE_MAP(CDragImageWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDragImageWnd::CDragImageWnd() {
    // The static makes the first construction register the class; later windows reuse it.
    static const bool registered = [] {
        WNDCLASS cls;
        cls.style = CS_SAVEBITS;
        cls.lpfnWndProc = ::DefWindowProc;
        cls.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        cls.lpszClassName = kClassName;
        return AfxRegisterClass(&cls) != FALSE;
    }();
    (void)registered;
}

CDragImageWnd::~CDragImageWnd() = default;

BOOL CDragImageWnd::Create(const RECT& window, const RECT& band, CWnd* pGrid, int nRow, int nColumn, BOOL bNoClip,
                           int nExtra) {
    m_pGrid = pGrid;
    m_nRow = nRow;
    m_nColumn = nColumn;
    m_bNoClip = bNoClip;
    m_nExtra = nExtra;
    // The sides come from the grid's window and the top and bottom from the band, so the pointer
    // can travel across the columns but not leave the rows.
    if (!bNoClip && pGrid) {
        CRect clip;
        pGrid->GetWindowRect(&clip);
        clip.top = band.top;
        clip.bottom = band.bottom;
        ClipCursor(&clip);
    }
    // The window is created visible and may paint at once, so the members are set before this.
    // WS_DISABLED keeps mouse and keyboard input away from it.
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, nullptr, WS_POPUP | WS_DISABLED | WS_VISIBLE,
                    CRect(window), nullptr, 0);
}

// Claims the erase as done, because OnPaint supplies the picture and a separate erase would
// flicker.
BOOL CDragImageWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CDragImageWnd::OnPaint() {
    CPaintDC paint(this);
    CMemDC dc(&paint);
    DrawContent(&dc);
}

void CDragImageWnd::DrawContent(CDC* pDC) {
    auto* source = dynamic_cast<CDragImageSource*>(m_pGrid);
    if (!source) return;
    CRect client;
    GetClientRect(&client);
    source->DrawDragCell(pDC, m_nRow, m_nColumn, client);
}

void CDragImageWnd::PostNcDestroy() {
    // The clip applies to the whole desktop and would outlast this window if it were not lifted
    // here.
    if (!m_bNoClip) ClipCursor(nullptr);
    // Requires an object made with new, and nothing may touch the members afterwards.
    delete this;
}
