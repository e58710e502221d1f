// The chooser's lists and group combo filled from column groups, field
// groups and ranking items.
#include <cstdlib>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "grid/RankingMenuItem.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/CDlgFieldChooser.h"
#include "tools/FieldListApi.h"
#include "tools/SortItemMapApi.h"
#include "tools/SchemeTemplApi.h"
#include "views/CViewCutPage.h"

namespace {

// AddString returns the row the text landed in, which in a sorted list need not be the last, so
// the data goes to that row.
void AppendField(CListBox& list, const CString& text, WORD field) { list.SetItemData(list.AddString(text), field); }

}  // namespace

int CDlgFieldChooser::FillFieldList(FillKind kind, CListBox& target, const CString& source, CListBox* other,
                                    const CString& select) {
    int filled = 0;
    switch (kind) {
    case kFillFieldGroup: filled = FillFromFieldGroup(target, source); break;
    case kFillColumnGroup: filled = FillColumnGroupFields(target, source, other, m_nMode == kStarAxesTemplate); break;
    case kFillRankingItems: filled = FillFromRankingItems(target); break;
    }
    // Nothing is selected when nothing was filled. An unknown column group even leaves the old
    // rows in place, while the two other fills empty the list first.
    if (filled == 0) return 0;
    SelectFieldTitle(target, select);
    return target.GetCount();
}

int CDlgFieldChooser::FillFromFieldGroup(CListBox& target, const CString& name) {
    target.ResetContent();
    if (name.IsEmpty()) return 0;
    std::vector<CString> values;
    IniReadSectionValues(name, values, GetTemplFilePath(kTemplColumnGroup));
    for (const CString& value : values) {
        if (value.IsEmpty()) continue;
        // Narrowed to a WORD, and 0 for a text without a leading number; a value with no column
        // definition adds no row.
        const auto field = static_cast<WORD>(std::atoi(value.GetString()));
        if (const ColumnDef* def = FindColumnDef(field)) AppendField(target, def->title, field);
    }
    return target.GetCount();
}

int CDlgFieldChooser::FillFromRankingItems(CListBox& target) {
    target.ResetContent();
    for (const RankingMenuEntry& entry : ReadRankingMenuItems()) {
        const auto field = static_cast<WORD>(entry.item.fieldId);
        const ColumnDef* def = FindColumnDef(field);
        // Skipped before KeepSortItem as well, so sort items are kept just for the fields that get
        // a row.
        if (def == nullptr) continue;
        AppendField(target, def->title, field);
        KeepSortItem(entry.item);
    }
    return target.GetCount();
}

void CDlgFieldChooser::FillGroupCombo(const CString& select, const CString& leftOut) {
    FillColumnGroupNames(m_columnGroups, select, leftOut, m_nMode == kStarAxesTemplate);
}

// Follows the active page down to its grid: frame, cut page, table window, active table. A page of
// another kind makes a dynamic_cast give null, each later step passes the null on, and the result
// is an empty string.
CString CDlgFieldChooser::ActiveGridFieldGroup() const {
    PageFrame* frame = GetActiveChildFrame();
    auto* view = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    auto* table = view != nullptr ? dynamic_cast<CTableBaseWnd*>(view->GetHostedTable()) : nullptr;
    CKxGridTable* grid = table != nullptr ? table->GetActiveTable() : nullptr;
    return grid != nullptr ? grid->GetDefaultTabHeader() : CString();
}
