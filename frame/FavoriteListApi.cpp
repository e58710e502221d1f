/*
 * Reads the favourite names afresh on each call and adds them, in the order GetFavoriteEntryNames
 * gives, to a list box, the navigator bar's favourites tree or a combo box.
 */
#include "frame/FavoriteListApi.h"

#include <vector>

#include "formula/FavoriteEntryApi.h"
#include "frame/NavigatorBarApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CTreeCtrl.h"
#include "shell/CDlgToolBarNavigator.h"

namespace {

constexpr char kFavouriteRoot[] = "我的收藏夹";
constexpr int kFavouriteRootImage = 0;
constexpr int kFavouriteEntryImage = 5;

CTreeCtrl* FavouriteTree() {
    CDlgToolBarNavigator* bar = GetNavigatorBar(false);
    return bar != nullptr ? dynamic_cast<CTreeCtrl*>(bar->FindPage(CDlgToolBarNavigator::kFavouritesPage)) : nullptr;
}

}  // namespace

void FillFavoriteEntries(CListBox* list) {
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    if (list != nullptr) {
        for (const CString& name : names) list->AddString(name);
        return;
    }
    CTreeCtrl* tree = FavouriteTree();
    if (tree == nullptr) return;
    const HTREEITEM root = tree->InsertItem(kFavouriteRoot, kFavouriteRootImage, kFavouriteRootImage);
    // The root's handle goes along as the parent, so the names hang below it instead of standing
    // beside it.
    for (const CString& name : names) tree->InsertItem(name, kFavouriteEntryImage, kFavouriteEntryImage, root);
}

void FillFavoriteCombo(CComboBox* combo) {
    std::vector<CString> names;
    // The names are counted before ResetContent, because clearing first would lose the old items
    // when there is nothing to replace them.
    if (combo == nullptr || GetFavoriteEntryNames(names) == 0) return;
    combo->ResetContent();
    for (const CString& name : names) combo->AddString(name);
}
