/*
 * Lets the user pick a font, with a live sample, and writes the choice into the caller's
 * CHOOSEFONT. OnInitDialog fills the lists and selects the starting font. After that the controls
 * themselves hold the state: Chosen reads them afresh and checks the size, both for OnDrawItem,
 * which paints the sample, and for OnOK, which stores the result. A change in a control leads to
 * OnChange, which just invalidates the sample. The effect controls exist only with CF_EFFECTS, so
 * code that uses them tests that flag first.
 */
#include "platform/afx/detail/FontDialogBox.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowApi.h"

// Choosing a listed size goes to OnSizeChosen, which changes the size box; the box's own EN_CHANGE
// then redraws the sample. The other controls go straight to OnChange.
BEGIN_MESSAGE_MAP(plat::detail::FontDialogBox, CommonDialogBox)
    ON_CONTROL(LBN_SELCHANGE, kSizeList, &FontDialogBox::OnSizeChosen)
    ON_CONTROL(LBN_SELCHANGE, kFaceList, &FontDialogBox::OnChange)
    ON_CONTROL(LBN_SELCHANGE, kStyleList, &FontDialogBox::OnChange)
    ON_CONTROL(EN_CHANGE, kSizeEdit, &FontDialogBox::OnChange)
    ON_CONTROL(BN_CLICKED, kStrikeOut, &FontDialogBox::OnChange)
    ON_CONTROL(BN_CLICKED, kUnderline, &FontDialogBox::OnChange)
    ON_CONTROL(CBN_SELCHANGE, kColorCombo, &FontDialogBox::OnChange)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace plat::detail {
namespace {

// Regular, italic, bold, bold italic.
constexpr std::array<const char*, 4> kFontStyles{"常规", "斜体", "粗体", "粗斜体"};
// Sizes in points offered in the list; the box beside it also takes others, fractions included.
constexpr std::array<int, 16> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor {
    const char* name;
    COLORREF color;
};
// The drop-down is filled in this order, so its selection is an index into this table. Black has
// to stay first, as index 0 is the fallback when no colour matches or is selected, and the
// sample's colour without CF_EFFECTS.
constexpr std::array<NamedColor, 16> kFontColors{{
    {"黑色", RGB(0, 0, 0)},       {"褐红色", RGB(128, 0, 0)},   {"绿色", RGB(0, 128, 0)},
    {"橄榄色", RGB(128, 128, 0)}, {"深蓝色", RGB(0, 0, 128)},   {"紫色", RGB(128, 0, 128)},
    {"深青色", RGB(0, 128, 128)}, {"灰色", RGB(128, 128, 128)}, {"银色", RGB(192, 192, 192)},
    {"红色", RGB(255, 0, 0)},     {"鲜绿色", RGB(0, 255, 0)},   {"黄色", RGB(255, 255, 0)},
    {"蓝色", RGB(0, 0, 255)},     {"紫红色", RGB(255, 0, 255)}, {"青色", RGB(0, 255, 255)},
    {"白色", RGB(255, 255, 255)},
}};

constexpr char kSampleText[] = "中文字体 AaBbYyZz";

// Called once for each font found; the list box's handle value travels in the LPARAM. Returning
// nonzero keeps the enumeration going, while 0 would end it.
int AddFace(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM list) {
    SendMessage(HWND(static_cast<DWORD>(list)), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    return 1;
}

}  // namespace

// Keeps a reference to cf, which must outlive the dialog because OnOK writes to it.
FontDialogBox::FontDialogBox(CHOOSEFONT& cf) : CommonDialogBox("字体", 260, 180), cf_(cf) {
    // Without LBS_NOTIFY the lists would send no LBN_SELCHANGE, and the sample would not follow
    // the selection.
    const DWORD list = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    AddItem(WC_STATIC, -1, "字体(&F):", SS_LEFT, {7, 6, 100, 15});
    AddItem(WC_LISTBOX, kFaceList, "", list, {7, 17, 100, 100});
    AddItem(WC_STATIC, -1, "字形(&Y):", SS_LEFT, {106, 6, 170, 15});
    AddItem(WC_LISTBOX, kStyleList, "", list, {106, 17, 170, 100});
    AddItem(WC_STATIC, -1, "大小(&S):", SS_LEFT, {176, 6, 210, 15});
    AddItem(WC_EDIT, kSizeEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {176, 17, 210, 29});
    AddItem(WC_LISTBOX, kSizeList, "", list, {176, 30, 210, 100});
    AddItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {216, 17, 253, 31});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {216, 35, 253, 49});
    if (cf.Flags & CF_EFFECTS) {
        AddItem(WC_BUTTON, kStrikeOut, "删除线(&K)", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, {13, 116, 95, 126});
        AddItem(WC_BUTTON, kUnderline, "下划线(&U)", BS_AUTOCHECKBOX | WS_TABSTOP, {13, 130, 95, 140});
        AddItem(WC_STATIC, -1, "颜色(&C):", SS_LEFT, {13, 144, 95, 153});
        // The height of a drop-down list's rectangle includes the opened list, which is why it
        // reaches below the group box and the dialog.
        AddItem(WC_COMBOBOX, kColorCombo, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {13, 154, 95, 240});
        AddItem(WC_BUTTON, -1, "效果", BS_GROUPBOX, {7, 104, 100, 172});
    }
    // Owner drawn, so painting this item arrives as WM_DRAWITEM in OnDrawItem.
    AddItem(WC_STATIC, kSample, "", SS_OWNERDRAW, {112, 116, 247, 166});
    AddItem(WC_BUTTON, -1, "示例", BS_GROUPBOX, {106, 104, 253, 172});
}

// Converts between points and pixels for the whole screen; 96 stands in when the device reports
// nothing usable, which also keeps the divisor in OnInitDialog from being zero.
int FontDialogBox::ScreenPixelsPerInch() const {
    const HDC screen = ::GetDC(HWND());
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(HWND(), screen);
    return dpi > 0 ? dpi : 96;
}

BOOL FontDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    const HWND faces = ::GetDlgItem(m_hWnd, kFaceList);
    const HDC screen = ::GetDC(HWND());
    LOGFONT all;
    // DEFAULT_CHARSET asks for fonts of all character sets.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(screen, &all, &AddFace, static_cast<LPARAM>(faces.value), 0);
    ::ReleaseDC(HWND(), screen);
    for (const char* style : kFontStyles) SendDlgItemMessage(kStyleList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    for (const int size : kFontSizes) {
        // The caller's limits are in points: 10 to 20 leaves 10, 11, 12, 14, 16, 18 and 20. Chosen
        // applies the same limits to typed sizes.
        if ((cf_.Flags & CF_LIMITSIZE) && (size < cf_.nSizeMin || size > cf_.nSizeMax)) continue;
        SendDlgItemMessage(kSizeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
    }
    // A colour that is not in the table is shown as the first one, black.
    int colorIndex = 0;
    if (cf_.Flags & CF_EFFECTS) {
        for (std::size_t i = 0; i < kFontColors.size(); ++i) {
            SendDlgItemMessage(kColorCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFontColors[i].name));
            if (kFontColors[i].color == cf_.rgbColors) colorIndex = static_cast<int>(i);
        }
        SendDlgItemMessage(kColorCombo, CB_SETCURSEL, static_cast<WPARAM>(colorIndex), 0);
    }

    // The default font applies unless the caller both sets the flag and supplies a LOGFONT. Its
    // height of -12 is 9 points at 96 pixels per inch.
    LOGFONT start;
    std::strcpy(start.lfFaceName, "宋体");
    start.lfHeight = -12;
    if ((cf_.Flags & CF_INITTOLOGFONTSTRUCT) && cf_.lpLogFont) start = *cf_.lpLogFont;
    // A start of -1 searches the list from the top. A face that is not installed gives a negative
    // result, and the first face is selected instead.
    auto face = SendDlgItemMessage(kFaceList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(start.lfFaceName));
    SendDlgItemMessage(kFaceList, LB_SETCURSEL, face < 0 ? 0 : static_cast<WPARAM>(face), 0);
    // Italic counts 1 and bold 2, which matches the order of kFontStyles: bold italic gives 3. A
    // weight below FW_BOLD, such as 600, shows as not bold.
    const int style = (start.lfItalic ? 1 : 0) + (start.lfWeight >= FW_BOLD ? 2 : 0);
    SendDlgItemMessage(kStyleList, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
    // The sign of the height is ignored. At 96 pixels per inch, -16 gives 16 * 72 / 96 = 12
    // points, and -13 gives 9.75, rounded to 10.
    const int points = static_cast<int>(std::lround(std::abs(start.lfHeight) * 72.0 / ScreenPixelsPerInch()));
    SetDlgItemInt(kSizeEdit, static_cast<UINT>(points), FALSE);
    SendDlgItemMessage(kSizeList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(std::to_string(points).c_str()));
    if (cf_.Flags & CF_EFFECTS) {
        CheckDlgButton(kStrikeOut, start.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kUnderline, start.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
    }
    OnChange();
    return TRUE;
}

void FontDialogBox::OnSizeChosen() {
    CString size;
    const auto at = SendDlgItemMessage(kSizeList, LB_GETCURSEL, 0, 0);
    if (at < 0) return;
    // Sixteen characters are ample, as the listed sizes have two digits at most. ReleaseBuffer
    // must follow before the string is used, so that it takes on its new length.
    GetDlgItem(kSizeList)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(at),
                                        reinterpret_cast<LPARAM>(size.GetBuffer(16)));
    size.ReleaseBuffer();
    SetDlgItemText(kSizeEdit, size);
}

void FontDialogBox::OnChange() { GetDlgItem(kSample)->Invalidate(); }

// Builds the font from the controls and returns false when the size is unusable; font is left
// alone then, though tenths may already be set. For "10.5" at 96 pixels per inch, tenths is 105
// and the height is -14.
bool FontDialogBox::Chosen(LOGFONT& font, int& tenths) const {
    const CString sizeText = ItemText(kSizeEdit);
    char* end = nullptr;
    const double points = std::strtod(sizeText, &end);
    // strtod stops at the first character it cannot use, so text left at end, as in "12pt",
    // refuses the whole entry.
    if (sizeText.IsEmpty() || *end || points < 1 || points > 1638) return false;
    tenths = static_cast<int>(std::lround(points * 10));
    // Compared in tenths so that fractions count: with a maximum of 10, a size of 10.5 is 105
    // against 100 and is refused.
    if ((cf_.Flags & CF_LIMITSIZE) && (tenths < cf_.nSizeMin * 10 || tenths > cf_.nSizeMax * 10)) return false;
    // Starts from a fresh LOGFONT, so fields without a control here do not carry over from the
    // caller's font.
    font = LOGFONT();
    const auto face = SendDlgItemMessage(kFaceList, LB_GETCURSEL, 0, 0);
    // LF_FACESIZE includes the end mark, so a name must be shorter than that to fit lfFaceName; a
    // longer one is not copied.
    if (face >= 0 && SendDlgItemMessage(kFaceList, LB_GETTEXTLEN, static_cast<WPARAM>(face), 0) < LF_FACESIZE) {
        SendDlgItemMessage(kFaceList, LB_GETTEXT, static_cast<WPARAM>(face), reinterpret_cast<LPARAM>(font.lfFaceName));
    }
    const auto style = SendDlgItemMessage(kStyleList, LB_GETCURSEL, 0, 0);
    // The reverse of the index made in OnInitDialog. With no style selected the index is negative,
    // which gives a regular font.
    font.lfItalic = (style == 1 || style == 3) ? 1 : 0;
    font.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
    // A negative height asks for the character height without internal leading, which is what a
    // point size measures.
    font.lfHeight = -static_cast<LONG>(std::lround(points * ScreenPixelsPerInch() / 72.0));
    font.lfCharSet = DEFAULT_CHARSET;
    if (cf_.Flags & CF_EFFECTS) {
        font.lfStrikeOut = IsDlgButtonChecked(kStrikeOut) == BST_CHECKED ? 1 : 0;
        font.lfUnderline = IsDlgButtonChecked(kUnderline) == BST_CHECKED ? 1 : 0;
    }
    return true;
}

void FontDialogBox::OnOK() {
    LOGFONT font;
    int tenths = 0;
    // Checked before anything is written, so a refused size leaves the caller's structure as it
    // was, keeps the dialog open and puts the focus back on the size box.
    if (!Chosen(font, tenths)) {
        ::MessageBox(m_hWnd, "字体大小必须是数字。", "字体", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(kSizeEdit));
        return;
    }
    if (cf_.lpLogFont) *cf_.lpLogFont = font;
    cf_.iPointSize = tenths;
    if (cf_.Flags & CF_EFFECTS) {
        const auto color = SendDlgItemMessage(kColorCombo, CB_GETCURSEL, 0, 0);
        // The caller's colour stays when nothing is selected in the drop-down.
        if (color >= 0) cf_.rgbColors = kFontColors.at(static_cast<std::size_t>(color)).color;
    }
    EndDialog(IDOK);
}

// The sample: the text in the chosen font and colour, centred.
void FontDialogBox::OnDrawItem(int id, LPDRAWITEMSTRUCT draw) {
    if (id != kSample) return;
    // The background is painted before the size is checked, so a size that is empty or half typed
    // shows a blank sample and not the previous one.
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    LOGFONT font;
    int tenths = 0;
    if (!Chosen(font, tenths)) return;
    const HFONT made = CreateFontIndirect(&font);
    const HGDIOBJ old = SelectObject(draw->hDC, made);
    const auto color = (cf_.Flags & CF_EFFECTS) ? SendDlgItemMessage(kColorCombo, CB_GETCURSEL, 0, 0) : 0;
    // Without CF_EFFECTS the index is 0, and a missing selection, which is negative, is raised to
    // 0; both draw in black.
    SetTextColor(draw->hDC, kFontColors.at(static_cast<std::size_t>(std::max<LRESULT>(color, 0))).color);
    SetBkMode(draw->hDC, TRANSPARENT);
    RECT rect = draw->rcItem;
    DrawText(draw->hDC, kSampleText, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back first, because a font still selected into a device context must not
    // be deleted. A new font is made for each paint, so skipping the delete would leak one each
    // time.
    SelectObject(draw->hDC, old);
    DeleteObject(made);
}

}  // namespace plat::detail
