#pragma once
// "设置更改": the interval, exact ex-rights and stock range of a report's
// job record. It works on a copy of the range and closes with OK only
// when something changed, so the report restarts only then. Without a
// begin date it shows the end date alone.

#include <vector>

#include "formula/NameValuePair.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "widgets/CZelBaseDialog.h"

struct AnalysisParams;

class CDlgSelDatetime : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10088;
    static constexpr int kEndPicker = 1020;
    static constexpr int kBeginPicker = 1021;
    static constexpr int kFromLabel = 10302;
    static constexpr int kToLabel = 10304;
    static constexpr int kAllHits = 7048;
    static constexpr int kAllConditions = 7049;
    static constexpr int kExactExRights = 7106;
    static constexpr int kRangeButton = 1654;
    static constexpr int kRangeText = 1364;
    static constexpr char kDateError[] = "起始时间设置错误。";

    CDlgSelDatetime(CWnd* owner, AnalysisParams* params, std::vector<NameValuePair>* range);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAllHits();
    void OnAllConditions();
    void OnRange();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowRange();
    bool RangeChanged() const;

    CDateTimeCtrl m_endPicker;
    CDateTimeCtrl m_beginPicker;
    std::vector<NameValuePair> m_working;
    AnalysisParams* m_params;
    std::vector<NameValuePair>* m_range;
};
