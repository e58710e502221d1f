#pragma once
// The native MIKE series: seven bands over the highest high, the lowest
// low and the typical prices of the N bars before each bar, computed in
// the program rather than by a formula. It is made by class name only.

#include <array>
#include <cstdint>
#include <vector>

#include "chart/kline/CTechAnalysisObj.h"

class CTechAnalysisMIKE : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisMIKE)
public:
    static constexpr int kOutputCount = 7;
    static constexpr int kDefaultPeriod = 25;
    static constexpr int kParameterCount = 1;

    CTechAnalysisMIKE();

    // The parameters stored under the period key in the series' section
    // of the application profile (";"-separated numbers).
    void SetPeriodKey(const CString& key) override;
    void Calculate(const KLineRecord* bars, int from, int to, int* status, CDrawTechKLine* figure) override;
    // The extremes of the seven outputs over [from, to).
    void ComputeRange(CDrawTechKLine* figure, int from, int to, int reset) override;

    int GetParameter() const { return m_parameters[0]; }
    const std::vector<std::int32_t>& GetOutput(int index) const { return m_outputs[static_cast<std::size_t>(index)]; }

private:
    std::array<int, kParameterCount> m_parameters{kDefaultPeriod};
    std::array<std::vector<std::int32_t>, kOutputCount> m_outputs;
};
