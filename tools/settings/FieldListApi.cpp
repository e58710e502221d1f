#include "tools/settings/FieldListApi.h"

#include <algorithm>
#include <string>
#include <vector>

#include "grid/ColumnDefApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"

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

// The texts of a list, found as the list box finds them (LB_FINDSTRING):
// an item beginning with the text, ASCII letters in any case. Sorted once,
// so a whole group is marked without a search of the list per field.
class ChosenTitles {
public:
    explicit ChosenTitles(const CListBox* list) {
        if (list == nullptr) return;
        for (int row = 0; row < list->GetCount(); ++row) {
            CString text;
            list->GetText(row, text);
            texts_.push_back(Folded(text));
        }
        std::sort(texts_.begin(), texts_.end());
    }
    bool Holds(const CString& title) const {
        const std::string key = Folded(title);
        const auto found = std::lower_bound(texts_.begin(), texts_.end(), key);
        return found != texts_.end() && found->compare(0, key.size(), key) == 0;
    }

private:
    static std::string Folded(CString text) {
        text.MakeLower();
        return text.str();
    }
    std::vector<std::string> texts_;
};

// A field of a column group as its list shows it.
struct GroupRow {
    CString text;
    WORD field;
};

// The list holds these fields in this order, whatever their marks.
bool ShowsFields(const CListBox& list, const std::vector<GroupRow>& rows) {
    const int count = list.GetCount();
    if (count != static_cast<int>(rows.size())) return false;
    for (int row = 0; row < count; ++row) {
        if (list.GetItemData(row) != rows[row].field) return false;
    }
    return true;
}

}  // namespace

CString UnmarkedFieldTitle(const CString& text) {
    const int length = text.GetLength();
    return length > 0 && text[length - 1] == kFieldChosenMark ? text.Left(length - 1) : text;
}

void ReplaceFieldText(CListBox& list, int index, const CString& text) {
    const DWORD_PTR data = list.GetItemData(index);
    list.DeleteString(static_cast<UINT>(index));
    list.SetItemData(list.InsertString(index, text), data);
}

int FillColumnGroupFields(CListBox& list, const CString& group, CListBox* other, bool starAxes) {
    const ColumnGroup* fields = FindColumnGroup(group);
    if (fields == nullptr) return 0;
    const ChosenTitles chosen(other);
    std::vector<GroupRow> rows;
    for (WORD field : fields->GetFieldIds()) {
        const ColumnDef* def = fields->Find(field);
        if (def == nullptr || (starAxes && IsNoAxisField(field))) continue;
        rows.push_back({chosen.Holds(def->title) ? def->title + kFieldChosenMark : def->title, field});
    }
    // The group shown again: only the marks that changed are rewritten.
    if (ShowsFields(list, rows)) {
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            CString shown;
            list.GetText(row, shown);
            if (shown != rows[row].text) ReplaceFieldText(list, row, rows[row].text);
        }
        return list.GetCount();
    }
    list.ResetContent();
    for (const GroupRow& row : rows) list.SetItemData(list.AddString(row.text), row.field);
    return list.GetCount();
}

void SelectFieldTitle(CListBox& list, const CString& select) {
    if (select.IsEmpty()) {
        list.SetCurSel(0);
        return;
    }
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
        if (name.CompareNoCase(leftOut) == 0 || (starAxes && !IsAxisGroup(name))) continue;
        const int index = combo.AddString(name);
        if (name == select) combo.SetCurSel(index);
    }
}
