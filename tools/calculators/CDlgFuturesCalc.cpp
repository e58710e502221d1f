/*
 * Runs a futures calculation between three holders of state: m_settings with the contract kinds
 * and limits, m_trade with the inputs and m_figures with the results. UpdateData(TRUE) fills
 * m_trade from the fields, Compute works out m_figures from the selected kind, and
 * UpdateData(FALSE) shows them. The entry number of the kind box is also the product's index in
 * the settings, so FillKinds must run again whenever kinds are added or removed.
 */
#include "tools/calculators/CDlgFuturesCalc.h"

#include "frame/DialogKindApi.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/WinMessages.h"
#include "tools/calculators/CDlgFuturesSetting.h"
#include "tools/calculators/FuturesSettings.h"

IMPLEMENT_DYNCREATE(CDlgFuturesCalc, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgFuturesCalc, {.id = 29818});

namespace {

constexpr int kFuturesKindCombo = 10340;
constexpr int kOpenPriceEdit = 10342;
constexpr int kClosePriceEdit = 10343;
constexpr int kLotsEdit = 10344;
constexpr int kLongRadio = 10307;
constexpr int kShortRadio = 10324;
constexpr int kFuturesClear = 10345;
constexpr int kEditKindsButton = 10346;
constexpr int kT0Box = 10347;
constexpr int kShort = 1;
// Pairs a field's control id with a member of the figures, so a new result needs one more table
// line and no extra exchange code.
struct FuturesField {
    int id;
    float FuturesFigures::*value;
};
constexpr FuturesField kFuturesFields[] = {
    {10325, &FuturesFigures::openMargin},     {10326, &FuturesFigures::closeMargin},
    {10327, &FuturesFigures::fee},            {10328, &FuturesFigures::openAmount},
    {10329, &FuturesFigures::closeAmount},    {10330, &FuturesFigures::netProfit},
    {10331, &FuturesFigures::profitRate},     {10332, &FuturesFigures::breakEven},
    {10333, &FuturesFigures::minProfitPrice}, {10334, &FuturesFigures::maxStopPrice},
};
constexpr char kFailedText[] = "计算失败";
constexpr char kFuturesCaption[] = "提示";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFuturesCalc, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kFuturesClear, &CDlgFuturesCalc::OnClear)
    ON_CONTROL(BN_CLICKED, kEditKindsButton, &CDlgFuturesCalc::OnEditKinds)
    ON_CONTROL(BN_CLICKED, kLongRadio, &CDlgFuturesCalc::OnLong)
    ON_CONTROL(BN_CLICKED, kShortRadio, &CDlgFuturesCalc::OnShort)
    ON_CONTROL(BN_CLICKED, kT0Box, &CDlgFuturesCalc::OnT0)
    ON_CONTROL(CBN_SELCHANGE, kFuturesKindCombo, &CDlgFuturesCalc::OnKindChange)
END_MESSAGE_MAP()

CDlgFuturesCalc::CDlgFuturesCalc() : CZelBaseDialog(IDD, nullptr), m_settings(std::make_unique<FuturesSettings>()) {}

// Defined here, where FuturesSettings is a complete type; the unique_ptr could not delete it from
// the header's forward declaration.
CDlgFuturesCalc::~CDlgFuturesCalc() = default;

BOOL CDlgFuturesCalc::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_trade.direction = m_settings->direction;
    // A stored direction other than 1 shows as long.
    CheckRadioButton(kLongRadio, kShortRadio, m_trade.direction == kShort ? kShortRadio : kLongRadio);
    FillKinds();
    // Selecting by code raises no change message, so nothing is computed on opening.
    m_kinds.SetCurSel(m_settings->productIndex);
    return TRUE;
}

void CDlgFuturesCalc::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFuturesKindCombo, m_kinds);
    DDX_Text(pDX, kOpenPriceEdit, m_trade.openPrice);
    DDX_Text(pDX, kClosePriceEdit, m_trade.closePrice);
    DDX_Text(pDX, kLotsEdit, m_trade.lots);
    for (const FuturesField& field : kFuturesFields) DDX_Text(pDX, field.id, m_figures.*field.value);
}

void CDlgFuturesCalc::FillKinds() {
    m_kinds.ResetContent();
    for (int index = 0; index < m_settings->Count(); ++index) m_kinds.AddString(m_settings->Product(index)->name);
}

void CDlgFuturesCalc::OnOK() {
    // The base version is not called, so the dialog stays open and shows the result. Unreadable
    // input stops before Compute.
    if (UpdateData(TRUE)) Compute();
}

void CDlgFuturesCalc::Compute() {
    const FuturesProduct* product = m_settings->Product(m_kinds.GetCurSel());
    // Reached when the settings have no product for the selection, as can happen with an empty
    // list, where GetCurSel gives -1.
    if (product == nullptr) {
        MessageBox(m_hWnd, kFailedText, kFuturesCaption, MB_OK);
        return;
    }
    // The limits are copied anew for each calculation because the settings dialog may have changed
    // them since the last one.
    m_trade.minProfit = m_settings->minProfit;
    m_trade.maxLoss = m_settings->maxLoss;
    m_figures = ComputeFutures(*product, m_trade);
    // Writes the inputs back along with the results, so m_trade must already hold what the fields
    // should show.
    UpdateData(FALSE);
}

void CDlgFuturesCalc::OnClear() {
    m_trade.openPrice = 0;
    m_trade.closePrice = 0;
    m_trade.lots = 0;
    m_figures = FuturesFigures{};
    UpdateData(FALSE);
}

void CDlgFuturesCalc::OnKindChange() {
    m_settings->productIndex = m_kinds.GetCurSel();
    Compute();
}

void CDlgFuturesCalc::OnEditKinds() {
    CDlgFuturesSetting dialog(this, *m_settings, m_kinds.GetCurSel());
    if (dialog.DoModal() != IDOK) return;
    // Kinds may have been added or removed, so the names are reloaded before the index from the
    // dialog is used. OnKindChange is then called by hand, since SetCurSel does not trigger it.
    FillKinds();
    m_kinds.SetCurSel(dialog.CurrentIndex());
    OnKindChange();
}

// Stores the direction for the next trade and in the settings together. The figures shown change
// at the next Compute.
void CDlgFuturesCalc::OnLong() { m_settings->direction = m_trade.direction = 0; }

void CDlgFuturesCalc::OnShort() { m_settings->direction = m_trade.direction = kShort; }

void CDlgFuturesCalc::OnT0() { m_settings->t0 = 0; }
