#pragma once
// The page "直线状态" of a line's properties: up to twelve level values,
// each in an edit with a check box that turns it on or off. A level of 0
// or less is not used; a negative number typed in is read as 0.

#include <array>

#include "widgets/CZelPropertyPage.h"

class CLineStatPage : public CZelPropertyPage {
    DECLARE_DYNAMIC(CLineStatPage)
public:
    static constexpr UINT IDD = 205;
    static constexpr int kLevelCount = 12;
    static constexpr int kFirstEdit = 1140;
    // Each level's check box has the id of its edit less this.
    static constexpr int kCheckOffset = 15;

    CLineStatPage();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    std::array<double, kLevelCount> m_levels{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnLevelCheck(UINT nID);

    DECLARE_MESSAGE_MAP()
};
