#pragma once
// The favourites and history window of the HTML manager view: a sizable
// modeless window whose tree lists the favourites folder (sub-folders and
// ".url" shortcuts) or the history of visited addresses, newest first.
// Choosing a shortcut or a history entry shows its address in the
// information page of the active page frame. Its place on the screen is
// kept in the application profile ("Favorite") when it closes.
//
// One at a time: the creator keeps it in a pointer it hands to the
// constructor, sets m_strFolder, makes the window from IDD and shows it;
// the window deletes itself once closed, clearing that pointer.

#include "info/CKxDirTreeCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CKxHtmlManView;

class CKxDialogFavHis : public CZelBaseDialog {
    DECLARE_DYNAMIC(CKxDialogFavHis)
public:
    static constexpr UINT IDD = 145;
    static constexpr int IDC_FAVORITES = 10274;
    static constexpr int IDC_HISTORY = 10275;
    static constexpr int IDC_SETTINGS = 10276;
    static constexpr int IDC_ORGANIZE = 10277;
    static constexpr int IDC_TREE = 1015;
    static constexpr int kModeFavorites = 0;
    static constexpr int kModeHistory = 1;
    static constexpr int kModeRefilling = -1;
    static constexpr char kPlaceSection[] = "Favorite";

    CKxDialogFavHis(CWnd* pOwner, CKxDialogFavHis** ppSlot);
    ~CKxDialogFavHis() override;

    // The address an Internet shortcut file holds: "BASEURL" of section
    // "DEFAULT", else "URL" of "InternetShortcut"; may be empty.
    static CString ReadShortcutUrl(const CString& path);
    // Shows the address in the active page frame's information page;
    // nothing without a page frame.
    static void OpenUrlInInfoPage(const CString& url);

    // The favourites folder, set before the window is made.
    CString m_strFolder;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFavorites();
    void OnHistory();
    // The owner manager view organises the favourites (then listed
    // afresh) or edits the web views' settings.
    void OnOrganize();
    void OnSettings();
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();

    DECLARE_MESSAGE_MAP()

    CKxDirTreeCtrl m_wndTree;
    int m_nMode = kModeFavorites;

private:
    // The owner when it is an HTML manager view, else null.
    CKxHtmlManView* OwnerManager() const;
    void MoveToStoredPlace();
    void StorePlace();
    void OpenChosenShortcut(HTREEITEM hItem);
};
