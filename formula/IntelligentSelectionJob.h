#pragma once
// The intelligent selection job: tests each condition on the day bars of
// every stock of the range before an end date and records, per
// condition, the stocks that met it in "IntelligentSelect.ini"; in value
// mode it reports each stock's value of the condition's line instead.

#include <memory>

#include "disk/files/KLineRecord.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class CalcJobContext;
class ConditionCalcState;
class SelectionTester;
struct AnalysisParams;

class IntelligentSelectionJob {
public:
    explicit IntelligentSelectionJob(CalcEngine& engine);
    ~IntelligentSelectionJob();
    IntelligentSelectionJob(const IntelligentSelectionJob&) = delete;
    IntelligentSelectionJob& operator=(const IntelligentSelectionJob&) = delete;

    void Run();

private:
    // The stock's value in value mode, else the invalid marker.
    double TestStock(const CStockInfo& stock);
    void TestState(ConditionCalcState& state, const CStockInfo& stock, double& value);
    void Report(const CStockInfo& stock, int index, double value);
    void WriteResults() const;

    CalcEngine& engine_;
    const AnalysisParams& record_;
    const bool valueMode_;
    std::unique_ptr<SelectionTester> tester_;
    int reported_ = 0;
};

// The job routine; parameter is the job state.
DWORD CalcIntelligentSelect(LPVOID parameter);
