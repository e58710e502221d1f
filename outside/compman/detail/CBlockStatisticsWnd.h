#pragma once
// The block statistics window: the categories of the program's block tree
// on the left ("所有板块" and the sections of the block files), the blocks
// of the chosen category on the right with, after "统计", each block's
// value of every common indicator (the members' last values weighted by
// their circulating shares). The window registers with the program as the
// block tree's window ("Compile Data" 22), asks for the tree (10 with 0)
// and a category's blocks (10 with its index), and starts the statistics
// over a category (11). The program computes every member's values under
// its progress window and tells this window the end (1) or a stop (3);
// the block pass here reports its percent from 100 on (13) and then
// closes the progress window (14 with null). Closing the window stops a
// run and lets the program free the tree (12). Modeless; the library owns
// the object.

#include <vector>

#include "outside/compman/detail/CCompManDialog.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CListCtrl.h"

struct BlockTreeNode;

class CBlockStatisticsWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5209;
    static constexpr int kCategoriesId = 1001;
    static constexpr int kBlocksId = 1002;
    static constexpr int kStateId = 1003;
    static constexpr int kStartId = 1004;

    CBlockStatisticsWnd() : CCompManDialog(kTemplate) {}

    // Shown for the owner (a page frame), from which it takes the tree.
    void Open(HWND owner);
    bool Running() const { return running_; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    void OnDestroy();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnCategoryChanged();
    void OnStart();

    DECLARE_MESSAGE_MAP()

private:
    void ShowCategories();
    void ShowBlocks();
    // Each block's values from the run's stocks, shown when the category
    // is; false when stopped.
    bool RunBlockPass(int category);
    void ShowColumns();
    // The chosen category's node, null without one.
    const BlockTreeNode* Category() const;
    LRESULT SendOwner(WPARAM code, LPARAM lParam);

    CListBox categories_;
    CListCtrl blocks_;
    HWND owner_{};
    // The program's tree: valid from its code 0 until this window sends 12.
    const std::vector<BlockTreeNode>* tree_ = nullptr;
    // The common indicators whose values the run computes.
    std::vector<CString> indicators_;
    // Each block's value of every indicator, of the category last computed.
    std::vector<std::vector<double>> values_;
    int valuesCategory_ = -1;
    bool running_ = false;
    bool stopped_ = false;
};
