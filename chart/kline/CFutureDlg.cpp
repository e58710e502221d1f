/*
 * Lets a user change the bars of a charted stock by hand and append flat future bars after the
 * last one. Choosing a stock loads its last bar into m_editedBar and the bar before it into
 * m_baseBar, against which the percent edits are computed. WriteControls puts the pair on screen,
 * typed text comes back through ExchangeBar with a nonzero direction, and ApplyBar stores the bar
 * in the block, has the region recalculate and repaints the chart. A value edit and its percent
 * edit update each other through change notifications, held in check by m_bWriting and
 * m_nChainControl.
 */
#include "chart/kline/CFutureDlg.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/KLineDataBlock.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/ValueText.h"
#include "frame/DialogKindApi.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/core/CTime.h"
#include "platform/win/WindowApi.h"

namespace {

// Each edit with the edit it is linked to: a value and its percent change.
struct LinkedPair {
    UINT value;
    UINT percent;
};
// The row order matters: OnSpin indexes this table by the spin control's offset from kFirstSpin,
// so moving a row would make a spin step the wrong percent edit.
constexpr std::array<LinkedPair, 6> kLinkedPairs = {{
    {CFutureDlg::kOpen, CFutureDlg::kOpenPercent},
    {CFutureDlg::kClose, CFutureDlg::kClosePercent},
    {CFutureDlg::kHigh, CFutureDlg::kHighPercent},
    {CFutureDlg::kLow, CFutureDlg::kLowPercent},
    {CFutureDlg::kVolume, CFutureDlg::kVolumePercent},
    {CFutureDlg::kAmount, CFutureDlg::kAmountPercent},
}};

constexpr char kZeroPercent[] = "0.00";
// ReadNumber parses no more than this many characters of an edit.
constexpr int kTextLimit = 100;
// Futures and options show their amount unscaled.
constexpr WORD kFuturesClass = 0x4000;
constexpr WORD kOptionsClass = 0x5000;
// The minutes of the minute periods 1 to 5.
constexpr std::array<int, 5> kPeriodMinutes = {1, 5, 15, 30, 60};

// Also guards the kPeriodMinutes lookup in NextBarKey, whose index is period - 1.
bool IsIntradayPeriod(int period) { return period >= 1 && period <= 5; }

// The percent text of (value - base) against base, "0.00" when equal.
CString PercentText(double difference, double base, short decimals) {
    // A zero base, as in a new empty bar, would divide by zero, so it shows as no change.
    // Otherwise a difference of 50 on a base of 1000 gives 5 percent.
    if (difference == 0.0 || base == 0.0) return kZeroPercent;
    return FormatDoubleText(difference * 100.0 / base, 0, 1, decimals, 0);
}

// The value the percent change x gives from base, rounded.
double FromPercent(double x, double base) { return (x * 0.01 + 1.0) * base + 0.5; }

}  // namespace

// Returns -1 for a null or empty block, and the step handlers rely on that to avoid indexing into
// it.
int FindNearestBar(const KLineDataBlock* block, int period, std::uint32_t key) {
    if (block == nullptr || block->working.empty()) return -1;
    return CCutTechAnalysis::NearestBar(period, block->working.data(), block->GetBarCount(), key);
}

// Works on the decoded date and time, because adding to the packed key would not carry over days
// or months. A period outside 1 to 9 is decoded and encoded again without a step.
std::uint32_t NextBarKey(int period, std::uint32_t key) {
    BarDateTime time;
    DecodeBarTime(period, key, &time);
    if (IsIntradayPeriod(period)) {
        CCutTechAnalysis::StepSessionTime(time, kPeriodMinutes[static_cast<std::size_t>(period - 1)]);
    } else if (period == 6 || period == 9) {
        CCutTechAnalysis::AddDays(time, 1);
    } else if (period == 7) {
        CCutTechAnalysis::AddDays(time, 7);
    } else if (period == 8) {
        // The month has to move first, since the day is then limited by the length of the month
        // and year arrived at: a day of 31 carried into a 30-day month becomes 30.
        CCutTechAnalysis::AddMonths(time, 1);
        // The 31st of a month goes to the last day of a shorter one.
        time.day = static_cast<WORD>(std::min<int>(time.day, CCutTechAnalysis::DaysInMonth(time.year, time.month)));
    }
    return EncodeBarTime(period, time);
}

void FormatBarDateLabel(int period, std::uint32_t key, CString& text) {
    // Cleared up front so that a period outside 1 to 9 yields an empty label instead of the
    // caller's old text.
    text.Empty();
    BarDateTime time;
    DecodeBarTime(period, key, &time);
    if (IsIntradayPeriod(period)) {
        // The fields are not padded, so five past nine reads 9:5.
        text.Format("%u/%u/%u %u:%u", time.year, time.month, time.day, time.hour, time.minute);
    } else if (period >= 6 && period <= 9) {
        text.Format("%d年%d月%d日", time.year, time.month, time.day);
    }
}

IMPLEMENT_DYNCREATE(CFutureDlg, CZelBaseDialog)
REGISTER_DIALOG_KIND(CFutureDlg, {.id = 30071, .parent = DialogParent::PageView});

BEGIN_MESSAGE_MAP(CFutureDlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CFutureDlg::kPreviousDay, &CFutureDlg::OnPreviousDay)
    ON_CONTROL(BN_CLICKED, CFutureDlg::kNextDay, &CFutureDlg::OnNextDay)
    ON_CONTROL(BN_CLICKED, CFutureDlg::kApply, &CFutureDlg::OnApplyClicked)
    ON_CONTROL(CBN_SELCHANGE, CFutureDlg::kStockBox, &CFutureDlg::OnStockSelected)
    ON_CONTROL_RANGE(EN_CHANGE, CFutureDlg::kOpen, CFutureDlg::kVolumePercent, &CFutureDlg::OnValueChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CFutureDlg::kOpenPercent, CFutureDlg::kOpenPercent, &CFutureDlg::OnValueChanged)
    ON_CONTROL_RANGE(EN_CHANGE, CFutureDlg::kAmountPercent, CFutureDlg::kAmountPercent, &CFutureDlg::OnValueChanged)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, CFutureDlg::kFirstSpin, CFutureDlg::kLastSpin, &CFutureDlg::OnSpin)
END_MESSAGE_MAP()

CFutureDlg::CFutureDlg() : CZelBaseDialog(IDD, nullptr) {}

CFutureDlg::CFutureDlg(CKxView* pageView, CWnd* parent) : CZelBaseDialog(IDD, parent), m_pPageView(pageView) {}

void CFutureDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kStockBox, m_stockBox);
}

// Fills the stock box with the page view's K-line figures that have a data block, a region that
// knows that block, and a stock that can be looked up. Objects failing one of these tests are
// skipped.
BOOL CFutureDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // Made by class name, the dialog edits the page view it opens on.
    if (m_pPageView == nullptr) m_pPageView = dynamic_cast<CKxView*>(m_pParentWnd);
    if (m_pPageView != nullptr) {
        for (CKxBase* object : *m_pPageView->GetObjectList()) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(object);
            KLineDataBlock* block = figure != nullptr ? figure->GetDataBlock() : nullptr;
            const CCutTechAnalysis* region = block != nullptr ? figure->GetTechRegion() : nullptr;
            if (region == nullptr || region->FigureOfBlock(*block) == nullptr) continue;
            const CStockInfo* stock = FindStockByCode(&block->stock, TRUE);
            if (stock == nullptr) continue;
            CString text(stock->NameView());
            text += "/";
            text += CString(stock->InitialsView());
            text += " : ";
            text += StockInfo::GetCodeText(*stock).Left(6);
            // The label is the duplicate test: when several figures show the same stock, the first
            // one in the object list is kept.
            if (m_stockBox.FindStringExact(-1, text) >= 0) continue;
            // Uses the index AddString returns, since a sorted box need not append at the end. The
            // item holds a bare pointer to the figure, which must stay alive as long as the dialog
            // uses it.
            m_stockBox.SetItemDataPtr(m_stockBox.AddString(text), figure);
        }
    }
    for (UINT id = kFirstSpin; id <= kLastSpin; ++id) {
        // Up steps by +1 as the handler reads the delta.
        if (CWnd* spin = GetDlgItem(static_cast<int>(id))) spin->SendMessage(UDM_SETRANGE32, 0, 100);
    }
    if (m_stockBox.GetCount() > 0) {
        m_stockBox.SetCurSel(0);
        // SetCurSel sends no CBN_SELCHANGE, so the first stock has to be loaded by a direct call.
        OnStockSelected();
    }
    return TRUE;
}

void CFutureDlg::OnStockSelected() {
    m_bModified = FALSE;
    const int selected = m_stockBox.GetCurSel();
    m_pFigure = selected >= 0 ? static_cast<CDrawTechKLine*>(m_stockBox.GetItemDataPtr(selected)) : nullptr;
    m_pDataBlock = m_pFigure != nullptr ? m_pFigure->GetDataBlock() : nullptr;
    if (m_pDataBlock == nullptr) return;
    const KLineArray& bars = m_pDataBlock->working;
    if (!bars.empty()) {
        m_editedBar = bars.back();
        m_nCurrentKey = m_editedBar.time;
        // A block with a single bar is its own base, so its percents start at 0.00.
        m_baseBar = bars.size() > 1 ? bars[bars.size() - 2] : bars.back();
    } else {
        std::tm utc{};
        CTime::GetCurrentTime().GetGmtTm(&utc);
        BarDateTime now;
        now.year = static_cast<WORD>(utc.tm_year + 1900);
        now.month = static_cast<WORD>(utc.tm_mon + 1);
        now.day = static_cast<WORD>(utc.tm_mday);
        now.hour = static_cast<WORD>(utc.tm_hour);
        now.minute = static_cast<WORD>(utc.tm_min);
        // Encoded with the region's period so that the key is comparable with those ApplyBar
        // searches. The clock fields are in UTC.
        m_nCurrentKey = static_cast<std::int32_t>(EncodeBarTime(Period(), now));
        m_baseBar = KLineRecord{};
        m_editedBar = KLineRecord{};
        m_editedBar.time = m_nCurrentKey;
        // The zero bar goes into the empty block at once, so that the step handlers find a bar at
        // m_nCurrentKey.
        ApplyBar(m_pDataBlock, m_editedBar);
    }
    ExchangeBar(m_pDataBlock, 0);
    // Filling the edits raises change notifications that set the flag, so it is cleared again
    // here; otherwise merely choosing a stock would count as an edit.
    m_bModified = FALSE;
}

// The period of the block's region; days without one.
int CFutureDlg::Period() const {
    const CCutTechAnalysis* region = m_pFigure != nullptr ? m_pFigure->GetTechRegion() : nullptr;
    return region != nullptr ? region->GetPeriod() : CCutTechAnalysis::kPeriodDay;
}

int CFutureDlg::PriceUnit() const {
    // Kept at 1 or more because prices are divided by the unit for display and multiplied by it
    // when read.
    return m_pDataBlock != nullptr ? std::max(GetPriceUnit(&m_pDataBlock->stock), 1) : 1;
}

short CFutureDlg::PriceDecimals() const {
    return static_cast<short>(m_pDataBlock != nullptr ? GetPriceDecimals(&m_pDataBlock->stock) : 2);
}

BOOL CFutureDlg::IsUnscaledAmountMarket() const {
    const WORD type = m_pDataBlock != nullptr ? m_pDataBlock->stock.marketType : 0;
    return IsSameMarketClass(type, kFuturesClass) || IsSameMarketClass(type, kOptionsClass);
}

// Picks divisor, decimals and label by size. An amount of 250000 falls in the second band and
// shows as 2.5 with the label 亿; 5000 shows as 500 with 万.
CFutureDlg::AmountScale CFutureDlg::ScaleOfAmount(std::int32_t amount) const {
    if (amount >= 100000000) return {100000000, PriceDecimals(), "千亿"};
    if (amount >= 100000) return {100000, PriceDecimals(), "亿"};
    if (amount >= 10) return {10, 0, "万"};
    return {1, 0, "千"};
}

// Recovers the divisor from the unit label on screen, so typed text is read in the unit the user
// sees. With the label 亿, 2.5 becomes 250000 again.
double CFutureDlg::AmountMultiplier() const {
    if (IsUnscaledAmountMarket()) return 1.0;
    CString label;
    GetDlgItemText(kAmountUnit, label);
    // Each size is the lower bound of its band, so ScaleOfAmount returns that band's label and the
    // labels stay defined in one place. The smallest unit matches none of them and falls through
    // to 1.
    for (const std::int32_t size : {100000000, 100000, 10}) {
        const AmountScale scale = ScaleOfAmount(size);
        if (label.CompareNoCase(scale.label) == 0) return scale.divisor;
    }
    return 1.0;
}

double CFutureDlg::ReadNumber(UINT id) const {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    // atof yields 0 for empty or non-numeric text, so a cleared edit counts as zero.
    return std::atof(text.Left(kTextLimit).GetString());
}

// Direction 0 shows m_editedBar in the controls; another value reads the controls into it. Reading
// leaves the time untouched, so the bar keeps its key, and nothing reaches the block until
// ApplyBar runs.
void CFutureDlg::ExchangeBar(KLineDataBlock* block, int direction) {
    if (block == nullptr) return;
    if (direction != 0) {
        const int unit = PriceUnit();
        // Adding 0.5 before the truncating cast rounds a positive price to the nearest whole unit
        // and absorbs binary fractions: with a unit of 100, 12.34 becomes about 1234.5 and then
        // 1234.
        const auto price = [&](UINT id) { return static_cast<std::int32_t>(ReadNumber(id) * unit + 0.5); };
        m_editedBar.open = price(kOpen);
        m_editedBar.close = price(kClose);
        m_editedBar.high = price(kHigh);
        m_editedBar.low = price(kLow);
        m_editedBar.volume = static_cast<std::uint32_t>(ReadNumber(kVolume) + 0.5);
        m_editedBar.amount = static_cast<std::int32_t>(ReadNumber(kAmount) * AmountMultiplier() + 0.5);
        return;
    }
    WriteControls();
}

void CFutureDlg::WriteControls() {
    // Each SetDlgItemText on an edit raises EN_CHANGE at once. The flag stops OnValueChanged from
    // recomputing partners from a half-filled dialog and replacing stored values with ones rounded
    // through a percent.
    m_bWriting = true;
    const int unit = PriceUnit();
    const short decimals = PriceDecimals();
    CString date;
    FormatBarDateLabel(Period(), static_cast<std::uint32_t>(m_nCurrentKey), date);
    SetDlgItemText(kDateLabel, date);
    // All four prices are compared with the base bar's close, not with their own counterparts: an
    // open of 1020 after a close of 1000 shows 2 percent.
    const double baseClose = m_baseBar.close;
    for (const auto& [id, value] : {std::pair{kOpen, m_editedBar.open}, std::pair{kClose, m_editedBar.close},
                                    std::pair{kHigh, m_editedBar.high}, std::pair{kLow, m_editedBar.low}}) {
        SetDlgItemText(id, FormatIntText(value, value, unit, decimals, 0));
        // The result is used without an end check, so every price id in this loop must have a row
        // in kLinkedPairs.
        const UINT percent = std::find_if(kLinkedPairs.begin(), kLinkedPairs.end(),
                                          [id](const LinkedPair& pair) { return pair.value == id; })->percent;
        SetDlgItemText(percent, PercentText(value - baseClose, baseClose, decimals));
    }
    const std::uint32_t volume = m_editedBar.volume;
    SetDlgItemText(kVolume, FormatUIntText(volume, static_cast<int>(volume), 1, 0, 0));
    SetDlgItemText(kVolumePercent, PercentText(static_cast<double>(volume) - m_baseBar.volume, m_baseBar.volume,
                                               decimals));
    const std::int32_t amount = m_editedBar.amount;
    // The unit label is left alone here, which is harmless because AmountMultiplier returns 1 for
    // these markets before reading it.
    if (IsUnscaledAmountMarket()) {
        SetDlgItemText(kAmount, FormatIntText(amount, amount, 1, 0, 0));
    } else {
        const AmountScale scale = ScaleOfAmount(amount);
        SetDlgItemText(kAmount, FormatIntText(amount, amount, scale.divisor, scale.decimals, 0));
        SetDlgItemText(kAmountUnit, scale.label);
    }
    SetDlgItemText(kAmountPercent,
                   PercentText(static_cast<double>(amount) - m_baseBar.amount, m_baseBar.amount, decimals));
    m_bWriting = false;
}

// Computes the other half of a linked pair from the number x typed into edit id. With a unit of
// 100 and a base close of 1000, a price of 10.50 gives 50 over 1000, or 5 percent; 5 percent gives
// 1050 and so 10.50.
CString CFutureDlg::PartnerText(UINT id, double x) const {
    const int unit = PriceUnit();
    const short decimals = PriceDecimals();
    const double baseClose = m_baseBar.close;
    switch (id) {
    case kOpen:
    case kClose:
    case kHigh:
    case kLow:
        return PercentText(x * unit - baseClose, baseClose, decimals);
    case kOpenPercent:
    case kClosePercent:
    case kHighPercent:
    case kLowPercent: {
        const auto value = static_cast<std::int32_t>(FromPercent(x, baseClose));
        return FormatIntText(value, value, unit, decimals, 0);
    }
    // The volume and amount pairs in the units their edits show.
    case kVolume:
        return PercentText(x - m_baseBar.volume, m_baseBar.volume, decimals);
    case kVolumePercent: {
        // A percent below -100 would give a negative volume, and converting that to unsigned is
        // undefined, so it is held at 0.
        const auto volume = static_cast<std::uint32_t>(std::max(FromPercent(x, m_baseBar.volume), 0.0));
        return FormatUIntText(volume, static_cast<int>(volume), 1, 0, 0);
    }
    case kAmount:
        return PercentText(x * AmountMultiplier() - m_baseBar.amount, m_baseBar.amount, decimals);
    // Reached for kAmountPercent, the one linked id without a case. The result is shown in the
    // unit already on the label, which stays as it is even if the amount would fall in another
    // band.
    default: {
        const double multiplier = AmountMultiplier();
        const auto amount = static_cast<std::int32_t>(FromPercent(x, m_baseBar.amount));
        const short shown = multiplier >= 100000 && !IsUnscaledAmountMarket() ? decimals : 0;
        return FormatIntText(amount, amount, static_cast<int>(multiplier), shown, 0);
    }
    }
}

// Typing in kOpen records it as the chain's start and writes kOpenPercent. That write re-enters
// this handler, whose partner is now the start, so the chain ends and resets to -1. Without this
// the two edits would keep rewriting each other, and the user's text would change while being
// typed.
void CFutureDlg::OnValueChanged(UINT id) {
    // Set ahead of the m_bWriting test, so filling the edits from a bar raises the flag too.
    m_bModified = TRUE;
    if (m_bWriting) return;
    if (m_nChainControl == -1) m_nChainControl = static_cast<int>(id);
    const auto pair = std::find_if(kLinkedPairs.begin(), kLinkedPairs.end(),
                                   [id](const LinkedPair& entry) { return entry.value == id || entry.percent == id; });
    if (pair == kLinkedPairs.end()) return;
    const UINT partner = pair->value == id ? pair->percent : pair->value;
    if (static_cast<int>(partner) == m_nChainControl) {
        m_nChainControl = -1;
        return;
    }
    SetDlgItemText(static_cast<int>(partner), PartnerText(id, ReadNumber(id)));
}

void CFutureDlg::OnSpin(UINT id, NMHDR* header, LRESULT* result) {
    *result = 0;
    // The up-down controls 11441 to 11446 step the percent edits in the pairs' order.
    const UINT partner = kLinkedPairs[id - kFirstSpin].percent;
    CString text;
    GetDlgItemText(static_cast<int>(partner), text);
    const int point = text.Find('.');
    // Keeps the number of decimals already shown: 1.25 has two and steps to 1.35. Text without a
    // point uses its length instead, so 5 becomes 5.1.
    const int decimals = point >= 0 ? text.GetLength() - point - 1 : text.GetLength();
    // Only the sign of iDelta counts; the size of the step is fixed at a tenth of a percent.
    const double step = reinterpret_cast<NMUPDOWN*>(header)->iDelta >= 1 ? 0.1 : -0.1;
    CString stepped;
    stepped.Format("%.*f", decimals, std::atof(text.GetString()) + step);
    // The change notification from this write makes OnValueChanged recompute the linked value
    // edit.
    SetDlgItemText(static_cast<int>(partner), stepped);
    m_bModified = TRUE;
}

// Moves the pair back by one bar: from bar 5, the old base, bar 4, becomes the edited bar and bar
// 3 the new base. Text typed but not applied is dropped.
void CFutureDlg::OnPreviousDay() {
    int i = FindNearestBar(m_pDataBlock, Period(), static_cast<std::uint32_t>(m_nCurrentKey));
    if (i >= 2) {
        i = i - 1;
    } else {
        // From bar 1 or earlier there is no further base to load. The first bar then serves as its
        // own base, and the button stays off until OnNextDay enables it.
        if (CWnd* button = GetDlgItem(kPreviousDay)) button->EnableWindow(FALSE);
        i = 0;
    }
    m_editedBar = m_baseBar;
    if (i != 0) m_baseBar = m_pDataBlock->working[static_cast<std::size_t>(i - 1)];
    m_nCurrentKey = m_editedBar.time;
    ExchangeBar(m_pDataBlock, 0);
}

void CFutureDlg::OnNextDay() {
    const int found = FindNearestBar(m_pDataBlock, Period(), static_cast<std::uint32_t>(m_nCurrentKey));
    if (found >= 0) {
        if (CWnd* button = GetDlgItem(kPreviousDay)) button->EnableWindow(TRUE);
    }
    // An earlier bar steps on to the bar after it; only the last bar
    // opens a predicted one.
    if (found >= 0 && found + 1 < m_pDataBlock->GetBarCount()) {
        m_baseBar = m_pDataBlock->working[static_cast<std::size_t>(found)];
        m_editedBar = m_pDataBlock->working[static_cast<std::size_t>(found + 1)];
        m_nCurrentKey = m_editedBar.time;
        ExchangeBar(m_pDataBlock, 0);
        return;
    }
    // Checked only here because the branch above needs a found bar, which a null block never
    // gives.
    if (m_pDataBlock == nullptr) return;
    m_baseBar = m_editedBar;
    // The predicted bar starts flat at the last close and inherits the last bar's volume and
    // amount, since only the prices and the time are changed.
    m_editedBar.open = m_editedBar.high = m_editedBar.low = m_editedBar.close;
    m_editedBar.time = static_cast<std::int32_t>(NextBarKey(Period(), static_cast<std::uint32_t>(m_editedBar.time)));
    m_nCurrentKey = m_editedBar.time;
    ExchangeBar(m_pDataBlock, 0);
    // Stored immediately, without waiting for Apply, so the chart shows the new bar and the next
    // step finds it as the last one.
    ApplyBar(m_pDataBlock, m_editedBar);
}

// Returns what ApplyBar reports, or 0 when there is nothing to apply. The controls are read first
// because m_editedBar does not follow the typing.
int CFutureDlg::OnApply() {
    if (!m_bModified || m_pDataBlock == nullptr) return 0;
    ExchangeBar(m_pDataBlock, 1);
    const int applied = ApplyBar(m_pDataBlock, m_editedBar);
    m_bModified = FALSE;
    return applied;
}

void CFutureDlg::OnApplyClicked() { OnApply(); }

void CFutureDlg::OnOK() {
    OnApply();
    CZelBaseDialog::OnOK();
}

// Replaces the bar with the same key or inserts a new one in order. The binary search needs the
// block sorted by unsigned key, and both branches keep it so. Returns the region's recalculation
// result, or 0 without a region.
int CFutureDlg::ApplyBar(KLineDataBlock* block, const KLineRecord& bar) {
    if (block == nullptr) return 0;
    KLineArray& bars = block->working;
    // Keys read unsigned: minute keys pass 2^31.
    const auto key = [](const KLineRecord& record) { return static_cast<std::uint32_t>(record.time); };
    const auto at = std::lower_bound(bars.begin(), bars.end(), key(bar),
                                     [&key](const KLineRecord& record, std::uint32_t wanted) { return key(record) < wanted; });
    if (at != bars.end() && key(*at) == key(bar)) {
        *at = bar;
    } else {
        bars.insert(at, bar);
    }
    CCutTechAnalysis* region = m_pFigure != nullptr ? m_pFigure->GetTechRegion() : nullptr;
    // Runs after the block has changed and before the repaint, so that the window is redrawn from
    // recalculated data.
    const int recalculated = region != nullptr ? region->RecalculateEditedBlocks(block, m_pPageView, TRUE, nullptr) : 0;
    CWnd* window = m_pPageView != nullptr ? m_pPageView->GetWnd() : nullptr;
    // The window object can outlast its handle, so the handle is tested before repainting.
    if (window != nullptr && ::IsWindow(window->m_hWnd)) window->Invalidate(TRUE);
    return recalculated;
}
