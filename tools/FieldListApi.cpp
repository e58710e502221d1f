/*
 * Fills list boxes with the fields of a column group and combo boxes with the group names, and
 * finds rows again by title. Each field row carries its id as item data and may end in a mark that
 * shows the field was found in the other list; SelectFieldTitle strips that mark before it
 * compares. For the star axes, fixed tables leave out some fields and admit only four groups.
 */
#include "tools/FieldListApi.h"

#include <algorithm>

#include "grid/ColumnDefApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/controls/ListBoxConstants.h"

namespace {

constexpr char kFieldChosenMark = '*';
// Never offered for the star-field axes.
constexpr WORD kNoAxisFields[] = {10047, 10058, 10068, 10073, 10074, 10075, 10125};
// The only groups that serve the axes.
constexpr const char* kAxisGroups[] = {"股票行情字段", "股票扩展行情", "股本数据", "财务数据"};

bool IsNoAxisField(WORD field) {
    return std::find(std::begin(kNoAxisFields), std::end(kNoAxisFields), field) != std::end(kNoAxisFields);
}

bool IsAxisGroup(const CString& name) {
    return std::any_of(std::begin(kAxisGroups), std::end(kAxisGroups), [&name](const char* group) { return name == group; });
}

}  // namespace

CString UnmarkedFieldTitle(const CString& text) {
    const int length = text.GetLength();
    // "Price*" gives "Price"; only one mark is removed, and an empty text comes back unchanged.
    return length > 0 && text[length - 1] == kFieldChosenMark ? text.Left(length - 1) : text;
}

int FillColumnGroupFields(CListBox& list, const CString& group, CListBox* other, bool starAxes) {
    const ColumnGroup* fields = FindColumnGroup(group);
    // Returns before ResetContent, so an unknown group leaves the list as it was.
    if (fields == nullptr) return 0;
    list.ResetContent();
    for (WORD field : fields->GetFieldIds()) {
        const ColumnDef* def = fields->Find(field);
        if (def == nullptr || (starAxes && IsNoAxisField(field))) continue;
        // A prefix search, as the list box finds: a title that begins with
        // a chosen one counts as chosen.
        const bool chosen = other != nullptr && other->FindString(-1, def->title) != LB_ERR;
        list.SetItemData(list.AddString(chosen ? def->title + kFieldChosenMark : def->title), field);
    }
    return list.GetCount();
}

void SelectFieldTitle(CListBox& list, const CString& select) {
    if (select.IsEmpty()) {
        list.SetCurSel(0);
        return;
    }
    // When no title matches, the selection stays as it was.
    for (int row = 0; row < list.GetCount(); ++row) {
        CString text;
        list.GetText(row, text);
        if (UnmarkedFieldTitle(text) != select) continue;
        list.SetCurSel(row);
        return;
    }
}

void FillColumnGroupNames(CComboBox& combo, const CString& select, const CString& leftOut, bool starAxes) {
    combo.ResetContent();
    for (const CString& name : GetColumnGroupNames()) {
        // The group left out is matched without regard to case, the one to select exactly.
        if (name.CompareNoCase(leftOut) == 0 || (starAxes && !IsAxisGroup(name))) continue;
        const int index = combo.AddString(name);
        if (name == select) combo.SetCurSel(index);
    }
}
