#pragma once
// "大单级别设置": the two levels of the large-order panel, in hundreds of
// lots; OK refuses levels outside 4-30000 or in the wrong order and stays
// open.

#include "grid/MassLevels.h"
#include "widgets/CZelBaseDialog.h"

class CDlgMassSetting : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgMassSetting)
public:
    static constexpr UINT IDD = 10104;
    static constexpr UINT kLowerEdit = 10266;
    static constexpr UINT kUpperEdit = 10267;

    CDlgMassSetting(const MassLevels& levels, CWnd* parent);

    const MassLevels& GetLevels() const { return m_levels; }

    // Shows the refusal of the levels, if any; whether they are valid.
    static bool AcceptLevels(CWnd* owner, int lower, int upper);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_lower = 0;
    int m_upper = 0;
    MassLevels m_levels;
};
