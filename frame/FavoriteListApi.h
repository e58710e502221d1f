#pragma once
// The names of the user's favourite indicator combinations listed in a
// control, for every window that offers them. Main thread only.

class CComboBox;
class CListBox;

// Adds the names to the list box; without one, to the navigator bar's
// favourites tree under a root "我的收藏夹" (nothing without that tree).
void FillFavoriteEntries(CListBox* list);
// Replaces the combo box's items with the names; with no names the combo
// box keeps what it holds.
void FillFavoriteCombo(CComboBox* combo);
