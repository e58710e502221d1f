/*
 * Turns the text of service answers into key and value lists, lookup maps and display tables, and
 * moves them in and out of dialog controls. An action line is first cut into parallel key and
 * value lists; the table fillers then take value i as belonging to key i and cut it further at
 * '|'. Map entries carry a position counted from 0, which the combo box filling uses to list them
 * in order, since walking the map gives no useful order. Except for the plain parsing helpers,
 * functions return 1 for success and 0 for nothing usable.
 */
#include "info/service/ServiceActionText.h"

#include <cstdio>

#include "comm/CUserRights.h"
#include "formula/FormulaText.h"
#include "platform/afx/CComboBox.h"
#include "platform/controls/ComboBoxConstants.h"

namespace {

constexpr char kActionItemSeparator[] = "\x02";
// Ten because f[9] is the highest field FillRankTables reads.
constexpr int kRankFieldsWanted = 10;
constexpr int kRankFieldsFirst = 9;
constexpr int kServiceFields = 4;

// The text before the first separator and the rest (empty without one).
void SplitAtFirst(const CString& text, char separator, CString& head, CString& rest) {
    // Only the first separator counts, so later ones stay in the rest: "a|b|c" gives "a" and
    // "b|c".
    const int at = text.Find(separator);
    head = at < 0 ? text : text.Left(at);
    rest = at < 0 ? CString() : text.Mid(at + 1);
}

// Every piece between the separators, empty ones too.
std::vector<CString> SplitFields(const CString& text, char separator) {
    // The result has at least one element, even for empty text, so callers may read element 0
    // unchecked. Keeping empty pieces holds the field numbers steady: "a||b" gives three fields,
    // with "b" still at index 2.
    std::vector<CString> fields;
    int start = 0;
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
        fields.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.Mid(start));
    return fields;
}

// Leading digits are enough, so "12x" reads as 12. Without a number the variable keeps what the
// caller put there, which is why callers set it first.
bool ReadUnsigned(const CString& text, UINT& number) { return std::sscanf(text, "%u", &number) == 1; }

int ReadInt(const CString& text) {
    int number = 0;
    std::sscanf(text, "%d", &number);
    return number;
}

// Guards the loops that index both lists with one counter, and the reading of values[0].
bool SameCounts(const std::vector<CString>& keys, const std::vector<CString>& values) {
    return !keys.empty() && keys.size() == values.size();
}

// Row 0 holds the titles, so data row n goes to index n counted from 1; cells not filled later
// stay empty.
ServiceTable TitledTable(std::size_t rows, std::initializer_list<const char*> titles) {
    ServiceTable table(rows + 1, std::vector<CString>(titles.size()));
    std::size_t column = 0;
    for (const char* title : titles) table[0][column++] = title;
    return table;
}

}  // namespace

// The key is compared without regard to case and the first match wins. Without a match the value
// is left as it was.
int FindKeyValue(LPCTSTR key, CString& value, const std::vector<CString>& lines) {
    for (const CString& line : lines) {
        std::vector<CString> pieces;
        if (TokenizeToArray(line, "=", pieces) >= 2 && pieces[0].CompareNoCase(key) == 0) {
            value = pieces[1];
            return 1;
        }
    }
    return 0;
}

// A result of 0 may mean an absent key, a text without a number or a real 0; FindKeyValue tells
// the first case apart.
int GetKeyValueInt(LPCTSTR key, CString& value, const std::vector<CString>& lines) {
    return FindKeyValue(key, value, lines) ? ReadInt(value) : 0;
}

// For "A=1|x", the separator, then "2|y", the action becomes "Action=A" with a line break, the
// keys 1 and 2 and the values x and y. A line with nothing after '=' still sets the action but
// returns 0 with both lists untouched.
int ParseActionItems(const CString& line, CString& action, std::vector<CString>& keys, std::vector<CString>& values) {
    if (line.IsEmpty()) return 0;
    CString name;
    CString rest;
    SplitAtFirst(line, '=', name, rest);
    action = "Action=" + name + "\r\n";
    if (rest.IsEmpty()) return 0;
    keys.clear();
    values.clear();
    std::vector<CString> items;
    TokenizeToArray(rest, kActionItemSeparator, items);
    for (const CString& item : items) {
        CString key;
        CString value;
        SplitAtFirst(item, '|', key, value);
        keys.push_back(key);
        values.push_back(value);
    }
    return values.empty() ? 0 : 1;
}

int ParseUIntList(const std::vector<CString>& texts, std::vector<UINT>* numbers) {
    if (texts.empty() || !numbers) return 0;
    numbers->clear();
    for (const CString& text : texts) {
        // An unreadable text still takes a place, as 0xFFFFFFFF, so that numbers[i] keeps matching
        // texts[i].
        UINT number = 0xFFFFFFFF;
        if (!ReadUnsigned(text, number)) number = 0xFFFFFFFF;
        numbers->push_back(number);
    }
    return 1;
}

// Searches the whole map, as it is keyed by number and not by position.
int FindKeyByOrder(LONG order, LONG& key, const InfoEntryMap& map) {
    POSITION pos = map.GetStartPosition();
    while (pos) {
        LONG entryKey = 0;
        InfoListEntry entry;
        map.GetNextAssoc(pos, entryKey, entry);
        if (entry.position == order) {
            key = entryKey;
            return 1;
        }
    }
    return 0;
}

// Mode 0 lists positions upwards, any other mode downwards. Positions should run from 0 to count -
// 1 without gaps: a missing one adds no line, and the lines after it move up.
int FillComboFromMap(const InfoEntryMap& map, CComboBox* combo, int mode, int selection) {
    if (!combo || map.GetCount() == 0) return 0;
    combo->ResetContent();
    const LONG count = static_cast<LONG>(map.GetCount());
    // Adds the entry shown at the order; its name (empty for none).
    const auto add = [&map, combo](LONG order) -> CString {
        LONG key = 0;
        InfoListEntry entry;
        if (!FindKeyByOrder(order, key, map) || !map.Lookup(key, entry)) return {};
        const int index = combo->AddString(entry.name);
        // The map key travels with the line, so GetComboSelectedData can give it back whatever the
        // display order.
        combo->SetItemData(index, static_cast<DWORD_PTR>(key));
        return entry.name;
    };
    if (mode == 0) {
        for (LONG order = 0; order < count; ++order) add(order);
        if (selection >= 0 && selection < count) combo->SetCurSel(selection);
        return 1;
    }
    // The user's grade list (text6), the highest grade the user may apply
    // for first.
    std::vector<CString> grades;
    TokenizeToArray(GetUserRights().GradeList(), "\r\n", grades);
    // A grade list overrules the caller's selection; if its first grade matches no entry, nothing
    // is selected here.
    if (!grades.empty()) selection = -1;
    LONG position = selection;
    for (LONG order = count - 1; order >= 0; --order) {
        const CString name = add(order);
        // Listed from the highest order down, the entry of an order stands
        // at count - 1 - order.
        if (selection == -1 && !grades.empty() && !name.IsEmpty() && name.CompareNoCase(grades[0]) == 0) {
            position = count - 1 - order;
        }
    }
    if (position >= 0 && position < count) combo->SetCurSel(position);
    return 1;
}

int FillDepartmentMap(InfoEntryMap& map, const std::vector<CString>& keys, const std::vector<CString>& values,
                      CComboBox* combo, int selection) {
    if (!SameCounts(keys, values)) return 0;
    if (combo) combo->ResetContent();
    map.RemoveAll();
    std::vector<UINT> numbers;
    ParseUIntList(keys, &numbers);
    for (std::size_t i = 0; i < values.size(); ++i) {
        CString name;
        CString rest;
        SplitAtFirst(values[i], '|', name, rest);
        // Under its department number, as the lists look departments up.
        map.SetAt(static_cast<LONG>(numbers[i]), InfoListEntry{static_cast<LONG>(i), name, 0, {}});
    }
    // Mode -1 lists the last department first. Without a combo box the result is 0, although the
    // map has been filled.
    return FillComboFromMap(map, combo, -1, selection);
}

int FillServiceTables(ServiceKindMap& serviceKinds, InfoEntryMap& services, InfoEntryMap& kinds,
                      const std::vector<CString>& keys, const std::vector<CString>& values) {
    if (!SameCounts(keys, values)) return 0;
    serviceKinds.clear();
    services.RemoveAll();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::vector<CString> fields = SplitFields(values[i], '|');
        if (fields.size() < kServiceFields) continue;
        const LONG kind = ReadInt(keys[i]);
        InfoListEntry known;
        // Kinds are added to what the map already holds, while the services are rebuilt. The first
        // name seen for a kind stays.
        if (!kinds.Lookup(kind, known)) {
            kinds.SetAt(kind, InfoListEntry{static_cast<LONG>(kinds.GetCount()), fields[0], 0, {}});
        }
        const LONG service = ReadInt(fields[1]);
        // A service listed under several kinds stays with the first one that took it.
        if (services.Lookup(service, known)) continue;
        const std::vector<CString> parts = SplitFields(fields[2], ',');
        // "X" and "X,0" are kept, "X,1" is left out. Skipped services use up no position, as
        // positions come from the map's count.
        if (parts[0].IsEmpty() || (parts.size() > 1 && ReadInt(parts[1]) > 0)) continue;
        InfoListEntry entry{static_cast<LONG>(services.GetCount()), parts[0], 0, {}};
        if (!fields[3].IsEmpty()) {
            entry.extra = 1;
            entry.extraText = fields[3];
        }
        services.SetAt(service, entry);
        serviceKinds[service] = kind;
    }
    return 1;
}

int FillRankTables(InfoEntryMap& grades, ServiceTable& ranges, ServiceTable& fees, const std::vector<CString>& keys,
                   const std::vector<CString>& values) {
    // Checked before anything is cleared, so a refused answer leaves the old tables standing.
    if (!SameCounts(keys, values) || SplitFields(values[0], '|').size() < kRankFieldsFirst) return 0;
    grades.RemoveAll();
    ranges = TitledTable(values.size(), {"等级", "指标类型", "最小值"});
    fees = TitledTable(values.size(), {"等级", "一月", "季度", "半年"});
    int taken = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::vector<CString> f = SplitFields(values[i], '|');
        if (f.size() < kRankFieldsWanted) continue;
        UINT grade = 0;
        ReadUnsigned(keys[i], grade);
        InfoListEntry entry{taken, f[0], 0, {}};
        if (!f[7].IsEmpty()) {
            UINT value = 0;
            ReadUnsigned(f[7], value);
            entry.extra = static_cast<LONG>(value);
            entry.extraText = f[9];
            entry.extraText.Replace("\x03", "\r\n");
        }
        grades.SetAt(static_cast<LONG>(grade), entry);
        ++taken;
        // Incremented first, so the first grade lands in row 1, below the titles.
        ranges[taken] = {f[0], f[1] + "-" + f[2], f[6]};
        // The fees arrive longest period first: 500, 300, 100 in fields 3 to 5 are shown as 100,
        // 300, 500.
        fees[taken] = {f[0], f[5] + "元", f[4] + "元", f[3] + "元"};
    }
    // One skipped value is enough for 0, though the grades taken remain in the tables.
    return taken == static_cast<int>(values.size()) ? 1 : 0;
}

int GetComboSelectedData(CComboBox* combo, DWORD_PTR& value, int index) {
    value = 0;
    if (!combo) return 0;
    // A negative index asks for the current selection, which is itself negative when nothing is
    // selected.
    if (index < 0) index = combo->GetCurSel();
    if (index < 0) return 0;
    value = combo->GetItemData(index);
    return 1;
}

int GetDlgItemTextTrimmed(CWnd* window, int id, CString& text) {
    text.Empty();
    if (!window) return 0;
    window->GetDlgItemText(id, text);
    // Trims the caller's text in place, so blanks alone count as no input.
    return !text.Trim().IsEmpty();
}

int GetWindowTextTrimmed(CWnd* window, CString& text) {
    text.Empty();
    if (!window) return 0;
    window->GetWindowText(text);
    return !text.Trim().IsEmpty();
}
