#pragma once
// "套利分析" (dialog 10204): two instruments, a price field, an operator and
// two data expressions give the source of the spread formula "TLFX"; OK has
// the formula library compile it, opens the page "套利分析" with the
// indicator set "套利分析" and shows the first instrument there. The page
// frame runs it by class name. Instruments come from the pickers or are
// dropped on the dialog; a drop fills the instrument picked last.

#include <cstdint>

#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelEdit.h"

class CExpression;
class CStockInfo;
struct StockCode;

class CTLFXdlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CTLFXdlg)
public:
    static constexpr UINT IDD = 10204;
    static constexpr int kFirstEdit = 10036;
    static constexpr int kSecondEdit = 10037;
    static constexpr int kFirstData = 10038;
    static constexpr int kSecondData = 10039;
    static constexpr int kOperators = 10042;
    static constexpr int kFirstPicker = 10070;
    static constexpr int kSecondPicker = 10064;
    static constexpr int kFirstDataItem = 10307;
    static constexpr int kFirstMethod = 10349;
    // The methods: the spread alone, or overlaid on the instruments.
    static constexpr int kArbitrage = 0;
    static constexpr int kOverlay = 1;

    CTLFXdlg();
    explicit CTLFXdlg(CWnd* pParent);

    // Writes the formula text into the formula record through the formula
    // library: -1 after a message, 0 when nothing was built or the library
    // refused it, else the library's answer.
    LRESULT BuildFormulaText(CExpression* formula);
    // The text built last, also when the library refused it.
    const CString& FormulaText() const { return m_formulaText; }

    // 0 "开盘", 1 "收盘", 2 "最高", 3 "最低".
    int m_nDataItem = 1;
    int m_nMethod = kArbitrage;
    CStockInfo* m_pFirst = nullptr;
    CStockInfo* m_pSecond = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnPickFirst();
    void OnPickSecond();
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void PickInstrument(CZelEdit* edit, CStockInfo** slot);
    // The stock of the code, looked up with an active page frame, goes to
    // the current slot; false without an active frame.
    bool TakeInstrument(const StockCode& code);
    // Shows the instrument's text in the current edit.
    void ShowCurrent();
    // The steps of OK after the formula was built: false when the dialog
    // stays open.
    bool OpenArbitragePage();

    CZelEdit* m_pCurrentEdit = nullptr;
    CZelEdit m_firstEdit;
    CZelEdit m_secondEdit;
    CComboBox m_operators;
    CStockInfo** m_ppCurrentSlot = nullptr;
    CString m_formulaText;
};
