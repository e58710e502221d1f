#pragma once
// "[强弱分析报表]": the stocks of a range ranked by their relative
// strength, change and turnover over several look-back periods at once
// (3, 5, 10, 20 and 60 days by default, set in "参数设置"). A header
// click sorts the rows by the cells' values.

#include <vector>

#include "grid/CGridReportAnalysisBase.h"

class CGridIntensityReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridIntensityReport)

public:
    static constexpr int kCommand = 29897;
    static constexpr UINT kTimeSettings = 29920;
    static constexpr UINT kPeriodSettings = 29921;
    static constexpr std::uint16_t kJobFlags = AnalysisParams::kIndicatorSort;

    CGridIntensityReport();

    // The default day count of a period index.
    static int DefaultPeriod(int index);
    std::vector<int>& Periods() { return m_periods; }

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void BuildColumns() override;
    void BuildKindCache() override;
    int GetColumnFlagsByTitle(const CString& title) const override;
    void Restart() override;
    int OnSettingsCommand(UINT id) override;

private:
    std::vector<int> m_periods;
};
