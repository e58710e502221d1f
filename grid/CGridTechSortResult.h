#pragma once
// "[指标排列分析报表]": the stocks of a range with the last values of the
// indicators the user chose (29870 replaces them, 29871 adds one) beside
// the day's open, close, low, high, volume and amount.

#include "grid/CGridReportAnalysisBase.h"

class CGridTechSortResult : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridTechSortResult)

public:
    static constexpr int kReplaceCommand = 29870;
    static constexpr int kAddCommand = 29871;
    static constexpr UINT kAddSettings = 29919;
    static constexpr UINT kTimeSettings = 29920;
    static constexpr UINT kChangeSettings = 29921;
    static constexpr std::uint16_t kJobFlags = AnalysisParams::kIndicatorSort;
    static constexpr char kNoIndicator[] = "请先选择分析指标！";

    CGridTechSortResult();

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void ClearIndicatorText() override;
    void Restart() override;
    int OnSettingsCommand(UINT id) override;
};
