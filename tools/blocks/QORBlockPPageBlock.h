#pragma once
// The block wizard's first page (dialog 10264, "选择板块"): a category,
// then one of its blocks, or a new block's name typed in.

#include <vector>

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

struct NMHDR;

class QORBlockPPageBlock : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10264;
    static constexpr char kAllBlocks[] = "全部板块";

    QORBlockPPageBlock();

    // The titles of the block files but "自选板块".
    std::vector<CString> m_knownBlocks;
    CString m_blockName;
    CString m_category;
    bool m_newBlock = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A child page: Enter and Escape belong to the wizard.
    void OnOK() override {}
    void OnCancel() override {}

    void OnNewBlock();
    void OnBlockRowChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillBlocks();
    void ReadKnownBlocks();

    CZelListCtrlBase m_categories;
    CZelListCtrlBase m_blocks;
};
