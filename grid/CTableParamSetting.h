#pragma once
// "参数设置": the five look-back periods of the strength report. OK
// writes them into the report's list and closes with OK only when they
// changed; a value outside its period's range is refused with a warning.

#include <vector>

#include "widgets/CZelBaseDialog.h"

class CTableParamSetting : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10101;
    static constexpr int kPeriodCount = 5;
    static constexpr int kEdits[kPeriodCount] = {10038, 10039, 10037, 10040, 10041};
    static constexpr int kSpins[kPeriodCount] = {10256, 10257, 10254, 10258, 10259};
    // What the spins offer, and what OK accepts (the fourth accepts less).
    static constexpr int kSpinLimits[kPeriodCount] = {20, 40, 80, 240, 360};
    static constexpr int kAcceptedLimits[kPeriodCount] = {20, 40, 80, 180, 360};
    static constexpr int kDefaults[kPeriodCount] = {3, 5, 10, 20, 60};
    static constexpr int kDefaultButton = 3;

    CTableParamSetting(CWnd* owner, std::vector<int>* periods);

    // The warning of a period outside its range.
    static CString RangeError(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDefaults();

    DECLARE_MESSAGE_MAP()

private:
    void ShowPeriods();

    std::vector<int> m_working;
    std::vector<int>* m_periods;
};
