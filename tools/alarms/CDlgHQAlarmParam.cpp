/*
 * Shows one alarm stock's break prices with the decimals of its market and, on OK, reads both
 * edits back through ReadPrice before it changes the caller's item. The item is edited in place,
 * so it must outlive the dialog.
 */
#include "tools/alarms/CDlgHQAlarmParam.h"

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "platform/afx/MessageBoxApi.h"
#include "tools/alarms/AlarmNumberText.h"
#include "tools/alarms/AlarmRecords.h"

namespace {

constexpr int kStockText = 10168;
constexpr int kUpperEdit = 10169;
constexpr int kLowerEdit = 10170;
constexpr char kParamCaption[] = "提示";

}  // namespace

CDlgHQAlarmParam::CDlgHQAlarmParam(CWnd* pParent, AlarmStockItem* item) : CZelBaseDialog(IDD, pParent), m_item(item) {}

BOOL CDlgHQAlarmParam::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_item != nullptr) {
        const CStockInfo* stock = FindStockByCode(&m_item->code, TRUE);
        CString name;
        name.Format("%s %s", stock != nullptr ? CString(stock->NameView()).GetString() : "",
                    m_item->code.GetCode().GetString());
        SetDlgItemText(kStockText, name);
    }
    // A default item replaces a null one, so both edits still get a price text, that of zero.
    const AlarmStockItem shown = m_item != nullptr ? *m_item : AlarmStockItem{};
    SetDlgItemText(kUpperEdit, AlarmPriceText(shown.upperBreak, shown.code));
    SetDlgItemText(kLowerEdit, AlarmPriceText(shown.lowerBreak, shown.code));
    return TRUE;
}

bool CDlgHQAlarmParam::ReadPrice(int id, const char* invalid, const char* negative, double& price) {
    CString text;
    GetDlgItemText(id, text);
    const std::optional<double> value = ParseAlarmNumber(text, false);
    // Trimmed only after parsing, so that leading blanks do not hide a minus sign. Text that does
    // not parse gets the invalid message first; the sign matters only for a number, and even -0 is
    // refused.
    text.TrimLeft();
    const char* refusal = !value ? invalid : (!text.IsEmpty() && text[0] == '-') ? negative : nullptr;
    if (refusal != nullptr) {
        ::MessageBox(m_hWnd, refusal, kParamCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    price = *value;
    return true;
}

void CDlgHQAlarmParam::OnOK() {
    double upper = 0;
    double lower = 0;
    // The first refusal ends the check, so one message appears at a time, and nothing is stored
    // until both prices are good.
    if (!ReadPrice(kUpperEdit, "上破价输入不合法!", "上破价不能小于0,请重新输入!", upper) ||
        !ReadPrice(kLowerEdit, "下破价输入不合法!", "下破价不能小于0,请重新输入!", lower))
        return;
    if (m_item != nullptr) {
        m_item->upperBreak = upper;
        m_item->lowerBreak = lower;
    }
    CZelBaseDialog::OnOK();
}
