#include "data/download/CUpdatePanHouData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "data/download/CDataDownload.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"

IMPLEMENT_DYNAMIC(CUpdatePanHouData, CZelBaseDialog)

namespace {

constexpr UINT kBarValueEdits[] = {CUpdatePanHouData::kDateEdit,   CUpdatePanHouData::kOpenEdit,
                                   CUpdatePanHouData::kHighEdit,   CUpdatePanHouData::kLowEdit,
                                   CUpdatePanHouData::kCloseEdit,  CUpdatePanHouData::kVolumeEdit,
                                   CUpdatePanHouData::kAmountEdit};

// The value cut to an integer of the bar field's type. A value that lies
// within rounding noise of a whole number is that number, so 10.23 at a
// unit of 1000 is 10230 and not 10229.
template <class Field>
Field TruncatedField(double value) {
    const double nearest = std::round(value);
    const double whole = std::fabs(value - nearest) < 1e-6 * std::max(1.0, std::fabs(value)) ? nearest : std::trunc(value);
    if (!(whole >= static_cast<double>(std::numeric_limits<Field>::min()))) return std::numeric_limits<Field>::min();
    if (whole >= static_cast<double>(std::numeric_limits<Field>::max())) return std::numeric_limits<Field>::max();
    return static_cast<Field>(whole);
}

}  // namespace

BEGIN_MESSAGE_MAP(CUpdatePanHouData, CZelBaseDialog)
    ON_COMMAND(CUpdatePanHouData::kSendButton, &CUpdatePanHouData::OnSend)
    ON_COMMAND(CUpdatePanHouData::kClearButton, &CUpdatePanHouData::OnClear)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CUpdatePanHouData::OnStockHandOver)
END_MESSAGE_MAP()

CUpdatePanHouData::CUpdatePanHouData(CDataDownload& owner, int operation)
    : CZelBaseDialog(IDD, &owner), m_owner(owner), m_nOperation(operation) {}

CUpdatePanHouData* CUpdatePanHouData::Open(CDataDownload& owner, int operation) {
    auto* editor = new CUpdatePanHouData(owner, operation);
    if (!editor->Create(IDD, &owner)) {
        delete editor;
        return nullptr;
    }
    editor->ShowWindow(SW_SHOW);
    return editor;
}

KLineRecord CUpdatePanHouData::BuildBar(int priceUnit) const {
    const auto number = [this](UINT id) {
        CString text;
        GetDlgItemText(id, text);
        return std::strtod(text.GetString(), nullptr);
    };
    KLineRecord bar{};
    CString date;
    GetDlgItemText(kDateEdit, date);
    bar.time = std::atoi(date.GetString());
    bar.open = TruncatedField<std::int32_t>(number(kOpenEdit) * priceUnit);
    bar.high = TruncatedField<std::int32_t>(number(kHighEdit) * priceUnit);
    bar.low = TruncatedField<std::int32_t>(number(kLowEdit) * priceUnit);
    bar.close = TruncatedField<std::int32_t>(number(kCloseEdit) * priceUnit);
    bar.amount = TruncatedField<std::int32_t>(number(kAmountEdit) / 1000.0);
    bar.volume = TruncatedField<std::uint32_t>(number(kVolumeEdit));
    return bar;
}

void CUpdatePanHouData::OnSend() {
    if (!m_bHasStock) {
        GetDlgItem(kStockEdit)->SetFocus();
        return;
    }
    const KLineRecord bar = BuildBar(GetPriceUnit(&m_stock.code));
    m_owner.SendModifyRequest(m_nOperation, m_stock.code, &bar, 1);
}

void CUpdatePanHouData::OnClear() {
    for (const UINT id : kBarValueEdits) SetDlgItemText(id, "");
}

LRESULT CUpdatePanHouData::OnStockHandOver(WPARAM, LPARAM lParam) {
    if (lParam == 0) return 0;
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    {
        const MarketTableLock lock = LockMarketTables();
        const CStockInfo* stock = FindStockByCode(&record->stockCode, FALSE);
        if (stock == nullptr) return 0;
        m_stock.Copy(stock);
    }
    m_bHasStock = true;
    SetDlgItemText(kStockEdit, m_stock.code.GetCode() + "-" + m_stock.GetName());
    GetDlgItem(kStockEdit)->SetFocus();
    return 0;
}

void CUpdatePanHouData::OnOK() {}

void CUpdatePanHouData::OnCancel() { DestroyWindow(); }

void CUpdatePanHouData::PostNcDestroy() {
    CZelBaseDialog::PostNcDestroy();
    delete this;
}
