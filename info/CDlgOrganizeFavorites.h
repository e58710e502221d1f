#pragma once
// "整理收藏夹": the favourites folder as a tree of its sub-folders and
// shortcuts, where the user makes a folder, renames, moves into another
// folder of the favourites, or deletes the chosen entry. Every name the
// user gives is a bare name inside the favourites folder; a shortcut keeps
// its ".url". The tree is read again after each change.

#include "info/CKxDirTreeCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgOrganizeFavorites : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDlgOrganizeFavorites)
public:
    static constexpr UINT IDD = 146;
    static constexpr int IDC_TREE = 10290;
    static constexpr int IDC_NEW_FOLDER = 10291;
    static constexpr int IDC_RENAME = 10292;
    static constexpr int IDC_MOVE = 10293;
    static constexpr int IDC_DELETE = 10294;

    // The folder ends in "\".
    CDlgOrganizeFavorites(const CString& folder, CWnd* pParent);
    ~CDlgOrganizeFavorites() override;

    CKxDirTreeCtrl& GetTree() { return m_wndTree; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A new folder in the chosen folder (the chosen shortcut's folder, or
    // the favourites folder).
    void OnNewFolder();
    void OnRename();
    // The chosen entry into a folder picked from a menu of the favourites'
    // folders.
    void OnMove();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

    CKxDirTreeCtrl m_wndTree;

private:
    // The chosen entry's path ("" for none) and whether it is a folder.
    CString ChosenPath(bool* folder) const;
    // The folder new entries go to, ending in "\".
    CString ChosenFolder() const;
    // The name asked for, reduced to a bare name; empty when cancelled or
    // when the name cannot stand in a folder (said to the user).
    CString AskName(LPCTSTR title, const CString& proposed);
    // Moves or renames; tells the user when the target exists.
    bool MoveEntry(const CString& from, const CString& to);
    // The tree read again from the folder.
    void Reload();

    CString m_strFolder;
};
