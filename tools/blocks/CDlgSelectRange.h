#pragma once
// "选择范围" (dialog 342): a tick list of the market categories and the
// blocks that make the range of a calculation (mode 0), of the technical
// indicators that make the common indicators (mode 1), or of the blocks
// that make the common blocks "常用板块" (mode 2). In mode 0 the owner
// answers "Compile Data" 3 with its current range (a vector of
// NameValuePair, or null) and hears "Compile Data" 1 with the range ticked;
// Shift+A clears every tick, Ctrl+A ticks every row.

#include <vector>

#include "formula/NameValuePair.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CDlgSelectRange : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 342;
    enum Mode : BYTE { kRangeMode = 0, kIndicatorMode = 1, kCommonBlockMode = 2 };
    // "Compile Data" codes of the owner protocol.
    static constexpr WPARAM kRangeChosen = 1;
    static constexpr WPARAM kAskCurrentRange = 3;

    explicit CDlgSelectRange(CWnd* pOwner);

    BYTE m_nMode = kRangeMode;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // A tick changed (the list reports it as "Compile Drag Data").
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillRange();
    void FillIndicators();
    void FillCommonBlocks();
    void AddRow(const CString& text, LPARAM data, bool ticked);
    std::vector<NameValuePair> TickedRows() const;
    void WriteCommonBlocks(const std::vector<NameValuePair>& ticked);

    CWnd* m_pOwner;
    CZelListCtrlBase m_list;
};
