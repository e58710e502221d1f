/*
 * Lets the user type one price bar for a stock and has the owning download dialog send it as a
 * modify request. The stock comes from a drag record, which OnStockHandOver looks up and copies
 * into m_stock; until then OnSend sends nothing. BuildBar turns the edit fields into the integers
 * of a KLineRecord and rejects the whole bar if one value does not fit. The window is modeless and
 * the object deletes itself with it, so a pointer returned by Open must not be used after that.
 */
#include "data/download/CUpdatePanHouData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "data/common/TypedBar.h"
#include "data/download/CDataDownload.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"

IMPLEMENT_DYNAMIC(CUpdatePanHouData, CZelBaseDialog)

namespace {

constexpr UINT kBarValueEdits[] = {CUpdatePanHouData::kDateEdit,   CUpdatePanHouData::kOpenEdit,
                                   CUpdatePanHouData::kHighEdit,   CUpdatePanHouData::kLowEdit,
                                   CUpdatePanHouData::kCloseEdit,  CUpdatePanHouData::kVolumeEdit,
                                   CUpdatePanHouData::kAmountEdit};

// The value cut to an integer of the bar field's type, none when it is
// negative or does not fit. A value that lies within rounding noise of a
// whole number is that number, so 10.23 at a unit of 1000 is 10230 and
// not 10229.
template <class Field>
std::optional<Field> TruncatedField(double value) {
    const double nearest = std::round(value);
    // The tolerance grows with the value: at 10230 it is 0.01023, so 10229.9999 becomes 10230,
    // while 10229.7 is 0.3 away and is cut to 10229.
    const double whole = std::fabs(value - nearest) < 1e-6 * std::max(1.0, std::fabs(value)) ? nearest : std::trunc(value);
    if (!FitsBarField(whole, static_cast<double>(std::numeric_limits<Field>::max()))) return std::nullopt;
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

std::optional<KLineRecord> CUpdatePanHouData::BuildBar(int priceUnit) const {
    const auto number = [this](UINT id) {
        CString text;
        GetDlgItemText(id, text);
        // An empty field, or one that does not start with a number, reads as 0 and not as an
        // error.
        return std::strtod(text.GetString(), nullptr);
    };
    CString date;
    GetDlgItemText(kDateEdit, date);
    const std::optional<std::int32_t> time = TruncatedField<std::int32_t>(std::strtod(date.GetString(), nullptr));
    const std::optional<std::int32_t> prices[] = {
        TruncatedField<std::int32_t>(number(kOpenEdit) * priceUnit),
        TruncatedField<std::int32_t>(number(kHighEdit) * priceUnit),
        TruncatedField<std::int32_t>(number(kLowEdit) * priceUnit),
        TruncatedField<std::int32_t>(number(kCloseEdit) * priceUnit)};
    // The bar holds the amount in thousands: 1234567 typed becomes 1234.567 and is stored as 1234.
    const std::optional<std::int32_t> amount = TruncatedField<std::int32_t>(number(kAmountEdit) / 1000.0);
    const std::optional<std::uint32_t> volume = TruncatedField<std::uint32_t>(number(kVolumeEdit));
    // An empty date reads as 0 and is refused here. The optionals are tested before the
    // assignments below, which dereference them unchecked.
    if (!time || *time == 0 || !amount || !volume ||
        std::any_of(std::begin(prices), std::end(prices), [](const auto& price) { return !price; })) {
        return std::nullopt;
    }
    KLineRecord bar{};
    bar.time = *time;
    bar.open = *prices[0];
    bar.high = *prices[1];
    bar.low = *prices[2];
    bar.close = *prices[3];
    bar.amount = *amount;
    bar.volume = *volume;
    if (!IsOrderedBar(bar)) return std::nullopt;
    return bar;
}

void CUpdatePanHouData::OnSend() {
    if (!m_bHasStock) {
        GetDlgItem(kStockEdit)->SetFocus();
        return;
    }
    // The same typed price gives different integers for different stocks, so the unit is taken
    // from the stock held now.
    const std::optional<KLineRecord> bar = BuildBar(GetPriceUnit(&m_stock.code));
    if (!bar) {
        ::MessageBox(m_hWnd, kBadBarText, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    m_owner.SendModifyRequest(m_nOperation, m_stock.code, &*bar, 1);
}

void CUpdatePanHouData::OnClear() {
    for (const UINT id : kBarValueEdits) SetDlgItemText(id, "");
}

LRESULT CUpdatePanHouData::OnStockHandOver(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0 || !CarriesDragRecord(wParam)) return 0;
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    {
        // The pointer found leads into the shared market tables, so the stock is copied while the
        // lock is held. The lock is released before the window calls below.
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

// Empty, so that Enter does not close the editor through the base OnOK.
void CUpdatePanHouData::OnOK() {}

// A modeless dialog has to be closed with DestroyWindow; the base OnCancel calls EndDialog, which
// would not destroy it.
void CUpdatePanHouData::OnCancel() { DestroyWindow(); }

void CUpdatePanHouData::PostNcDestroy() {
    CZelBaseDialog::PostNcDestroy();
    // Matches the new in Open and must stay last, since no member may be touched afterwards.
    delete this;
}
