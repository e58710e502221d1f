/*
 * Hosts the information view inside a bar and keeps it fitted, fonted and supplied with data.
 * OnCreate makes the view and keeps only its handle; layout, data and teardown go through GetView
 * and do nothing when it finds no window. A settings change also runs the layout, which gives the
 * new view its first real position.
 */
#include "shell/CDialogBarBaseEx.h"

#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "shell/HostedWindowApi.h"
#include "shell/SettingsColourApi.h"

IMPLEMENT_DYNAMIC(CDialogBarBaseEx, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CDialogBarBaseEx, CDlgToolBarBase)
    ON_REGISTERED_MESSAGE(g_msgCommData, &CDialogBarBaseEx::OnCommData)
END_MESSAGE_MAP()

namespace {

constexpr int kInfoFont = 2009;

}  // namespace

CDialogBarBaseEx::CDialogBarBaseEx() { m_sizeDefault = m_sizePrevious = CSize(kSize, kSize); }

CWnd* CDialogBarBaseEx::GetView() const { return m_hView ? CWnd::FromHandlePermanent(m_hView) : nullptr; }

SIZE* CDialogBarBaseEx::GetDefaultSize(SIZE* out) {
    *out = SIZE{kSize, kSize};
    return out;
}

// The view starts out of sight; the layout brings it in.
int CDialogBarBaseEx::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    if (CWnd* view = CreateHostedWindow(ClassRole::kInfoSplitView, WS_CHILD | WS_VISIBLE, CRect(-800, -600, 0, 0), this, 0)) {
        m_hView = view->m_hWnd;
        // A view that does not implement Content is still hosted, only without this call.
        if (auto* content = dynamic_cast<Content*>(view)) content->FillTabs();
    }
    // Called directly, as no settings message has come yet: it sets the font and moves the view
    // into the bar.
    OnSettingsChanged(0, 0);
    return 0;
}

BOOL CDialogBarBaseEx::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(192, 192, 192));
    // A bar squeezed to a height of 1 or less gets the background but no frame.
    if (client.Height() > 1) {
        const COLORREF frame = SettingsColour(kVerticalLineColourItem, RGB(0, 0, 128));
        pDC->Draw3dRect(&client, frame, frame);
    }
    return TRUE;
}

LRESULT CDialogBarBaseEx::OnSettingsChanged(WPARAM, LPARAM) {
    const FontItem* font = GetPublicData()->GetFontItem(kInfoFont);
    // Without the font the present one stays, but the layout below still runs.
    if (font && font->GetFont()) {
        SendMessage(WM_SETFONT, static_cast<WPARAM>(font->GetFont()->GetSafeHandle().value), TRUE);
    }
    LayoutContent();
    return 0;
}

void CDialogBarBaseEx::OnDestroyContent() {
    if (CWnd* view = GetView()) view->DestroyWindow();
    // With the handle cleared, GetView answers null and late layouts or data messages are ignored.
    m_hView = HWND();
}

HCURSOR CDialogBarBaseEx::GetEdgeRect(RECT* rect, int margin, int kind) {
    if (kind == 1) return CDlgToolBarBase::GetEdgeRect(rect, margin, kind);
    if (kind == 0) {
        // Kind 0 is a square in the top right corner: with right 300, top 0 and margin 12 it spans
        // 288 to 300 across and 0 to 12 down.
        rect->left = rect->right - margin;
        rect->bottom = rect->top + margin;
    } else {
        InsetSizingSide(rect);
    }
    return HCURSOR();
}

void CDialogBarBaseEx::LayoutContent() {
    CWnd* view = GetView();
    if (!view) return;
    CRect content;
    GetClientRect(&content);
    // Kind 2 takes the last branch of GetEdgeRect, which insets the sizing side and does not use
    // the margin, so 0 will do.
    GetEdgeRect(&content, 0, 2);
    view->MoveWindow(&content);
}

LRESULT CDialogBarBaseEx::OnCommData(WPARAM wParam, LPARAM lParam) {
    // The view's own result is dropped; the bar answers 0 either way.
    if (CWnd* view = GetView()) view->SendMessage(g_msgCommData, wParam, lParam);
    return 0;
}
