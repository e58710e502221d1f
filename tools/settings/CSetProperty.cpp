/*
 * Edits the shared ticker settings in place through three colour swatches, a font button, a speed
 * slider and two click-mode radios. The handlers write straight into the settings, and those for
 * colour, font and speed then call RetimeTickers to restart the tickers. SwatchColour ties a
 * control id to its colour field; OnLButtonDown uses it to change the colour and OnCtlColor to
 * paint it.
 */
#include "tools/settings/CSetProperty.h"

#include <cstdlib>

#include "info/DynNewsApi.h"
#include "info/DynNewsSettings.h"
#include "platform/afx/CColorDialog.h"
#include "platform/afx/CFontDialog.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/gdi/CDC.h"

IMPLEMENT_DYNCREATE(CSetProperty, CZelPropertyPage)

namespace {

constexpr int kTextSwatch = 1010;
constexpr int kScrollSwatch = 1004;
constexpr int kWindowSwatch = 1014;
constexpr int kFontButton = 1008;
constexpr int kSpeedSlider = 1009;
constexpr int kSingleClickRadio = 1011;
constexpr int kDoubleClickRadio = 1012;
constexpr int kSwatchIds[] = {kTextSwatch, kScrollSwatch, kWindowSwatch};
constexpr int kSlowestPosition = 0;
constexpr int kFastestPosition = 100;
// A stopped ticker opens the page at this speed.
constexpr int kUnsetSpeed = 51;
constexpr int kSingleClickMode = 1;
constexpr int kDoubleClickMode = 0;
constexpr char kFontButtonFormat[] = "%s,%i";

// Every ticker stopped and, for a speed, started again at it.
void RetimeTickers() {
    const std::int32_t speed = GetDynNewsSettings().interval;
    ResetDynNewsTimers(0, speed);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSetProperty, CZelPropertyPage)
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_CONTROL(BN_CLICKED, kFontButton, &CSetProperty::OnChooseFont)
    ON_CONTROL(BN_CLICKED, kSingleClickRadio, &CSetProperty::OnSingleClick)
    ON_CONTROL(BN_CLICKED, kDoubleClickRadio, &CSetProperty::OnDoubleClick)
    ON_NOTIFY(NM_RELEASEDCAPTURE, kSpeedSlider, &CSetProperty::OnSpeedReleased)
END_MESSAGE_MAP()

CSetProperty::CSetProperty() : CZelPropertyPage(IDD, 0) {}

void CSetProperty::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSpeedSlider, m_speed);
}

BOOL CSetProperty::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    DynNewsSettings& settings = GetDynNewsSettings();
    m_speed.SetRange(kSlowestPosition, kFastestPosition);
    // An interval of 0 would ask for position 101, beyond the slider's range; 51 puts the thumb at
    // 50. The value goes into the settings themselves, so the next RetimeTickers uses it.
    if (settings.interval == 0) settings.interval = kUnsetSpeed;
    // The slider runs against the interval: interval 1 sits at position 100, the fastest, and
    // interval 100 at position 1.
    m_speed.SetPos(kFastestPosition + 1 - settings.interval);
    LOGFONT look{};
    const CFont& font = GetDynNewsShared().font;
    // Without a font the button keeps the text it already has.
    if (font.GetSafeHandle() && font.GetLogFont(&look)) ShowFontName(look);
    CheckRadioButton(kSingleClickRadio, kDoubleClickRadio,
                     settings.clickMode == kSingleClickMode ? kSingleClickRadio : kDoubleClickRadio);
    return TRUE;
}

void CSetProperty::ShowFontName(const LOGFONT& look) {
    CString text;
    // A LOGFONT height is negative when it gives the character height, so -16 is shown as 16.
    text.Format(kFontButtonFormat, look.lfFaceName, std::abs(static_cast<int>(look.lfHeight)));
    SetDlgItemText(kFontButton, text);
}

COLORREF* CSetProperty::SwatchColour(int id) {
    DynNewsSettings& settings = GetDynNewsSettings();
    switch (id) {
        case kTextSwatch: return &settings.textColour;
        case kScrollSwatch: return &settings.scrollBackground;
        case kWindowSwatch: return &settings.windowBackground;
        // Null tells OnCtlColor that a control is no swatch, and the base class then colours it.
        default: return nullptr;
    }
}

void CSetProperty::OnLButtonDown(UINT nFlags, CPoint point) {
    for (int id : kSwatchIds) {
        CWnd* swatch = GetDlgItem(id);
        if (swatch == nullptr) continue;
        CRect area;
        swatch->GetWindowRect(&area);
        // GetWindowRect gives screen coordinates while the click point is relative to the page, so
        // the rectangle is converted before the test.
        ScreenToClient(&area);
        if (!area.PtInRect(point)) continue;
        // Dereferenced without a test because each id in kSwatchIds has a case in SwatchColour; a
        // new swatch must be added in both places.
        COLORREF& colour = *SwatchColour(id);
        CColorDialog dialog(colour, 0, this);
        if (dialog.DoModal() == IDOK) {
            colour = dialog.GetColor();
            // Repainting sends the swatch through OnCtlColor again, which picks up the new colour.
            swatch->Invalidate();
        }
        RetimeTickers();
        return;
    }
    CZelPropertyPage::OnLButtonDown(nFlags, point);
}

HBRUSH CSetProperty::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const COLORREF* colour = pWnd != nullptr ? SwatchColour(pWnd->GetDlgCtrlID()) : nullptr;
    if (colour == nullptr) return CZelPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
    // Text and background share the colour, so any caption disappears and the swatch is a plain
    // block.
    pDC->SetTextColor(*colour);
    pDC->SetBkColor(*colour);
    // The old brush must go before the member can take a new one. It is a member because Windows
    // paints with the returned handle after this method has ended.
    m_swatchBrush.DeleteObject();
    m_swatchBrush.CreateSolidBrush(*colour);
    return static_cast<HBRUSH>(m_swatchBrush.GetSafeHandle());
}

void CSetProperty::OnChooseFont() {
    DynNewsSettings& settings = GetDynNewsSettings();
    CFontDialog dialog(&settings.font, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    CFont& font = GetDynNewsShared().font;
    // The shared font object is refilled rather than replaced, so code holding a reference to it
    // sees the new font.
    font.DeleteObject();
    font.CreateFontIndirect(&dialog.m_lf);
    // Kept as the starting choice for the next time the font dialog opens.
    settings.font = dialog.m_lf;
    RetimeTickers();
    ShowFontName(dialog.m_lf);
}

void CSetProperty::OnSpeedReleased(NMHDR*, LRESULT* pResult) {
    // Read when the mouse lets go of the slider, so a drag restarts the tickers once rather than
    // at each step. Position 75 gives an interval of 26.
    const int position = m_speed.GetPos();
    // The far left stops the tickers.
    GetDynNewsSettings().interval = position == kSlowestPosition ? 0 : kFastestPosition + 1 - position;
    RetimeTickers();
    *pResult = 0;
}

// Neither click-mode handler restarts the tickers, unlike the handlers for colour, font and speed.
void CSetProperty::OnSingleClick() { GetDynNewsSettings().clickMode = kSingleClickMode; }

void CSetProperty::OnDoubleClick() { GetDynNewsSettings().clickMode = kDoubleClickMode; }
