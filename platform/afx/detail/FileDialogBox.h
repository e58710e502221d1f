#pragma once
// The file open and save dialog behind GetOpenFileName and
// GetSaveFileName (FileDialogApi.h): a folder drop-down and an up button,
// the folder's entries in a report list, the file name and the file type.

#include <string>
#include <utility>
#include <vector>

#include "platform/afx/FileDialogApi.h"
#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/afx/detail/FolderListing.h"

struct NMHDR;

namespace plat::detail {

class FileDialogBox : public CommonDialogBox {
public:
    // The items' ids.
    static constexpr int kFolderCombo = 0x471;
    static constexpr int kUpButton = 0x4A0;
    static constexpr int kFileList = 0x460;
    static constexpr int kNameEdit = 0x480;
    static constexpr int kTypeCombo = 0x470;

    FileDialogBox(OPENFILENAME& ofn, bool open);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnFolderChosen();
    void OnTypeChosen();
    void OnUp();
    void OnSelectionChanged(NMHDR* header, LRESULT* result);
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);

    void ShowFolder(const std::string& folder);
    void FillFolders();
    void FillList();
    std::vector<int> SelectedEntries() const;
    // The names typed: several in double quotes, else the whole text.
    std::vector<std::string> TypedNames() const;
    std::string WithDefaultExtension(std::string path) const;
    // False (after telling the user) when the path may not be taken.
    bool MayTake(const std::string& path) const;
    bool WriteResult(const std::vector<std::string>& paths);

    OPENFILENAME& ofn_;
    const bool open_;
    CString title_;
    std::string folder_;
    // The folders of the drop-down, in its order.
    std::vector<std::string> folderChoices_;
    // The filters: name and patterns.
    std::vector<std::pair<std::string, std::string>> filters_;
    std::string patterns_;
    FolderListing listing_;
    FolderListing::Order order_ = FolderListing::Order::Name;
    bool ascending_ = true;
};

}  // namespace plat::detail
