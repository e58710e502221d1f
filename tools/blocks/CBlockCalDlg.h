#pragma once
// "板块组合计算" (dialog 30843): the union, difference or intersection of
// two blocks chosen through the block manager, listed, trimmed by hand and
// added to a block chosen the same way. Membership is by the stock's
// 8-byte code; only stocks the code table knows are listed.

#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;

class CBlockCalDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CBlockCalDlg)

public:
    static constexpr UINT IDD = 30843;
    enum Operation { kUnion = 0, kDifference = 1, kIntersection = 2 };

    explicit CBlockCalDlg(CWnd* owner = nullptr);

    // The stocks of the operation over the blocks' stocks (file order,
    // duplicates kept): union A then B's not in A; difference A's not in
    // B; intersection B's in A. The same block (without case) gives A's
    // stocks, or none for the difference.
    static std::vector<CStockInfo*> Combine(int operation, const CString& nameA, const CString& nameB);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChooseGroupOne();
    void OnChooseGroupTwo();
    void OnAddToBlock();
    void OnCompute();
    void OnDeleteRows();
    void OnOperationChange();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    enum Target { kNoTarget = 0, kGroupOne = 1, kGroupTwo = 2, kAddResult = 3 };

    // The block manager in the mode, for the target; its result.
    INT_PTR ChooseBlock(Target target, int mode);
    void EnableComputeWhenBothChosen();
    void ListResult(const std::vector<CStockInfo*>& stocks);
    void EnableItems(std::initializer_list<int> ids, BOOL enable);

    int m_operation = kUnion;
    Target m_target = kNoTarget;
    bool m_groupOneChosen = false;
    bool m_groupTwoChosen = false;
    CComboBox m_operations;
    CListCtrl m_result;
    CImageList m_images;
};
