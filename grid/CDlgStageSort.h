#pragma once
// "阶段排序": the interval, the sort type, the stock range and exact
// ex-rights of the interval report. OK hands the choices to the active
// page frame ("Compile Data" 70), which opens the analysis page on the
// report of the sort type. The range lives in a program-wide list that
// the frame frees when it could not start the run.

#include <vector>

#include "formula/CompManRequest.h"
#include "formula/NameValuePair.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "widgets/CZelBaseDialog.h"

class CExpression;

class CDlgStageSort : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgStageSort)
public:
    static constexpr UINT IDD = 398;
    static constexpr int kBeginPicker = 1781;
    static constexpr int kEndPicker = 1782;
    static constexpr int kRangeButton = 1654;
    static constexpr int kRangeText = 1364;
    static constexpr int kFormulaText = 10299;
    static constexpr int kExactExRights = 10300;
    // The sort types' radio buttons in index order and their commands.
    static constexpr int kRadios[] = {1336, 1877, 1878, 1370, 1163, 1164};
    static constexpr int kCommands[] = {29913, 29916, 29914, 29915, 29913, 29917};
    static constexpr int kUserFormulaIndex = 5;
    static constexpr WPARAM kStageSortCode = 70;
    static constexpr char kEmptyRange[] = "目前空，请选择";
    static constexpr char kDateError[] = "起始时间设置错误";

    CDlgStageSort();
    ~CDlgStageSort() override;

    // The range shared with the page frame; freed by FreeSharedRange.
    static std::vector<NameValuePair>& SharedRange();
    static void FreeSharedRange();

    int GetSortIndex() const { return m_index; }
    void SetDates(int begin, int end) { m_begin = begin, m_end = end; }
    int GetBeginDate() const { return m_begin; }
    int GetEndDate() const { return m_end; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnRadio(UINT id);
    void OnRange();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowRange(const std::vector<NameValuePair>* list, bool store);
    void SelectIndex(int index);
    // The user formula of index 5 chosen in the formula manager; false
    // when none was.
    bool ChooseUserFormula();
    // The settings of the interval report the active page runs (its range
    // asked with "Compile Data" 3); false when it shows none.
    bool TakeReportSettings();

    CDateTimeCtrl m_beginPicker;
    CDateTimeCtrl m_endPicker;
    int m_index = 0;
    CompManRequest m_request;
    int m_begin = 0;
    int m_end = 0;
    const CExpression* m_formula = nullptr;
    bool m_exactExRights = true;
};
