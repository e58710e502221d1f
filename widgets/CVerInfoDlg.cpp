/*
 * Runs one dialog class in two forms, told apart by the template id. OnInitDialog branches once:
 * the splash form loads a picture and takes its size, while the about form fills in texts, a
 * module list and a link font. The later handlers ask IsSplash again, so painting and clicks go to
 * the base class in the about form. The picture and the font are members because they are used for
 * as long as the window shows them.
 */
#include "widgets/CVerInfoDlg.h"

#include <vector>

#include "foundation/AppPath.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/BitmapLoading.h"
#include "widgets/ModuleVersions.h"

IMPLEMENT_DYNAMIC(CVerInfoDlg, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CVerInfoDlg, CZelBaseDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

constexpr int kIcon = 10111;
constexpr int kModuleList = 26107;
// Each shows the string of its own id: the product's name, the rights
// notice, "版本信息:", and the support and web addresses.
constexpr int kTexts[] = {26108, 26109, 26112, 26110, 26111};
constexpr int kLinks[] = {26110, 26111};
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
// Nine pixels left the addresses too small to read: the dialog text's size.
constexpr int kLinkFontHeight = 12;

// Names the two entries one by one, so a further link needs a change here as well as in kLinks.
bool IsLink(int id) { return id == kLinks[0] || id == kLinks[1]; }

}  // namespace

CVerInfoDlg::CVerInfoDlg(UINT nIDTemplate, CWnd* pParent) : CZelBaseDialog(nIDTemplate, pParent) {}

BOOL CVerInfoDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (IsSplash()) return StartSplash();
    StartAbout();
    return TRUE;
}

BOOL CVerInfoDlg::StartSplash() {
    // FALSE does not stop the dialog from opening; as the result of OnInitDialog it only tells
    // Windows not to set the default focus.
    if (!LoadBmpFile(&m_picture, GetAppPath(kPathSetting) + "Splash.bmp", nullptr)) return FALSE;
    BITMAP picture{};
    m_picture.GetBitmap(&picture);
    SetWindowPos(nullptr, 0, 0, picture.bmWidth, picture.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring depends on the window's size, so it follows the resizing.
    CenterWindow();
    return TRUE;
}

void CVerInfoDlg::StartAbout() {
    SendDlgItemMessage(kIcon, STM_SETICON, LoadIcon(HINSTANCE(), MAKEINTRESOURCE(kIcon)).value);
    for (int id : kTexts) {
        CString text;
        plat::StringTable::Load(static_cast<UINT>(id), text);
        SetDlgItemText(id, text);
    }
    ListModules();
    m_linkFont.CreateFont(kLinkFontHeight, 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    // A control does not take over the font it is sent, so m_linkFont has to outlive both
    // controls. Both must exist on the about template, since GetDlgItem's result is used directly.
    for (int id : kLinks) GetDlgItem(id)->SendMessage(WM_SETFONT, m_linkFont.m_hObject.value, TRUE);
    CenterWindow();
}

void CVerInfoDlg::ListModules() {
    // Without the list control the rest of the about form is still set up.
    if (!m_modules.SubclassDlgItem(kModuleList, this)) return;
    m_modules.SetExtendedStyle(m_modules.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_modules.InsertColumn(0, "程序名称", LVCFMT_LEFT, 200);
    m_modules.InsertColumn(1, "版本号", LVCFMT_LEFT, 80);
    std::vector<CString> lines;
    const CString folder = GetAppFolder();
    CollectModuleVersions(folder + "*.exe", &lines, 1);
    CollectModuleVersions(folder + "*.dll", &lines, 1);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const CString& line = lines[static_cast<std::size_t>(i)];
        // A line holds the module's name, a tab and the version: "a.exe", tab, "Ver1.2" as the
        // first line gives "1、a.exe" in column 0 and "1.2" in column 1. A line without a tab
        // becomes the name as a whole, and its version stays blank.
        const int tab = line.Find('\t');
        CString name;
        name.Format("%i、%s", i + 1, (tab < 0 ? line : line.Left(tab)).GetString());
        m_modules.InsertItem(i, name);
        // The version after its "Ver".
        if (tab >= 0) m_modules.SetItemText(i, 1, line.Mid(tab + 1).Mid(3));
    }
}

void CVerInfoDlg::OnPaint() {
    // This test has to come before CPaintDC is made: BeginPaint validates the update region, and
    // the base class would then find nothing left to paint.
    if (!IsSplash() || !m_picture.m_hObject) {
        CZelBaseDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    BITMAP picture{};
    m_picture.GetBitmap(&picture);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_picture);
    dc.BitBlt(0, 0, picture.bmWidth, picture.bmHeight, &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so m_picture is released here for the
    // next paint.
    memory.SelectObject(old);
}

void CVerInfoDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    if (IsSplash()) {
        OnCancel();
        return;
    }
    CZelBaseDialog::OnLButtonDown(nFlags, point);
}

void CVerInfoDlg::OnRButtonDown(UINT nFlags, CPoint point) {
    if (IsSplash()) {
        OnCancel();
        return;
    }
    CZelBaseDialog::OnRButtonDown(nFlags, point);
}

HBRUSH CVerInfoDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const HBRUSH brush = CZelBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The colour is set after the base call so that nothing the base does to the DC overrides it;
    // the background brush stays the base's choice.
    if (nCtlColor == CTLCOLOR_STATIC && pWnd && IsLink(pWnd->GetDlgCtrlID())) pDC->SetTextColor(kLinkColour);
    return brush;
}
