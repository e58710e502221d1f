/*
 * Builds and lays out the contents of a status bar: a status window on the bottom line and, when
 * an option gives it a height, a hypertext area above. CreateStatusBarWindow tries the area first,
 * then makes the status window, then places both. The two children are held as window handles and
 * looked up on each use, so the code has to cope with a null answer. ShowAddress may create the
 * area later, while ShowStatusInfo uses it only if it exists.
 */
#include "shell/CDlgToolBarStatus.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/afx/CPaintDC.h"
#include "platform/win/WinStyles.h"
#include "shell/HostedWindowApi.h"
#include "shell/HypertextArea.h"
#include "widgets/CDialogBarBase.h"

IMPLEMENT_DYNAMIC(CDlgToolBarStatus, CDlgToolBarBase)

namespace {

constexpr char kHypertextHeight[] = "是否使用超文本状态条_资讯浏览";
constexpr char kHypertextAddress[] = "是否使用超文本状态条_资讯浏览_URL";
constexpr char kHypertextAtFullHeight[] = "是否使用超文本状态条_资讯浏览_MAX";
constexpr char kStatusWindowClass[] = "CStatusBarWnd";
constexpr char kHypertextClass[] = "CMainFrmTopTitle";
// Top, border bottom, tool tips and fly-by.
constexpr UINT kHypertextStyle = 0x2830;
// The status window reaches past the bar above and below.
constexpr int kStatusOverhang = 3;

int HypertextHeight() { return IniReadInt(kOptionsSection, kHypertextHeight, 0, GetOptionsFilePath()); }

CString AddressTemplate() { return IniGetString(kOptionsSection, kHypertextAddress, "", GetOptionsFilePath()); }

}  // namespace

CDlgToolBarStatus::CDlgToolBarStatus() { m_sizeDefault = m_sizePrevious = OptionSize(); }

CSize CDlgToolBarStatus::OptionSize() {
    const int height = HypertextHeight();
    // An option value of 60 gives 60 + 20 = 80; 0 leaves the single line of 20.
    return CSize(kLineHeight, height ? height + kLineHeight : kLineHeight);
}

SIZE* CDlgToolBarStatus::GetDefaultSize(SIZE* out) {
    *out = OptionSize();
    return out;
}

CWnd* CDlgToolBarStatus::GetStatusWindow() const { return m_hStatus ? CWnd::FromHandlePermanent(m_hStatus) : nullptr; }

CDialogBarBase* CDlgToolBarStatus::GetHypertextArea() const {
    return m_hHypertext ? dynamic_cast<CDialogBarBase*>(CWnd::FromHandlePermanent(m_hHypertext)) : nullptr;
}

CWnd* CDlgToolBarStatus::CreateStatusBarWindow(CWnd** slot) {
    // The slot is only remembered here for OnDestroyContent to clear; the new window is handed
    // back as the result.
    m_ppSlot = slot;
    CreateHypertextArea(2);
    CWnd* status = CreateHostedWindow(kStatusWindowClass, WS_CHILD | WS_VISIBLE, CRect(0, 0, 93, 17), this,
                                      kStatusWindowId);
    if (status) m_hStatus = status->m_hWnd;
    LayoutContent();
    return status;
}

CDialogBarBase* CDlgToolBarStatus::CreateHypertextArea(int kind) {
    if (kind != 2) return nullptr;
    // An existing area is reused, so repeated ShowAddress calls do not stack up windows.
    if (CDialogBarBase* area = GetHypertextArea()) return area;
    if (HypertextHeight() == 0) return nullptr;
    CWnd* made = NewWindowOfClass(kHypertextClass);
    auto* area = dynamic_cast<CDialogBarBase*>(made);
    if (!area) {
        delete made;
        return nullptr;
    }
    // The object deletes itself with its window, so OnDestroyContent only has to destroy the
    // window.
    area->m_bAutoDelete = TRUE;
    if (auto* hypertext = dynamic_cast<HypertextArea*>(area)) hypertext->SetAddressTemplate(AddressTemplate());
    if (!area->Create(this, kHypertextTemplate, kHypertextStyle, kHypertextTemplate)) return nullptr;
    m_hHypertext = area->m_hWnd;
    // A missing key counts as 1 and keeps the full default height; 0 cuts it to one line.
    if (IniReadInt(kOptionsSection, kHypertextAtFullHeight, 1, GetOptionsFilePath()) == 0) {
        m_sizeDefault.cy = kLineHeight;
    }
    LayoutContent();
    return area;
}

void CDlgToolBarStatus::ShowStatusInfo(int id) {
    auto* area = dynamic_cast<HypertextArea*>(GetHypertextArea());
    if (!area) return;
    CString address = AddressTemplate();
    CString number;
    number.Format("%d", id);
    address.Replace("%msgid%", number);
    area->ShowAddress(address);
}

void CDlgToolBarStatus::ShowAddress(const CString& address) {
    if (auto* area = dynamic_cast<HypertextArea*>(CreateHypertextArea(2))) area->ShowAddress(address);
}

// Constructing the paint DC validates the update region; without it WM_PAINT would keep coming.
void CDlgToolBarStatus::OnPaint() { CPaintDC dc(this); }

int CDlgToolBarStatus::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialogBarBase::OnCreate(lpCreateStruct); }

BOOL CDlgToolBarStatus::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CDlgToolBarStatus::OnDestroyContent() {
    // The slot is cleared before the window is destroyed, so the owner never reads a dangling
    // pointer through it.
    if (m_ppSlot && *m_ppSlot) *m_ppSlot = nullptr;
    if (CWnd* status = GetStatusWindow()) status->DestroyWindow();
    if (CDialogBarBase* area = GetHypertextArea()) area->DestroyWindow();
    m_hStatus = m_hHypertext = HWND();
}

void CDlgToolBarStatus::LayoutContent() {
    CWnd* status = GetStatusWindow();
    // Without a status window the hypertext area is not placed either.
    if (!status) return;
    CRect client;
    GetClientRect(&client);
    CRect line = client;
    if (CDialogBarBase* area = GetHypertextArea()) {
        CRect above = client;
        above.bottom -= kLineHeight;
        area->MoveWindow(&above);
        line.top = above.bottom;
    }
    line.InflateRect(0, kStatusOverhang);
    status->MoveWindow(&line);
}
