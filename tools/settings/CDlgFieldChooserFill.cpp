// The chooser's lists and group combo filled from column groups, field
// groups and ranking items.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "grid/RankingMenuItem.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileText.h"
#include "shell/PageFrame.h"
#include "shell/CPageRegistry.h"
#include "shell/PageFrameApi.h"
#include "tools/settings/CDlgFieldChooser.h"
#include "tools/settings/FieldListApi.h"
#include "tools/settings/SortItemMapApi.h"
#include "tools/settings/SchemeTemplApi.h"
#include "platform/win/WindowApi.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

namespace {

// The field id rides along as item data, set at the index AddString returns, so it stays with its
// title wherever the list box puts the item.
void AppendField(CListBox& list, const CString& text, WORD field) { list.SetItemData(list.AddString(text), field); }

}  // namespace

// The fill helper's result only tells empty from filled; the count returned is read from the list
// afterwards. The helpers empty the target themselves, but the linked pages are appended to the
// other list as it stands, so that one has to come in empty.
int CDlgFieldChooser::FillFieldList(FillKind kind, CListBox& target, const CString& source, CListBox* other,
                                    const CString& select, CKxSplitViewBase* owner) {
    // Filled with redraw off, the list lays itself out and paints once.
    target.SetRedraw(FALSE);
    int filled = 0;
    switch (kind) {
    case kFillFieldGroup: filled = FillFromFieldGroup(target, source); break;
    case kFillColumnGroup: filled = FillColumnGroupFields(target, source, other, m_nMode == kStarAxesTemplate); break;
    case kFillRankingItems: filled = FillFromRankingItems(target); break;
    case kFillLinkedPages: filled = FillFromLinkedPages(target, other, owner); break;
    }
    if (filled > 0) SelectFieldTitle(target, select);
    target.SetRedraw(TRUE);
    return filled == 0 ? 0 : target.GetCount();
}

// A file that cannot be read becomes an empty text, so its groups simply have no keys.
plat::ProfileText CDlgFieldChooser::ReadFieldGroups() {
    return plat::ProfileText(plat::ReadFileContents(GetTemplFilePath(kTemplColumnGroup).str()).value_or(std::string()));
}

int CDlgFieldChooser::FillFromFieldGroup(CListBox& target, const CString& name) {
    target.ResetContent();
    if (name.IsEmpty()) return 0;
    // The file read once rather than once a key, and while the dialog
    // opens not again.
    std::optional<plat::ProfileText> read;
    // The optional sits outside the condition because groups may refer to it until the loop ends.
    if (m_openingGroups == nullptr) read.emplace(ReadFieldGroups());
    const plat::ProfileText& groups = m_openingGroups != nullptr ? *m_openingGroups : *read;
    for (const std::string& key : groups.KeyNames(name.str())) {
        const std::string value = groups.Value(name.str(), key);
        if (value.empty()) continue;
        // The stored text is cut to 16 bits, and text that is no number gives 0. An id without a
        // column definition is left out of the list, so the count returned can be below the number
        // of keys in the group.
        const auto field = static_cast<WORD>(std::atoi(value.c_str()));
        if (const ColumnDef* def = FindColumnDef(field)) AppendField(target, def->title, field);
    }
    return target.GetCount();
}

// Besides listing the fields, this hands each listed item's record to the sort item map.
// SyncSortNames and SaveRankingItems look up the two labels there, so the fill has to run before
// either can find a stored name.
int CDlgFieldChooser::FillFromRankingItems(CListBox& target) {
    target.ResetContent();
    for (const RankingMenuEntry& entry : ReadRankingMenuItems()) {
        const auto field = static_cast<WORD>(entry.item.fieldId);
        const ColumnDef* def = FindColumnDef(field);
        if (def == nullptr) continue;
        AppendField(target, def->title, field);
        KeepSortItem(entry.item);
    }
    return target.GetCount();
}

// The item data is the view's window handle, which SavePageLinks turns back into a view. The
// owner's links are read once, as decimal ids, and compared as text with each view's own id.
// Without an owner or a view array, both lists get nothing.
int CDlgFieldChooser::FillFromLinkedPages(CListBox& target, CListBox* other, CKxSplitViewBase* owner) {
    target.ResetContent();
    const std::vector<HWND>* views = owner != nullptr ? owner->GetFrameViewArray() : nullptr;
    if (views == nullptr) return 0;
    std::vector<CString> linked;
    GetPageRegistry()->ParsePageList(DecimalKey(owner->GetSplitViewId()), linked, nullptr);
    int number = 0;
    for (HWND handle : *views) {
        CViewCutPage* view = ::IsWindow(handle) ? ViewOfPage(PageOfWindow(CWnd::FromHandlePermanent(handle))) : nullptr;
        if (view == nullptr || view == owner) continue;
        const CString title = view->GetTitleText();
        if (title.IsEmpty()) continue;
        CString text;
        // The number advances only for a view that is listed. With the views A, the owner, an
        // untitled one and B, the items are "1、A" and "2、B".
        text.Format("%i、%s", ++number, title.GetString());
        target.SetItemData(target.AddString(text), handle.value);
        const CString id = DecimalKey(view->GetSplitViewId());
        if (other != nullptr && std::find(linked.begin(), linked.end(), id) != linked.end()) {
            // The linked pages go in by the frame's order of views, not by the order in which
            // their ids were saved, and carry the same number as in the available list.
            other->SetItemData(other->AddString(text), handle.value);
        }
    }
    return target.GetCount();
}

void CDlgFieldChooser::FillGroupCombo(const CString& select, const CString& leftOut) {
    FillColumnGroupNames(m_columnGroups, select, leftOut, m_nMode == kStarAxesTemplate);
}

// A page without a table window, or with one of another type, gives an empty name, for which
// FillFromFieldGroup lists nothing.
CString CDlgFieldChooser::ActiveGridFieldGroup() const {
    PageParts* page = ActivePage(GetActiveChildFrame());
    auto* table = page != nullptr ? dynamic_cast<CTableBaseWnd*>(page->TableWindow()) : nullptr;
    CKxGridTable* grid = table != nullptr ? table->GetActiveTable() : nullptr;
    return grid != nullptr ? grid->GetDefaultTabHeader() : CString();
}
