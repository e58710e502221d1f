/*
 * Edits the cost distribution's two lists of day spans, one per tab, and its choice of algorithm.
 * The settings object behind m_pSettings holds the state and is changed in place; the list box is
 * only a view that FillList rebuilds, each row remembering its index in the day array. OnAdd and
 * OnDelete change an array, let CompactCostDays restore its order, refill the list and call
 * ApplyChange, which redraws and saves. Since changes are stored as they are made, no commit on OK
 * is needed.
 */
#include "tools/settings/CMoveCostDlg.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "chart/core/CostColorSet.h"
#include "chart/core/MoveCostSettings.h"
#include "chart/kline/CostDistributionApi.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "frame/FramePromptApi.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/TabConstants.h"
#include "widgets/PropertyListItem.h"

IMPLEMENT_DYNCREATE(CMoveCostDlg, CZelBaseDialog)
REGISTER_CLASS_ROLE(CMoveCostDlg, ClassRole::kMoveCost);

BEGIN_MESSAGE_MAP(CMoveCostDlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CMoveCostDlg::kAverageButton, &CMoveCostDlg::OnAverage)
    ON_CONTROL(BN_CLICKED, CMoveCostDlg::kTriangularButton, &CMoveCostDlg::OnTriangular)
    ON_NOTIFY(TCN_SELCHANGE, CMoveCostDlg::kTabs, &CMoveCostDlg::OnTabChange)
    ON_CONTROL(BN_CLICKED, CMoveCostDlg::kAddButton, &CMoveCostDlg::OnAdd)
    ON_CONTROL(BN_CLICKED, CMoveCostDlg::kDeleteButton, &CMoveCostDlg::OnDelete)
END_MESSAGE_MAP()

namespace {

constexpr int kFlameTab = 0;
constexpr int kActiveTab = 1;
constexpr int kFlameColourItem = 81;
constexpr int kActiveColourItem = 82;
constexpr int kFlameTabImage = 58;
constexpr int kActiveTabImage = 59;
// Marks a free slot. OnAdd searches for exactly this value, while the loops that read the days
// skip everything from 0 down.
constexpr std::int32_t kUnusedDay = -1;
constexpr DWORD kDigitsOnly = 0x2000;

std::uint32_t CostChartFlags() { return GetPublicData()->ChartFlags()[0]; }

// The used days ascending, then the unused ones; the count of the used.
void CompactCostDays(std::int32_t* days, std::int32_t* count) {
    // Days 20, -1, 5 become 5, 20, -1 with a count of 2. A stored 0 is dropped too and comes back
    // as kUnusedDay, so OnAdd can find that slot again.
    std::vector<std::int32_t> used;
    for (int i = 0; i < MoveCostSettings::kDayCount; ++i) {
        if (days[i] > 0) used.push_back(days[i]);
    }
    std::sort(used.begin(), used.end());
    std::fill(days, days + MoveCostSettings::kDayCount, kUnusedDay);
    std::copy(used.begin(), used.end(), days);
    *count = static_cast<std::int32_t>(used.size());
}

// The colour of the cost line of rank `rank`, shaded from the tab's item
// as the chart shades its own lines.
COLORREF CostLineColor(int colourItem, int rank) {
    // The colour starts at 0, so a missing colour item leaves the line black.
    CostColorEntry entry{static_cast<BYTE>(rank), 0};
    if (const ColorItem* item = GetPublicData()->GetColorItem(colourItem)) {
        ShadeCostColor(&entry, GetRValue(item->colour), GetGValue(item->colour), GetBValue(item->colour));
    }
    return entry.colour;
}

// A positive decimal span; 0 for anything else.
std::int32_t ParseCostDay(const CString& text) {
    // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
    // look too large.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    // The range check and the INT_MAX test together cover both a 32-bit and a 64-bit long:
    // 9999999999 gives 0 either way.
    if (errno == ERANGE || value <= 0 || value > INT_MAX) return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

CMoveCostDlg::CMoveCostDlg() : CZelBaseDialog(IDD, nullptr), m_pSettings(GetMoveCostSettings()) {}

void CMoveCostDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kDayList, m_list);
    DDX_Control(pDX, kTabs, m_tabs);
}

BOOL CMoveCostDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_tabs.InsertItem(kFlameTab, "火焰山", kFlameTabImage);
    m_tabs.InsertItem(kActiveTab, "活跃度", kActiveTabImage);
    RecalcActiveCostDistribution();
    // The tab is chosen before FillList, which reads the selection through SelectedDays. Selecting
    // by code sends no TCN_SELCHANGE, so the list has to be filled explicitly here.
    m_tabs.SetCurSel((CostChartFlags() & (chartflag::kFlameMode | chartflag::kCostMode)) != 0 ? kFlameTab : kActiveTab);
    FillList();
    // Any stored value other than kTriangular shows as the average algorithm.
    const bool triangular = m_pSettings->algorithm == MoveCostSettings::kTriangular;
    CheckRadioButton(kAverageButton, kTriangularButton, triangular ? kTriangularButton : kAverageButton);
    return TRUE;
}

std::int32_t* CMoveCostDlg::SelectedDays(std::int32_t** count) const {
    switch (m_tabs.GetCurSel()) {
    case kFlameTab:
        *count = &m_pSettings->flameCount;
        return m_pSettings->flameDays.data();
    case kActiveTab:
        *count = &m_pSettings->activeCount;
        return m_pSettings->activeDays.data();
    // The count pointer is left untouched here, so callers must test the returned days before
    // using it.
    default: return nullptr;
    }
}

// Stored at once too, so the choice outlives a restart without a list
// change.
void CMoveCostDlg::SetAlgorithm(std::int32_t algorithm) {
    m_pSettings->algorithm = algorithm;
    ApplyChange();
}

void CMoveCostDlg::OnAverage() { SetAlgorithm(MoveCostSettings::kAverage); }

void CMoveCostDlg::OnTriangular() { SetAlgorithm(MoveCostSettings::kTriangular); }

void CMoveCostDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
    FillList();
    if (pResult != nullptr) *pResult = 0;
}

void CMoveCostDlg::FillList() {
    m_list.FreeItems();
    m_list.ResetContent();
    std::int32_t* count = nullptr;
    const std::int32_t* days = SelectedDays(&count);
    if (days == nullptr) return;
    const bool flame = m_tabs.GetCurSel() == kFlameTab;
    // In flame mode the ranks start at 1 instead of 0, so the day in slot 2 takes the colour of
    // rank 3.
    const int rankShift = (CostChartFlags() & chartflag::kFlameMode) != 0 ? 1 : 0;
    for (int i = 0; i < MoveCostSettings::kDayCount; ++i) {
        if (days[i] <= 0) continue;
        PropertyListItem row;
        row.kind = PropertyListItem::kPlain;
        // The index into the day array, not the row number: the two differ when an unused slot
        // precedes the day. OnDelete relies on it.
        row.value = static_cast<std::uint32_t>(i);
        row.extra = CostLineColor(flame ? kFlameColourItem : kActiveColourItem, i + rankShift);
        // A span of 5 reads "5天前成本分布" on the flame tab and "5天内成本分布" on the other.
        row.text.Format("%i天%s成本分布", days[i], flame ? "前" : "内");
        m_list.InsertItem(-1, &row);
    }
}

// The chips are computed again and drawn at once, on the chart as in the
// cost panel.
void CMoveCostDlg::ApplyChange() {
    RefreshCostDistribution(TRUE);
    SaveMoveCostSettings();
}

void CMoveCostDlg::OnAdd() {
    const CString answer =
        InputTextDialog("添加成本分布", "输入数值N，表示N天前（后）成本分布：", nullptr, nullptr, kDigitsOnly);
    // A cancelled or empty prompt and an unusable number both become 0, and the method then ends
    // without a message.
    const std::int32_t day = answer.IsEmpty() ? 0 : ParseCostDay(answer);
    std::int32_t* count = nullptr;
    std::int32_t* days = day > 0 ? SelectedDays(&count) : nullptr;
    if (days == nullptr) return;
    std::int32_t* const end = days + MoveCostSettings::kDayCount;
    std::int32_t* const unused = std::find(days, end, kUnusedDay);
    // The slot is tested as well as the count because the two are stored separately; with a count
    // too low for a full array, the write below would land past its end.
    if (*count >= MoveCostSettings::kDayCount || unused == end) {
        AfxMessageBox("现在最多只能设置10组数据");
        return;
    }
    // A span already listed is ignored silently. The test for a full list comes first, so
    // repeating a span there still brings up the message.
    if (std::find(days, end, day) != end) return;
    *unused = day;
    CompactCostDays(days, count);
    FillList();
    ApplyChange();
}

void CMoveCostDlg::OnDelete() {
    const int row = m_list.GetCurSel();
    const PropertyListItem* record = row >= 0 ? m_list.GetItemRecord(row) : nullptr;
    if (record == nullptr) return;
    // Copied out before DeleteItem, since the record belongs to the row about to go.
    const std::uint32_t position = record->value;
    m_list.DeleteItem(row);
    std::int32_t* count = nullptr;
    std::int32_t* days = SelectedDays(&count);
    if (days != nullptr && position < static_cast<std::uint32_t>(MoveCostSettings::kDayCount)) {
        days[position] = kUnusedDay;
        CompactCostDays(days, count);
        // Compacting moves the later days down, so the indexes in the old rows are stale: with 5,
        // 10, 20, deleting 10 moves 20 from index 2 to 1.
        FillList();
    }
    // The refill drops the selection, so it is set again on the row above, or on the first row
    // when that one was deleted.
    m_list.SetCurSel(std::max(row - 1, 0));
    ApplyChange();
}
