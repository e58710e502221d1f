/*
 * Edits the contract kinds and the profit and loss limits directly in the FuturesSettings passed
 * in by reference. Adding and deleting a kind take effect there at once, while the numbers and fee
 * choices stay in the controls until Apply stores them. m_current is the index of the kind being
 * edited and matches the box's entry number, so the list is refilled and the fields shown again
 * after each add or delete.
 */
#include "tools/calculators/CDlgFuturesSetting.h"

#include <cstdlib>
#include <iterator>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/WinMessages.h"
#include "tools/calculators/FuturesSettings.h"

namespace {

constexpr int kSettingKindCombo = 10042;
constexpr int kMarginEdit = 10036;
constexpr int kFeeEdit = 10037;
constexpr int kUnitsEdit = 10038;
constexpr int kMinProfitEdit = 10039;
constexpr int kMaxLossEdit = 10040;
constexpr int kT0FeeEdit = 10041;
constexpr int kFeePerMilleRadio = 10307;
constexpr int kFeePerLotRadio = 10324;
constexpr int kT0FeePerMille = 10308;
constexpr int kT0FeePerLot = 10325;
constexpr int kKindAddButton = 3;
constexpr int kKindDeleteButton = 4;
constexpr char kSettingCaption[] = "提示";
constexpr char kNameUsedText[] = "对不起，此名称已使用!";
constexpr char kAddFailedText[] = "加入不成功";

// The position in the table below is also the position in the values array of Apply, so entries
// cannot be reordered without changing the assignments there.
struct NumberField {
    int id;
    const char* refusal;
};
// In the order they are checked.
constexpr NumberField kNumberFields[] = {
    {kMarginEdit, "不合法的保证金比例!"}, {kFeeEdit, "不合法的交易手续费!"},  {kUnitsEdit, "不合法的手数单位!"},
    {kT0FeeEdit, "不合法的T+0手续费!"},   {kMinProfitEdit, "不合法的最小盈利!"}, {kMaxLossEdit, "不合法的最大止损!"},
};

// "%.3f" (or the format given) without trailing zeros and point.
CString Shown(float value, const char* format = "%.3f") {
    CString text;
    text.Format(format, static_cast<double>(value));
    // The check for a point protects whole numbers: without it "100" would be cut to "1". With a
    // point, 0.5 goes from "0.500" to "0.5", and 10 goes from "10.000" over "10." to "10".
    if (text.Find('.') >= 0) {
        text.TrimRight('0');
        text.TrimRight('.');
    }
    return text;
}

// Signs and exponents are refused, so no negative number gets through. Empty text passes and
// becomes 0 in Apply.
bool IsNumberText(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFuturesSetting, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, kSettingKindCombo, &CDlgFuturesSetting::OnKindChange)
    ON_CONTROL(BN_CLICKED, kKindAddButton, &CDlgFuturesSetting::OnAdd)
    ON_CONTROL(BN_CLICKED, kKindDeleteButton, &CDlgFuturesSetting::OnDelete)
END_MESSAGE_MAP()

CDlgFuturesSetting::CDlgFuturesSetting(CWnd* pParent, FuturesSettings& settings, int current)
    : CZelBaseDialog(IDD, pParent), m_settings(settings), m_current(current < 0 ? 0 : current) {}

BOOL CDlgFuturesSetting::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    FillKinds();
    ShowCurrent();
    // The two limits belong to the settings as a whole and not to a kind, so they are filled once
    // here and not in ShowCurrent.
    SetDlgItemText(kMinProfitEdit, Shown(m_settings.minProfit));
    SetDlgItemText(kMaxLossEdit, Shown(m_settings.maxLoss));
    return TRUE;
}

void CDlgFuturesSetting::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    // Just the box is bound. The number fields are read by hand in Apply, where each has its own
    // message.
    DDX_Control(pDX, kSettingKindCombo, m_kinds);
}

void CDlgFuturesSetting::FillKinds() {
    m_kinds.ResetContent();
    for (int index = 0; index < m_settings.Count(); ++index) m_kinds.AddString(m_settings.Product(index)->name);
}

void CDlgFuturesSetting::ShowCurrent() {
    const FuturesProduct* product = m_settings.Product(m_current);
    // Without a kind at m_current the fields keep what they show.
    if (product == nullptr) return;
    m_kinds.SetCurSel(m_current);
    SetDlgItemText(kMarginEdit, Shown(product->margin));
    SetDlgItemText(kFeeEdit, Shown(product->fee));
    SetDlgItemText(kUnitsEdit, Shown(product->unitsPerLot, "%.2f"));
    SetDlgItemText(kT0FeeEdit, Shown(product->t0Fee));
    // The two pairs' ids interleave, so each button is set on its own.
    CheckDlgButton(kFeePerLotRadio, product->feeKind == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Kind 1 is the fee per lot; other values show as per mille, and Apply stores them as 0.
    CheckDlgButton(kFeePerMilleRadio, product->feeKind == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kT0FeePerLot, product->t0FeeKind == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kT0FeePerMille, product->t0FeeKind == 1 ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgFuturesSetting::OnKindChange() {
    m_current = m_kinds.GetCurSel();
    ShowCurrent();
}

void CDlgFuturesSetting::OnAdd() {
    CString name;
    m_kinds.GetWindowText(name);
    // Names must be unique, because Find identifies a kind by its name alone.
    if (m_settings.Find(name) >= 0) {
        MessageBox(m_hWnd, kNameUsedText, kSettingCaption, MB_OK);
        return;
    }
    // The new kind becomes the current one, and the refilled box then selects it by this index.
    m_current = m_settings.Add(name);
    FillKinds();
    ShowCurrent();
}

void CDlgFuturesSetting::OnDelete() {
    m_settings.Remove(m_current);
    // Keeps the index inside the list. Deleting the last of three kinds (index 2) leaves two and
    // moves to index 1; deleting the first stays at 0. When the only kind goes, the index becomes
    // -1, and Apply can then create one from a typed name.
    if (m_current >= m_settings.Count()) m_current = m_settings.Count() - 1;
    FillKinds();
    ShowCurrent();
}

void CDlgFuturesSetting::OnOK() {
    Apply();
    CZelBaseDialog::OnOK();
}

// Reads and checks all the numbers before storing one, so a refused field leaves the earlier
// margins, fees and limits untouched. The first bad field in table order gives the message, and
// the result is false.
bool CDlgFuturesSetting::Apply() {
    FuturesProduct* product = m_settings.Product(m_current);
    if (product == nullptr) {
        CString name;
        m_kinds.GetWindowText(name);
        name.Trim();
        if (name.IsEmpty()) {
            MessageBox(m_hWnd, kAddFailedText, kSettingCaption, MB_OK);
            return false;
        }
        const int found = m_settings.Find(name);
        // A name that already exists selects that kind instead of adding a second one with the
        // same name.
        m_current = found >= 0 ? found : m_settings.Add(name);
        // Looked up after the add, since the earlier lookup gave null and m_current has changed.
        product = m_settings.Product(m_current);
    }
    float values[std::size(kNumberFields)] = {};
    for (std::size_t i = 0; i < std::size(kNumberFields); ++i) {
        CString text;
        GetDlgItemText(kNumberFields[i].id, text);
        text.Trim();
        if (!IsNumberText(text)) {
            MessageBox(m_hWnd, kNumberFields[i].refusal, kSettingCaption, MB_OK);
            return false;
        }
        values[i] = static_cast<float>(std::atof(text.GetString()));
    }
    // The indexes follow kNumberFields: the T+0 fee is fourth, ahead of the two limits, which go
    // to the settings and not to the product.
    product->margin = values[0];
    product->fee = values[1];
    product->unitsPerLot = values[2];
    product->t0Fee = values[3];
    m_settings.minProfit = values[4];
    m_settings.maxLoss = values[5];
    // One button of each pair is enough to decide: per lot gives 1, anything else gives 0,
    // matching what ShowCurrent displays.
    product->feeKind = IsDlgButtonChecked(kFeePerLotRadio) ? 1 : 0;
    product->t0FeeKind = IsDlgButtonChecked(kT0FeePerLot) ? 1 : 0;
    return true;
}
