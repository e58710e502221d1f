/*
 * Carries the choice of alarm tests and their thresholds between the alarm data and the page, with
 * m_checks and m_edits as the stage in between. LoadFromData fills these members and may run
 * before the page has a window; SaveToData reads the controls back through Validate and only then
 * changes the data and writes the file. Two tables tie the control ids to the mask bits and
 * thresholds, and the loops run over them.
 */
#include "tools/alarms/CHQAlarmSetPageCon.h"

#include <cstdlib>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CPropertySheet.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "tools/alarms/AlarmNumberText.h"

namespace {

constexpr int kDefaultsButton = 8;
constexpr char kConditionCaption[] = "提示";
constexpr char kLimitFormat[] = "%.2f";

// The position in the table is also the index into m_checks, so a box and its check value stay
// paired through it.
struct KindBox {
    int id;
    std::uint32_t bit;
};
// In the order of the page's boxes.
constexpr KindBox kKindBoxes[CHQAlarmSetPageCon::kKinds] = {
    {10131, CHqAlarmData::kNewHigh},     {10132, CHqAlarmData::kNewLow},       {10133, CHqAlarmData::kTradingStop},
    {10134, CHqAlarmData::kRise},        {10135, CHqAlarmData::kFall},         {10136, CHqAlarmData::kVolumeRatio},
    {10137, CHqAlarmData::kBigTradeMove}, {10138, CHqAlarmData::kBigTradeAmount}, {10139, CHqAlarmData::kBigTradeShare},
    {10140, CHqAlarmData::kOrderRatio},  {10141, CHqAlarmData::kOrderDiff},
};

// Edits are found by their threshold value, not by their place in this table, so the order here
// decides only which refusal comes first.
struct ThresholdEdit {
    int id;
    CHqAlarmData::Threshold threshold;
    std::uint32_t bit;
    const char* refusal;
};
// In the order they are checked.
constexpr ThresholdEdit kThresholdEdits[] = {
    {10171, CHqAlarmData::kRiseLimit, CHqAlarmData::kRise, "请输入正确的涨幅数据"},
    {10172, CHqAlarmData::kFallLimit, CHqAlarmData::kFall, "请输入正确的跌幅数据"},
    {10173, CHqAlarmData::kVolumeRatioLimit, CHqAlarmData::kVolumeRatio, "请输入正确的量比数据"},
    {10174, CHqAlarmData::kOrderRatioLimit, CHqAlarmData::kOrderRatio, "请输入正确的委比数据"},
    {10175, CHqAlarmData::kOrderDiffLimit, CHqAlarmData::kOrderDiff, "请输入正确的委差数据"},
    {10176, CHqAlarmData::kBigTradeMoveLimit, CHqAlarmData::kBigTradeMove, "请输入正确的异常大笔升跌数据"},
    {10043, CHqAlarmData::kBigTradeAmountLimit, CHqAlarmData::kBigTradeAmount, "请输入正确的异常大笔限值数据"},
    {10044, CHqAlarmData::kBigTradeShareLimit, CHqAlarmData::kBigTradeShare, "请输入正确的异常大笔份额数据"},
};

CString ThresholdText(double value) {
    CString text;
    text.Format(kLimitFormat, value);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHQAlarmSetPageCon, CZelPropertyPage)
    ON_CONTROL(BN_CLICKED, kDefaultsButton, &CHQAlarmSetPageCon::OnDefaults)
END_MESSAGE_MAP()

CHQAlarmSetPageCon::CHQAlarmSetPageCon(CHqAlarmData* data) : CZelPropertyPage(IDD, 0), m_data(data) {}

BOOL CHQAlarmSetPageCon::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    // Brings values that LoadFromData stored before the window existed into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CHQAlarmSetPageCon::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kKinds; ++i) DDX_Check(pDX, kKindBoxes[i].id, m_checks[static_cast<std::size_t>(i)]);
    // The edits are exchanged as plain text, so a wrong number passes here and is caught in
    // Validate, which knows whether its test is ticked.
    for (const ThresholdEdit& edit : kThresholdEdits) DDX_Text(pDX, edit.id, m_edits[edit.threshold]);
}

void CHQAlarmSetPageCon::LoadFromData() {
    if (m_data == nullptr) return;
    for (int i = 0; i < kKinds; ++i) m_checks[static_cast<std::size_t>(i)] = (m_data->mask & kKindBoxes[i].bit) != 0;
    for (int i = 0; i < CHqAlarmData::kThresholdCount; ++i)
        m_edits[static_cast<std::size_t>(i)] = ThresholdText(m_data->thresholds[static_cast<std::size_t>(i)]);
    if (::IsWindow(m_hWnd)) UpdateData(FALSE);
}

void CHQAlarmSetPageCon::OnDefaults() {
    // Ticks every test but the trading stop.
    for (int i = 0; i < kKinds; ++i) m_checks[static_cast<std::size_t>(i)] = kKindBoxes[i].bit != CHqAlarmData::kTradingStop;
    for (int i = 0; i < CHqAlarmData::kThresholdCount; ++i)
        m_edits[static_cast<std::size_t>(i)] = ThresholdText(CHqAlarmData::kDefaultThresholds[static_cast<std::size_t>(i)]);
    // The defaults reach only the page; the alarm data keeps its values until SaveToData.
    UpdateData(FALSE);
}

void CHQAlarmSetPageCon::ReadControls() {
    // A page that was never opened has no controls; its members then still hold what LoadFromData
    // put there, and validating and saving work on those.
    if (::IsWindow(m_hWnd)) UpdateData(TRUE);
}

std::uint32_t CHQAlarmSetPageCon::CheckedMask() const {
    // Built from zero, so a bit without a box in kKindBoxes does not survive a save.
    std::uint32_t mask = 0;
    for (int i = 0; i < kKinds; ++i) {
        if (m_checks[static_cast<std::size_t>(i)]) mask |= kKindBoxes[i].bit;
    }
    return mask;
}

bool CHQAlarmSetPageCon::Validate() {
    ReadControls();
    const std::uint32_t mask = CheckedMask();
    for (const ThresholdEdit& edit : kThresholdEdits) {
        // The threshold of an unticked test may hold any text.
        if ((mask & edit.bit) == 0 || ParseAlarmNumber(m_edits[edit.threshold], true)) continue;
        // The page comes to the front before the message, since another page may be showing. The
        // focus is set after the message box has closed, as the box takes the focus itself.
        if (CPropertySheet* sheet = GetSheet()) sheet->SetActivePage(this);
        ::MessageBox(m_hWnd, edit.refusal, kConditionCaption, MB_OK);
        if (CWnd* field = GetDlgItem(edit.id)) field->SetFocus();
        return false;
    }
    return true;
}

int CHQAlarmSetPageCon::SaveToData() {
    if (m_data == nullptr || !Validate()) return 0;
    // Validate has just read the controls, so the checks are current.
    const std::uint32_t mask = CheckedMask();
    m_data->mask = mask;
    for (const ThresholdEdit& edit : kThresholdEdits) {
        // The same text parsed with the same flag in Validate, so the optional holds a value. An
        // unticked test keeps its stored threshold: with the rise box off, whatever its edit says
        // is dropped.
        if ((mask & edit.bit) != 0) m_data->thresholds[edit.threshold] = *ParseAlarmNumber(m_edits[edit.threshold], true);
    }
    const CString path = CHqAlarmData::DefaultPath();
    // The data was changed before this write, so when it fails the new conditions stay in memory
    // although 0 is returned.
    if (m_data->Save(path) == 0) {
        ::MessageBox(m_hWnd, CString("保存条件时发生意外，文件:") + path + "无法打开!", kConditionCaption, MB_OK);
        return 0;
    }
    return 1;
}
