#pragma once
// "股市计算器" (dialog 10090): the break-even price, capital, fees and profit
// of one round trip of a stock, and the ex-rights price. The program's one
// modeless window of it; the fee rate and the minimum fee are kept in the
// profile ("UserData") when it closes. A stock dropped on it, or picked
// with the keyboard spirit from its code edit, fills the code.

#include "frame/NamedDialogApi.h"
#include "tools/calculators/InvestCalcFigures.h"
#include "widgets/CZelBaseDialog.h"

struct StockCode;

// The six code characters of the code in a static buffer, terminated.
const char* InvestCalcGetCode(const StockCode& code);

class CDlgInvestCalc : public CZelBaseDialog, public NamedDialogReshow {
    DECLARE_DYNCREATE(CDlgInvestCalc)
public:
    static constexpr UINT IDD = 10090;

    CDlgInvestCalc();

    // Its command again: shown over the main window, on top.
    void Reshow() override;

    CString m_code;
    CString m_feeRate = "5.5";
    InvestCalcInputs m_inputs;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // "计算": the figures of the values entered.
    void OnOK() override;
    // "关闭": the settings kept, the window gone.
    void OnCancel() override;

    void OnReset();
    void OnDesktopCalculator();
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowFigures();
};
