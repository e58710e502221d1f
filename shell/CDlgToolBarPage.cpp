/*
 * Hosts a tab strip window and keeps it fitted to the bar. Just the strip's handle is stored;
 * CreateTabStrip makes it on demand, LayoutContent places it and OnDestroyContent destroys it and
 * clears the handle.
 */
#include "shell/CDlgToolBarPage.h"

#include "foundation/ClassRoleApi.h"
#include "platform/win/WinStyles.h"
#include "shell/HostedWindowApi.h"

IMPLEMENT_DYNAMIC(CDlgToolBarPage, CDlgToolBarBase)

namespace {

// A strip made by class name takes the default strip style 0x80000.

}  // namespace

CDlgToolBarPage::CDlgToolBarPage() { m_sizeDefault = m_sizePrevious = CSize(kSize, kSize); }

SIZE* CDlgToolBarPage::GetDefaultSize(SIZE* out) {
    *out = SIZE{kSize, kSize};
    return out;
}

// The lookup creates no temporary wrapper, so a handle without a permanent CWnd gives null.
CWnd* CDlgToolBarPage::GetTabStrip() const { return m_hTabStrip ? CWnd::FromHandlePermanent(m_hTabStrip) : nullptr; }

CWnd* CDlgToolBarPage::CreateTabStrip() {
    if (CWnd* strip = GetTabStrip()) return strip;
    CWnd* strip =
        CreateHostedWindow(ClassRole::kToolBarTabStrip, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
    if (strip) m_hTabStrip = strip->m_hWnd;
    // Needed because the strip is created with an empty rectangle.
    LayoutContent();
    return strip;
}

// Calls CDialogBarBase directly, passing over CDlgToolBarBase.
int CDlgToolBarPage::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialogBarBase::OnCreate(lpCreateStruct); }

BOOL CDlgToolBarPage::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CDlgToolBarPage::OnDestroyContent() {
    if (CWnd* strip = GetTabStrip()) strip->DestroyWindow();
    m_hTabStrip = HWND();
}

// The strip reaches 2 pixels above the content area and 3 below it.
void CDlgToolBarPage::LayoutContent() {
    CWnd* strip = GetTabStrip();
    if (!strip) return;
    CRect content;
    GetClientRect(&content);
    GetEdgeRect(&content, 0, 2);
    content.top -= 2;
    content.bottom += 3;
    strip->MoveWindow(&content);
}
