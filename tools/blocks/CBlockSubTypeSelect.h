#pragma once
// "板块类型选择" (dialog 10103): picks one block category, "全部板块股"
// first, then the sections of "block.def" and of "UsrDefblock.def" (a
// category in both shows twice). OK or a double click takes the selected
// row; without one the dialog stays.

#include "grid/BlockCategoryPickerApi.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CBlockSubTypeSelect : public CZelBaseDialog, public BlockCategoryChoice {
    DECLARE_DYNCREATE(CBlockSubTypeSelect)

public:
    static constexpr UINT IDD = 10103;
    static constexpr char kAllBlocks[] = "全部板块股";

    // A null caption gives "板块类型选择".
    explicit CBlockSubTypeSelect(CWnd* owner = nullptr, const char* caption = nullptr);

    CString ChosenCategory() const override { return m_chosen; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CString m_chosen;
    CString m_caption;
    CZelListCtrlBase m_list;
};
