#pragma once
// "大单": the large-order list in a modeless dialog of its own, with the
// two levels and an apply button. The page view makes one for the
// program on its first "大单" command and shows it again later; closing
// hides it.

#include <memory>

#include "widgets/CZelBaseDialog.h"

class CGridMassData;

class CDlgMassData : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgMassData)
public:
    static constexpr UINT IDD = 10152;
    static constexpr UINT kGridId = 10312;
    static constexpr UINT kLowerEdit = 10266;
    static constexpr UINT kUpperEdit = 10267;
    static constexpr UINT kApplyButton = 10314;
    static constexpr int kGridInset = 8;
    static constexpr int kGridGap = 24;

    CDlgMassData();
    ~CDlgMassData() override;

    CGridMassData* GetGrid() const { return m_grid.get(); }
    // The edits' levels to the grid when they changed and are valid (then
    // asked again), else the refusal and the grid's levels back.
    void OnApply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Keys outside the edits go to the grid; Enter opens the current row.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }
    DECLARE_MESSAGE_MAP()

private:
    void LoadLevels();

    std::unique_ptr<CGridMassData> m_grid;
    int m_lower = 0;
    int m_upper = 0;
};
