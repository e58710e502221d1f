#pragma once
// The folder picker behind SHBrowseForFolder (FolderDialogApi.h): a tree
// whose folders are read when they are first opened.

#include <string>
#include <vector>

#include "platform/afx/FolderDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/TreeViewStructs.h"

struct NMHDR;

namespace plat::detail {

class FolderDialogBox : public CommonDialogBox {
public:
    static constexpr int kTitle = 0x3742;
    static constexpr int kTree = 0x3741;
    static constexpr int kPathEdit = 0x3744;
    static constexpr int kNewFolder = 0x3746;

    explicit FolderDialogBox(BROWSEINFO& info);

    // The folder chosen with OK.
    const std::string& Chosen() const { return chosen_; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnExpanding(NMHDR* header, LRESULT* result);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);
    void OnNewFolder();
    void OnBeginRename(NMHDR* header, LRESULT* result);
    void OnEndRename(NMHDR* header, LRESULT* result);
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam);

    HTREEITEM AddFolder(HTREEITEM parent, const std::string& path, const std::string& label);
    // Reads the folder's subfolders into the tree once.
    void Fill(HTREEITEM item);
    // Opens the tree down to the path and selects it; false when it is not
    // under a root.
    bool Select(const std::string& path);
    std::string PathOf(HTREEITEM item) const;
    void Tell(UINT message, const std::string& path) const;

    BROWSEINFO& info_;
    // Each tree item's folder, by its item data.
    std::vector<std::string> paths_;
    std::vector<bool> filled_;
    std::string chosen_;
    // The folder just made, which the user may name.
    HTREEITEM made_;
};

}  // namespace plat::detail
