/*
 * Extends the toolbar's customise dialog: it adds a combo for the text option, draws the rows of
 * the two button lists and hands option choices straight on to the toolbar. In the other
 * direction, SelectTextOption and SelectIconOption bring the combos in line with an option set by
 * code. Row height and drawing rest on the toolbar's current image size, so a new icon option has
 * to take effect there before the heights are set again.
 */
#include "tools/settings/CCustomizeDialog.h"

#include <algorithm>
#include <vector>

#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "widgets/CToolBarEx.h"
#include "widgets/WindowFont.h"

namespace {

constexpr char kTextOptionLabel[] = "文字选项:";
// The index of a text is the option's value, so the order is fixed: choosing the first entry
// passes text option 0 to the bar.
constexpr const char* kTextOptionTexts[] = {"显示文字标签", "选择性地将文字置于右侧", "无文字标签"};
constexpr char kCaptionJoin[] = " - ";
constexpr char kSeparatorRowText[] = "分割符";
// In dialog units, below the dialog's client area.
constexpr RECT kTextLabelUnits{4, 2, 4 + 49, 2 + 8};
// The height of 50 units includes the opened list, as it does for any drop-down combo.
constexpr RECT kTextComboUnits{52, 0, 52 + 123, 0 + 50};
constexpr int kExtraHeightUnits = 24;
constexpr int kExtraHeightPixels = 3;
// Around a row's image, and the focus frame's inset.
constexpr int kRowPad = 6;
constexpr int kFocusInset = 2;
constexpr COLORREF kFocusFrame = RGB(0, 128, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CCustomizeDialog, CToolBarCustomizeDialog)
    ON_MESSAGE(WM_INITDIALOG, &CCustomizeDialog::OnInitDialog)
    ON_CONTROL(CBN_SELENDOK, kTextOptionCombo, &CCustomizeDialog::OnTextOptionChosen)
    ON_CONTROL(CBN_SELENDOK, kIconOptionCombo, &CCustomizeDialog::OnIconOptionChosen)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CCustomizeDialog::CCustomizeDialog(CToolBarEx* bar, int textOption, int iconOption)
    : CToolBarCustomizeDialog(textOption, iconOption), m_bar(bar) {
    ReadColours();
}

std::unique_ptr<CToolBarCustomizeDialog> CCustomizeDialog::Make(CToolBarEx* bar, int textOption, int iconOption) {
    return std::make_unique<CCustomizeDialog>(bar, textOption, iconOption);
}

bool CCustomizeDialog::IsButtonList(int id) { return id == IDC_TBCUSTOMIZE_AVAILABLE || id == IDC_TBCUSTOMIZE_BUTTONS; }

void CCustomizeDialog::ReadColours() {
    // Filled by position: the values must keep the order of the fields in the colour struct.
    m_colours = {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNTEXT),    GetSysColor(COLOR_HIGHLIGHT),
                 GetSysColor(COLOR_GRAYTEXT),      GetSysColor(COLOR_BTNFACE),    GetSysColor(COLOR_BTNSHADOW),
                 GetSysColor(COLOR_BTNHIGHLIGHT)};
}

LRESULT CCustomizeDialog::OnInitDialog(WPARAM, LPARAM) {
    AddTextOptionControls();
    CString caption;
    m_bar->GetWindowText(caption);
    if (!caption.IsEmpty()) {
        CString own;
        GetWindowText(own);
        SetWindowText(own + kCaptionJoin + caption);
    }
    return Default();
}

// The label and the combo go below the client area, which grows to hold
// them.
void CCustomizeDialog::AddTextOptionControls() {
    // Measured before the window grows, as the old bottom edge is where the new controls start.
    CRect client;
    GetClientRect(&client);
    CRect label = kTextLabelUnits;
    CRect combo = kTextComboUnits;
    RECT extra{0, 0, 0, kExtraHeightUnits};
    ::MapDialogRect(m_hWnd, &label);
    ::MapDialogRect(m_hWnd, &combo);
    ::MapDialogRect(m_hWnd, &extra);
    label.OffsetRect(0, client.bottom);
    combo.OffsetRect(0, client.bottom);
    // New child windows start with the system font, so both controls are given the dialog's.
    const LRESULT font = SendMessage(WM_GETFONT);
    m_textLabel.Create(kTextOptionLabel, WS_CHILD | WS_VISIBLE, label, this);
    m_textOptions.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, combo, this, kTextOptionCombo);
    m_textLabel.SendMessage(WM_SETFONT, static_cast<WPARAM>(font));
    m_textOptions.SendMessage(WM_SETFONT, static_cast<WPARAM>(font));
    for (const char* text : kTextOptionTexts) m_textOptions.AddString(text);
    m_textOptions.SetCurSel(m_nTextOption);
    CRect window;
    GetWindowRect(&window);
    // Added to the outer height, as the caption and frame keep theirs. With a dialog font base
    // height of 16 pixels, 24 units are 24 * 16 / 8 = 48 pixels, and the window grows by 48 + 3 =
    // 51.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + extra.bottom + kExtraHeightPixels,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Before the combo exists only the base class takes the option; AddTextOptionControls later
// selects what m_nTextOption holds. A selection set by code sends no CBN_SELENDOK, so
// OnTextOptionChosen does not run from here.
void CCustomizeDialog::SelectTextOption(int nOption) {
    CToolBarCustomizeDialog::SelectTextOption(nOption);
    if (m_textOptions.m_hWnd) m_textOptions.SetCurSel(nOption);
}

void CCustomizeDialog::SelectIconOption(int nOption) {
    CToolBarCustomizeDialog::SelectIconOption(nOption);
    if (m_iconOptions.m_hWnd) m_iconOptions.SetCurSel(nOption);
    SetRowHeights();
}

int CCustomizeDialog::RowHeight() const { return CToolBarEx::GetImageSize().cy + kRowPad; }

// A list with fixed row heights asks for them only when it is created, so a new image size has to
// be sent by message. Index 0 then stands for all its rows, and the invalidate redraws those
// already shown.
void CCustomizeDialog::SetRowHeights() {
    if (!m_hWnd) return;
    for (int id : {IDC_TBCUSTOMIZE_AVAILABLE, IDC_TBCUSTOMIZE_BUTTONS}) {
        SendDlgItemMessage(id, LB_SETITEMHEIGHT, 0, RowHeight());
        if (CWnd* list = GetDlgItem(id)) list->Invalidate();
    }
}

void CCustomizeDialog::OnTextOptionChosen() {
    m_nTextOption = m_textOptions.GetCurSel();
    m_bar->SetTextOptions(m_nTextOption, TRUE);
}

void CCustomizeDialog::OnIconOptionChosen() {
    m_nIconOption = m_iconOptions.GetCurSel();
    m_bar->SetIconOptions(m_nIconOption, TRUE);
    SetRowHeights();
}

void CCustomizeDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (!IsButtonList(nIDCtl)) {
        Default();
        return;
    }
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(RowHeight());
}

void CCustomizeDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!IsButtonList(nIDCtl)) {
        Default();
        return;
    }
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Lets RestoreDC put back the font, text colour and background mode that the drawing changes.
    const int saved = dc->SaveDC();
    dc->SelectObject(WindowFont(m_bar));
    DrawRow(*dc, *lpDrawItemStruct);
    dc->RestoreDC(saved);
}

// Draws the whole row on each call. With a 16 x 16 image the icon cell is 16 + 6 = 22 pixels wide
// and the row 22 high, so the image sits (22 - 16) / 2 = 3 pixels in from each side. No highlight
// bar is drawn: selection sinks the icon's face, and focus adds a frame in the text cell.
void CCustomizeDialog::DrawRow(CDC& dc, const DRAWITEMSTRUCT& item) const {
    const CSize image = CToolBarEx::GetImageSize();
    const CRect row(item.rcItem);
    CRect iconCell(row.left, row.top, row.left + image.cx + kRowPad, row.bottom);
    CRect textCell(iconCell.right, row.top, row.right, row.bottom);
    dc.FillSolidRect(&row, RGB(255, 255, 255));
    CRect face = iconCell;
    face.DeflateRect(1, 1);
    dc.FillSolidRect(&face, m_colours.face);
    dc.Draw3dRect(&face, m_colours.light, m_colours.shadow);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (item.itemState & ODS_FOCUS) {
        CRect frame = textCell;
        frame.DeflateRect(kFocusInset, kFocusInset);
        CBrush brush(kFocusFrame);
        dc.FrameRect(&frame, &brush);
    }
    const auto command = static_cast<int>(item.itemData);
    const std::vector<CToolBarEx::ButtonEntry>& table = m_bar->GetButtonTable();
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [command](const CToolBarEx::ButtonEntry& e) { return e.button.idCommand == command; });
    if (command == 0 || entry == table.end()) {
        const int middle = iconCell.CenterPoint().y;
        dc.Draw3dRect(iconCell.left + 2, middle - 1, iconCell.Width() - 4, 2, m_colours.shadow, m_colours.light);
        DrawRowText(dc, textCell, kSeparatorRowText, false, selected);
        return;
    }
    const CPoint at(iconCell.left + (iconCell.Width() - image.cx) / 2, iconCell.top + (iconCell.Height() - image.cy) / 2);
    m_bar->GetImageWell().Draw(&dc, entry->button.iBitmap, at, ILD_TRANSPARENT);
    // The same edge with its two colours swapped, which turns raised into sunken; drawn after the
    // image so that it stays on top.
    if (selected) dc.Draw3dRect(&face, m_colours.shadow, m_colours.light);
    const bool disabled = (entry->button.fsState & TBSTATE_ENABLED) == 0;
    DrawRowText(dc, textCell, entry->text, disabled, selected);
    if (entry->button.fsStyle & BTNS_DROPDOWN) {
        // Painted after the text, so the arrow covers the end of a long one.
        CRect arrow(textCell.right - image.cx, textCell.top, textCell.right, textCell.bottom);
        dc.DrawFrameControl(&arrow, DFC_MENU, DFCS_MENUARROW);
    }
}

void CCustomizeDialog::DrawRowText(CDC& dc, CRect cell, const CString& text, bool disabled, bool selected) const {
    constexpr UINT kRowTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    dc.SetBkMode(TRANSPARENT);
    cell.left += kRowPad;
    // The light copy, one pixel right and down, goes first so that the grey text lies over it and
    // looks engraved. A selected row skips this and gets the plain button text colour even when
    // disabled.
    if (disabled && !selected) {
        CRect raised = cell;
        raised.OffsetRect(1, 1);
        dc.SetTextColor(m_colours.light);
        dc.DrawText(text, &raised, kRowTextFormat);
        dc.SetTextColor(m_colours.greyText);
        dc.DrawText(text, &cell, kRowTextFormat);
        return;
    }
    dc.SetTextColor(m_colours.buttonText);
    dc.DrawText(text, &cell, kRowTextFormat);
}

void CCustomizeDialog::OnSysColorChange() {
    ReadColours();
    Default();
}

BOOL CCustomizeDialog::OnHelpInfo(HELPINFO* pHelpInfo) {
    const int id = pHelpInfo != nullptr ? pHelpInfo->iCtrlId : 0;
    // Help for the two option combos ends here; a null info counts as id 0 and goes to Default
    // like the rest.
    if (id == kTextOptionCombo || id == kIconOptionCombo) return TRUE;
    return static_cast<BOOL>(Default());
}
