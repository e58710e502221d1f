#pragma once
// "成本分布设置" (dialog 425): the moving cost distribution's day algorithm
// and its two day lists, "火焰山" (the chips N days before) and "活跃度"
// (the chips within the last N days), one tab each. Every change is drawn
// on the active page at once and stored in the profile. The page frame
// runs it by class name for its cost-settings link command.

#include <cstdint>

#include "platform/base/WinTypes.h"
#include "widgets/CPropertyListBox.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelTabCtrl.h"

struct MoveCostSettings;
struct NMHDR;

class CMoveCostDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CMoveCostDlg)
public:
    static constexpr UINT IDD = 425;
    static constexpr int kDayList = 1005;
    static constexpr int kTabs = 1100;
    static constexpr int kAverageButton = 1166;
    static constexpr int kTriangularButton = 1167;
    static constexpr int kAddButton = 1306;
    static constexpr int kDeleteButton = 1016;

    CMoveCostDlg();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnAverage();
    void OnTriangular();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAdd();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    // The day list and count of the selected tab; null for another tab.
    std::int32_t* SelectedDays(std::int32_t** count) const;
    void SetAlgorithm(std::int32_t algorithm);
    void FillList();
    // Drawn again and stored.
    void ApplyChange();

    CPropertyListBox m_list;
    CZelTabCtrl m_tabs;
    MoveCostSettings* m_pSettings;
};
