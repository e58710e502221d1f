/*
 * Runs the stock calculator window. UpdateData carries the edits into m_inputs, and ShowFigures
 * hands them to ComputeInvestCalc and writes the resulting texts to the result fields. The fee
 * rate travels as text in m_feeRate and becomes a number only just before the computation. Both
 * fee settings are read from the profile when the dialog opens and written back when it closes. A
 * dropped stock fills only the code edit, and the code plays no part in the figures.
 */
#include "tools/calculators/CDlgInvestCalc.h"

#include <cstring>

#include "comm/StockCode.h"
#include "formula/DragDataRecord.h"
#include "frame/DialogKindApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

IMPLEMENT_DYNCREATE(CDlgInvestCalc, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgInvestCalc, {.id = 29815, .singleton = true});

namespace {

constexpr int kCodeEdit = 10230;
constexpr int kSharesEdit = 10231;
constexpr int kFeeRateCombo = 10232;
constexpr int kMinimumFeeEdit = 10243;
constexpr int kBuyPriceEdit = 10233;
constexpr int kSellPriceEdit = 10234;
constexpr int kBonusEdit = 10237;
constexpr int kDividendEdit = 10238;
constexpr int kBasePriceEdit = 10241;
constexpr int kRightsEdit = 10239;
constexpr int kRightsPriceEdit = 10240;
constexpr int kResetButton = 10301;
constexpr int kDesktopCalculatorButton = 10322;
// Ties a control to the result member it shows, so ShowFigures can fill the fields in one loop and
// a new result needs only another row in the table.
struct InvestField {
    int id;
    CString InvestCalcFigures::*text;
};
constexpr InvestField kInvestFields[] = {
    {10235, &InvestCalcFigures::breakEven}, {10236, &InvestCalcFigures::capitalIn},
    {10043, &InvestCalcFigures::capitalOut}, {10044, &InvestCalcFigures::totalFees},
    {10045, &InvestCalcFigures::profit},     {10046, &InvestCalcFigures::profitRatio},
    {10242, &InvestCalcFigures::exRights},
};
constexpr char kSettingsSection[] = "UserData";
constexpr char kFeeRateKey[] = "PoundAge";
constexpr char kMinimumFeeKey[] = "MinPound";
constexpr char kDefaultFeeRate[] = "5.5";
constexpr char kDefaultMinimumFee[] = "10";
constexpr char kMinimumFeeFormat[] = "%.3f";
constexpr char kDesktopCalculator[] = "calc.exe";
constexpr char kNoCalculatorText[] = "没有找到计算器程序。";
constexpr char kNoCalculatorCaption[] = "提示";
// ShellExecute's results above this one are successes.
constexpr INT_PTR kLastShellError = 32;

}  // namespace

// The next call overwrites the text, so a caller that wants to keep it must copy it first.
const char* InvestCalcGetCode(const StockCode& code) {
    static char text[StockCode::kCodeLength + 1];
    std::memcpy(text, code.code, StockCode::kCodeLength);
    text[StockCode::kCodeLength] = '\0';
    return text;
}

BEGIN_MESSAGE_MAP(CDlgInvestCalc, CZelBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgInvestCalc::OnCompileDragData)
    ON_CONTROL(BN_CLICKED, kResetButton, &CDlgInvestCalc::OnReset)
    ON_CONTROL(BN_CLICKED, kDesktopCalculatorButton, &CDlgInvestCalc::OnDesktopCalculator)
END_MESSAGE_MAP()

CDlgInvestCalc::CDlgInvestCalc() : CZelBaseDialog(IDD, nullptr) {}

void CDlgInvestCalc::Reshow() {
    AnimateShowWindow(SW_SHOW);
    CenterWindow(AfxGetMainWnd());
    BringWindowToTop();
}

BOOL CDlgInvestCalc::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp()) {
        m_feeRate = app->GetProfileString(kSettingsSection, kFeeRateKey, kDefaultFeeRate);
        // ParseFeeRate serves here as a plain text-to-float conversion without per mille scaling:
        // the default "10" becomes a minimum fee of 10.
        m_inputs.minimumFee = ParseFeeRate(app->GetProfileString(kSettingsSection, kMinimumFeeKey, kDefaultMinimumFee));
    }
    CenterWindow(GetParent());
    // The profile values were read after the base class's initialisation, so this exchange is what
    // brings them into the controls.
    UpdateData(FALSE);
    ShowFigures();
    return TRUE;
}

void CDlgInvestCalc::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kCodeEdit, m_code);
    DDX_Text(pDX, kSharesEdit, m_inputs.shares);
    // Exchanged as text, unlike the numeric inputs below; the conversion waits until ShowFigures.
    DDX_Text(pDX, kFeeRateCombo, m_feeRate);
    DDX_Text(pDX, kMinimumFeeEdit, m_inputs.minimumFee);
    DDX_Text(pDX, kBuyPriceEdit, m_inputs.buyPrice);
    DDX_Text(pDX, kSellPriceEdit, m_inputs.sellPrice);
    DDX_Text(pDX, kBonusEdit, m_inputs.bonusShares);
    DDX_Text(pDX, kDividendEdit, m_inputs.dividend);
    DDX_Text(pDX, kBasePriceEdit, m_inputs.basePrice);
    DDX_Text(pDX, kRightsEdit, m_inputs.rightsShares);
    DDX_Text(pDX, kRightsPriceEdit, m_inputs.rightsPrice);
}

void CDlgInvestCalc::ShowFigures() {
    // The rate in m_inputs is derived from the text on each run, which is why OnReset may clear
    // m_inputs and still compute with the rate shown.
    m_inputs.feeRate = ParseFeeRate(m_feeRate);
    const InvestCalcFigures figures = ComputeInvestCalc(m_inputs);
    for (const InvestField& field : kInvestFields) {
        if (GetDlgItem(field.id) != nullptr) SetDlgItemText(field.id, figures.*field.text);
    }
}

void CDlgInvestCalc::OnOK() {
    // When the exchange fails on an invalid entry, the earlier figures stay on display.
    if (UpdateData(TRUE)) ShowFigures();
}

void CDlgInvestCalc::OnReset() {
    // The code and the fee rate stay as they are shown.
    GetDlgItemText(kCodeEdit, m_code);
    GetDlgItemText(kFeeRateCombo, m_feeRate);
    // Puts every numeric input back to 0, the minimum fee included. The two texts were read from
    // the controls beforehand, because the exchange that follows writes all members out and would
    // otherwise replace them with older values.
    m_inputs = InvestCalcInputs{};
    UpdateData(FALSE);
    if (UpdateData(TRUE)) ShowFigures();
}

void CDlgInvestCalc::OnCancel() {
    if (CWinApp* app = AfxGetApp()) {
        // The rate comes straight from the combo, so a change not yet computed is kept too; the
        // minimum fee below is the value of the last exchange.
        GetDlgItemText(kFeeRateCombo, m_feeRate);
        CString minimumFee;
        minimumFee.Format(kMinimumFeeFormat, static_cast<double>(m_inputs.minimumFee));
        app->WriteProfileString(kSettingsSection, kFeeRateKey, m_feeRate);
        app->WriteProfileString(kSettingsSection, kMinimumFeeKey, minimumFee);
    }
    // A modeless dialog has to be destroyed; EndDialog, the way out of a modal one, would only
    // hide it.
    DestroyWindow();
}

void CDlgInvestCalc::OnDesktopCalculator() {
    const HINSTANCE started = ShellExecute(m_hWnd, "open", kDesktopCalculator, nullptr, nullptr, SW_SHOWNORMAL);
    // The returned HINSTANCE is a status number and not a usable handle, hence the comparison as
    // an integer.
    if (static_cast<INT_PTR>(started.value) <= kLastShellError) {
        ::MessageBox(m_hWnd, kNoCalculatorText, kNoCalculatorCaption, MB_OK | MB_ICONINFORMATION);
    }
}

// Return moves on to the next control, as Tab does, instead of pressing the default button, except
// when OK or Cancel has the focus. Other keys pressed in the code edit are offered to the keyboard
// spirit first. TRUE means the key is used up and goes no further.
BOOL CDlgInvestCalc::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const HWND focus = ::GetFocus();
        if (pMsg->wParam == VK_RETURN) {
            const int focusId = ::GetDlgCtrlID(focus);
            if (focusId != IDOK && focusId != IDCANCEL) {
                NextDlgCtrl();
                return TRUE;
            }
        } else if (focus == ::GetDlgItem(m_hWnd, kCodeEdit) && TriggerKeyboardSpirit(this, pMsg)) {
            return TRUE;
        }
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgInvestCalc::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (record == nullptr || !CarriesDragRecord(wParam)) return 0;
    // Changes the control only; m_code follows at the next exchange.
    SetDlgItemText(kCodeEdit, InvestCalcGetCode(record->stockCode));
    SetFocus();
    return 0;
}
