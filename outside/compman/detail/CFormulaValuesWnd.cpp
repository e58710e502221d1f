/*
 * Asks a page frame to compute a formula's lines for one stock and lists the results bar by bar.
 * Open sets the formula and the owner; OnCalculate turns the input fields into a request, sends it
 * to the owner and waits for the reply. The owner writes into the buffers in slots_, which
 * ShowValues then copies into the list. Line names, buffers and slotColumns_ share one index from
 * 0 to 2, so their order must agree.
 */
#include "outside/compman/detail/CFormulaValuesWnd.h"

#include <cstdint>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "disk/files/KLineRecord.h"
#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "formula/ExchangeCalculation.h"
#include "formula/FormulaMarkers.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// The program's "Compile Data" codes this window sends.
constexpr WPARAM kExchangeCalculation = 66;
constexpr WPARAM kCurrentStock = 71;
// The periods offered, by their condition period types (1 minute to month).
constexpr int kFirstPeriod = 1;
constexpr int kLastPeriod = 8;
constexpr int kDayPeriod = 6;
// Every bar up to today when no end date is given.
constexpr std::int32_t kValuesOpenEnd = 99991231;
// As many values as a slot can be told it holds.
constexpr std::uint16_t kSlotCapacity = 0xFFFF;
constexpr int kTimeWidth = 90;
constexpr int kLineValueWidth = 80;
constexpr int kLineIds[] = {CFormulaValuesWnd::kMainLineId, CFormulaValuesWnd::kSecondLineId,
                            CFormulaValuesWnd::kThirdLineId};

// A bar's time: the date of day-based bars, month, day and clock of
// minute bars.
CString BarTimeText(const KLineRecord& bar, int period) {
    CString text;
    // Day-based times are read as year, month, day in decimal digits: 20240315 gives 2024-03-15.
    if (period >= kDayPeriod) {
        text.Format("%04d-%02d-%02d", bar.time / 10000, bar.time / 100 % 100, bar.time % 100);
    } else {
        // Unsigned, because a minute time such as 2403150935 exceeds the signed 32-bit range. Its
        // digit pairs give 03-15 09:35, and the leading 24 is not shown.
        const auto time = static_cast<std::uint32_t>(bar.time);
        text.Format("%02u-%02u %02u:%02u", time / 1000000 % 100, time / 10000 % 100, time / 100 % 100, time % 100);
    }
    return text;
}

CString ValueText(double value) {
    // The marker for an invalid value is shown as a dash instead of as a number.
    if (value == kFormulaInvalid) return "-";
    CString text;
    text.Format("%.3f", value);
    return text;
}

// Why the program computed nothing, by its result code.
const char* FailureText(LRESULT code) {
    switch (code) {
        case kExchangeNoBars: return "该周期在此区间没有数据";
        case kExchangeBadRequest: return "周期或股票不正确";
        case kExchangeNotComputed: return "公式或输出线不存在";
        default: return "数值未能取出";
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaValuesWnd, CCompManDialog)
    ON_COMMAND(kCalculateId, &CFormulaValuesWnd::OnCalculate)
END_MESSAGE_MAP()

BOOL CFormulaValuesWnd::OnInitDialog() {
    periods_.SubclassDlgItem(kPeriodId, this);
    values_.SubclassDlgItem(kValuesId, this);
    CCompManDialog::OnInitDialog();
    values_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int period = kFirstPeriod; period <= kLastPeriod; ++period) {
        const int item = periods_.AddString(CSelectCondition::PeriodName(period));
        // The period type travels with the item, so OnCalculate does not have to derive it from
        // the list position.
        periods_.SetItemData(item, static_cast<DWORD_PTR>(period));
        if (period == kDayPeriod) periods_.SetCurSel(item);
    }
    ShowColumns();
    return TRUE;
}

void CFormulaValuesWnd::Open(const CExpression& formula, HWND owner) {
    // The name and kind are copied, so the window keeps no pointer to a formula that may be
    // deleted while it is open.
    formulaName_ = formula.GetName();
    formulaKind_ = formula.GetKind();
    SetDlgItemText(kFormulaId, "公式: " + formulaName_ + " " + formula.GetDescription());
    // The stock is taken from the owner only when the owner changes. Opening another formula from
    // the same frame keeps the code the user typed.
    if (::IsWindow(owner) && owner != owner_) {
        owner_ = owner;
        const auto* stock = reinterpret_cast<const CStockInfo*>(::SendMessage(owner, g_msgCompileData, kCurrentStock, 0));
        if (stock != nullptr) SetDlgItemText(kStockId, stock->code.GetCode());
    }
    // The listed values belong to the formula shown before.
    values_.DeleteAllItems();
    SetDlgItemText(kStateId, "");
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CFormulaValuesWnd::ShowColumns() {
    // Deleting column 0 moves the others down, so the loop runs until none is left.
    while (values_.DeleteColumn(0)) {
    }
    values_.InsertColumn(0, "时间", LVCFMT_LEFT, kTimeWidth);
    int column = 1;
    for (int i = 0; i < 3; ++i) {
        CString line;
        GetDlgItemText(kLineIds[i], line);
        // An empty first name still gets a column, headed with the formula's name. An empty second
        // or third name gets none.
        if (i == 0 && line.IsEmpty()) line = formulaName_;
        // Columns are numbered without gaps: with just the third line named, slotColumns_ becomes
        // 1, -1, 2.
        slotColumns_[i] = line.IsEmpty() ? -1 : column;
        if (!line.IsEmpty()) values_.InsertColumn(column++, line, LVCFMT_RIGHT, kLineValueWidth);
    }
}

void CFormulaValuesWnd::OnCalculate() {
    CString code;
    GetDlgItemText(kStockId, code);
    code.Trim();
    const CStockInfo* stock = code.IsEmpty() ? nullptr : FindStock(code, 0, 1, FALSE);
    if (stock == nullptr) {
        SetDlgItemText(kStateId, "找不到股票 " + code);
        return;
    }
    CExpression formula;
    formula.SetName(formulaName_);
    formula.SetKind(formulaKind_);
    ExchangeOutput output;
    for (int slot = 0; slot < 3; ++slot) {
        // Each run resets the whole buffer, so no value of an earlier calculation remains. The
        // pointer is taken after assign, which may move the storage.
        slots_[slot].assign(kSlotCapacity, FormulaValue());
        output.capacity[slot] = kSlotCapacity;
        output.slots[slot].values = slots_[slot].data();
    }
    ExchangeRequest request;
    // The request points to objects local to this method. That holds because SendMessage returns
    // only after the owner has handled the message.
    request.stock = &stock->code;
    request.formula = &formula;
    GetDlgItemText(kMainLineId, request.mainLine);
    GetDlgItemText(kSecondLineId, request.secondLine);
    GetDlgItemText(kThirdLineId, request.thirdLine);
    // An empty field reads as 0. A start date of 0 is passed on as it is, while an end date of 0
    // is replaced by the open end.
    request.startDate = static_cast<std::int32_t>(GetDlgItemInt(kFromDateId, nullptr, FALSE));
    request.endDate = static_cast<std::int32_t>(GetDlgItemInt(kToDateId, nullptr, FALSE));
    if (request.endDate == 0) request.endDate = kValuesOpenEnd;
    const int picked = periods_.GetCurSel();
    // Without a picked period the day period is used.
    request.period = picked >= 0 ? static_cast<std::int32_t>(periods_.GetItemData(picked)) : kDayPeriod;
    request.output = &output;
    // If the owner is gone, nothing is sent and the result is treated as a bad request.
    const LRESULT result =
        ::IsWindow(owner_) ? ::SendMessage(owner_, g_msgCompileData, kExchangeCalculation, reinterpret_cast<LPARAM>(&request))
                           : kExchangeBadRequest;
    // The line names may have been edited since the headings were built, and ShowValues relies on
    // slotColumns_ matching them.
    ShowColumns();
    values_.DeleteAllItems();
    if (result != kExchangeCopied || request.firstBar == nullptr) {
        SetDlgItemText(kStateId, FailureText(result));
        return;
    }
    ShowValues(output, request.firstBar, request.period);
}

// The first bar is the program's, valid until its next calculation.
void CFormulaValuesWnd::ShowValues(const ExchangeOutput& output, const KLineRecord* firstBar, int period) {
    // The first slot's count decides the number of rows.
    const int count = output.slots[0].count;
    for (int i = 0; i < count; ++i) {
        const int row = values_.InsertItem(i, BarTimeText(firstBar[i], period));
        for (int k = 0; k < 3; ++k) {
            const ExchangeOutput::Slot& slot = output.slots[k];
            // A line that was not named has no column, and a slot with fewer values leaves its
            // later cells empty.
            if (slotColumns_[k] > 0 && slot.count > i) values_.SetItemText(row, slotColumns_[k], ValueText(slot.values[i].value));
        }
    }
    // Scrolls to the last bar listed.
    if (count > 0) values_.EnsureVisible(count - 1, FALSE);
    CString state;
    state.Format("共 %d 个数值", count);
    SetDlgItemText(kStateId, state);
}
