/*
 * Builds the page setup dialog from code, shows the record's margins in millimetres and writes the
 * checked input back in the record's own unit. Internally lengths are hundredths of a millimetre;
 * ToUnits and FromUnits convert at the edge, depending on the inch flag. OnInitDialog fills the
 * controls from the record, and OnOK reads them, refuses bad margins and only then stores and
 * closes. The paper is A4, and landscape is expressed by swapping its width and height.
 */
#include "platform/afx/detail/PageSetupDialogBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/win/WinStyles.h"

namespace plat::detail {
namespace {

// A4 in hundredths of a millimetre, and the margins a page starts with.
constexpr LONG kPaperWidth = 21000;
constexpr LONG kPaperHeight = 29700;
constexpr LONG kDefaultMargin = 2500;

bool InInches(const PAGESETUPDLG& psd) { return (psd.Flags & PSD_INTHOUSANDTHSOFINCHES) != 0; }

// Hundredths of a millimetre to the record's unit and back.
LONG ToUnits(const PAGESETUPDLG& psd, double hundredthsOfMm) {
    // In thousandths of an inch, 21000 becomes 8268 and 2500 becomes 984; rounding avoids cutting
    // 8267.7 down to 8267.
    return static_cast<LONG>(std::lround(InInches(psd) ? hundredthsOfMm * 1000 / 2540 : hundredthsOfMm));
}

double FromUnits(const PAGESETUPDLG& psd, LONG value) { return InInches(psd) ? value * 2540.0 / 1000 : value; }

}  // namespace

void PageSetupDialogBox::SetDefaults(PAGESETUPDLG& psd) {
    // This puts the paper back to portrait, so a caller that needs the old orientation must read
    // it first.
    psd.ptPaperSize = {ToUnits(psd, kPaperWidth), ToUnits(psd, kPaperHeight)};
    if (!(psd.Flags & PSD_MARGINS)) {
        const LONG margin = ToUnits(psd, kDefaultMargin);
        psd.rtMargin = {margin, margin, margin, margin};
    }
}

PageSetupDialogBox::PageSetupDialogBox(PAGESETUPDLG& psd) : CommonDialogBox("页面设置", 220, 140), psd_(psd) {
    const DWORD orientation = (psd.Flags & PSD_DISABLEORIENTATION) ? WS_DISABLED : 0;
    AddItem(WC_STATIC, -1, "大小:  A4 (210 x 297 毫米)", SS_LEFT, {13, 18, 207, 28});
    AddItem(WC_BUTTON, -1, "纸张", BS_GROUPBOX, {7, 5, 213, 36});
    // WS_GROUP starts the radio group here; the next one, on the first margin label, ends it.
    AddItem(WC_BUTTON, kPortrait, "纵向(&O)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | orientation, {13, 54, 80, 64});
    AddItem(WC_BUTTON, kLandscape, "横向(&A)", BS_AUTORADIOBUTTON | orientation, {13, 70, 80, 80});
    AddItem(WC_BUTTON, -1, "方向", BS_GROUPBOX, {7, 42, 86, 110});
    const char* labels[] = {"左(&L):", "上(&T):", "右(&R):", "下(&B):"};
    for (int i = 0; i < 4; ++i) {
        // The fields run in two columns and two rows: i = 3 gives left 152 and y 74.
        const int left = i % 2 ? 152 : 96, y = 56 + (i / 2) * 18;
        AddItem(WC_STATIC, -1, labels[i], SS_RIGHT | (i == 0 ? WS_GROUP : 0), {left, y + 2, left + 24, y + 11});
        AddItem(WC_EDIT, kFirstMargin + i, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {left + 26, y, left + 54, y + 12});
    }
    AddItem(WC_BUTTON, -1, "页边距(毫米)", BS_GROUPBOX, {92, 42, 213, 110});
    AddItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {110, 118, 158, 132});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {164, 118, 212, 132});
}

BOOL PageSetupDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    // Read before SetDefaults, which overwrites the paper size that shows the orientation.
    const bool landscape = psd_.ptPaperSize.x > psd_.ptPaperSize.y;
    SetDefaults(psd_);
    // This order must match the labels and the ids counted from kFirstMargin.
    const LONG sides[] = {psd_.rtMargin.left, psd_.rtMargin.top, psd_.rtMargin.right, psd_.rtMargin.bottom};
    for (int i = 0; i < 4; ++i) {
        // Rounding to a tenth hides the loss from whole units: 984 thousandths of an inch is
        // 24.9936 mm and shows as 25.
        const double millimetres = FromUnits(psd_, sides[i]) / 100;
        CString text;
        text.Format("%g", std::round(millimetres * 10) / 10);
        SetDlgItemText(kFirstMargin + i, text);
    }
    CheckRadioButton(kPortrait, kLandscape, landscape ? kLandscape : kPortrait);
    return TRUE;
}

// Margins are numbers of millimetres that leave some paper between them.
void PageSetupDialogBox::OnOK() {
    double margins[4];
    for (int i = 0; i < 4; ++i) {
        const CString text = ItemText(kFirstMargin + i);
        char* end = nullptr;
        margins[i] = std::strtod(text, &end) * 100;
        // Any character left after the number is refused. Empty text needs its own test, because
        // there the parse ends on the terminator as well.
        if (text.IsEmpty() || *end || margins[i] < 0) {
            ::MessageBox(m_hWnd, "页边距必须是数字。", "页面设置", MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(kFirstMargin + i));
            return;
        }
    }
    const bool landscape = IsDlgButtonChecked(kLandscape) == BST_CHECKED;
    // Landscape swaps the sides, giving 29700 by 21000.
    const double width = landscape ? kPaperHeight : kPaperWidth, height = landscape ? kPaperWidth : kPaperHeight;
    // Equality is refused too: 105 mm left and right on portrait paper use up all 21000 and leave
    // nothing to print on.
    if (margins[0] + margins[2] >= width || margins[1] + margins[3] >= height) {
        ::MessageBox(m_hWnd, "页边距太大，纸上没有打印的地方。", "页面设置", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(kFirstMargin));
        return;
    }
    // Stored only after the checks have passed, so a refused entry does not leave the record with
    // half of the new margins.
    psd_.ptPaperSize = {ToUnits(psd_, width), ToUnits(psd_, height)};
    psd_.rtMargin = {ToUnits(psd_, margins[0]), ToUnits(psd_, margins[1]), ToUnits(psd_, margins[2]),
                     ToUnits(psd_, margins[3])};
    EndDialog(IDOK);
}

}  // namespace plat::detail
