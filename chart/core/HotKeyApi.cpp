/*
 * Keeps the program-wide hot-key tables in step with the settings list. The tables own the
 * entries, and list rows only carry raw pointers to them as item data. FillHotKeyList hands these
 * pointers out, and ApplyHotKeysFromList takes them back and binds each entry's page name and key.
 * Emptying the tables frees the entries, so a list filled before that has to be filled again to be
 * of use.
 */
#include "chart/core/HotKeyApi.h"

#include <algorithm>
#include <memory>

#include "chart/core/HotKeyTables.h"
#include "chart/core/HotKeyTextApi.h"
#include "platform/afx/CListCtrl.h"

namespace {

// The names of the actions that have default entries, by action id.
constexpr const char* kDefaultHotKeyNames[kDefaultHotKeyCount] = {
    "成交明细", "分价表",        "上证领先",      "深证领先", "日线/分时走势切换",
    "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};

// Column 0 holds the action name.
constexpr int kHotKeyKeyColumn = 1;
constexpr int kHotKeyPageColumn = 2;

void AddDefaultHotKeyEntries(HotKeyTables& tables) {
    for (int id = 0; id < kDefaultHotKeyCount; ++id) {
        auto entry = std::make_unique<HotKeyEntry>();
        entry->actionId = id;
        entry->actionName = kDefaultHotKeyNames[id];
        tables.entries.push_back(std::move(entry));
    }
}

// Compares addresses only and does not read through the pointer, so item data that no longer
// belongs to an entry can be tested before it is used.
bool IsHotKeyEntry(const HotKeyTables& tables, const HotKeyEntry* entry) {
    return std::any_of(tables.entries.begin(), tables.entries.end(),
                       [entry](const std::unique_ptr<HotKeyEntry>& held) { return held.get() == entry; });
}

}  // namespace

void SetKeyAction(const HotKeyRecord& record, int actionId) {
    // The table key joins both parts of the record: Ctrl (8) with F5 (0x74) is stored under
    // 0x00740008.
    GetHotKeyTables().keys.SetAt(record.TableKey(), actionId);
}

void SetActionByName(const CString& pageName, int actionId) { GetHotKeyTables().names.SetAt(pageName, actionId); }

// Empty parts are skipped, since an empty record would otherwise bind table key 0. Bindings are
// only added or replaced: a key the entry had earlier stays bound until the tables are reset.
void ApplyHotKeyEntry(const HotKeyEntry& entry) {
    if (!entry.pageName.IsEmpty()) SetActionByName(entry.pageName, entry.actionId);
    if (!entry.key.IsEmpty()) SetKeyAction(entry.key, entry.actionId);
}

void ApplyHotKeysFromList(CListCtrl* list) {
    const HotKeyTables& tables = GetHotKeyTables();
    // As later rows replace earlier ones, the lowest row wins when two entries share a key or a
    // page name.
    for (int row = 0, rows = list->GetItemCount(); row < rows; ++row) {
        const auto* entry = reinterpret_cast<const HotKeyEntry*>(list->GetItemData(row));
        if (entry != nullptr && IsHotKeyEntry(tables, entry)) ApplyHotKeyEntry(*entry);
    }
}

void FillHotKeyList(CListCtrl* list) {
    HotKeyTables& tables = GetHotKeyTables();
    if (tables.entries.empty()) AddDefaultHotKeyEntries(tables);
    for (const std::unique_ptr<HotKeyEntry>& entry : tables.entries) {
        // The returned index is used from here on, as a sorted list may place the row elsewhere
        // than asked.
        const int row = list->InsertItem(list->GetItemCount(), entry->actionName);
        if (row < 0) return;
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(entry.get()));
        list->SetItemText(row, kHotKeyKeyColumn, KeyRecordText(entry->key));
        list->SetItemText(row, kHotKeyPageColumn, entry->pageName);
    }
}

void ResetHotKeys() {
    HotKeyTables& tables = GetHotKeyTables();
    tables.names.RemoveAll();
    tables.keys.RemoveAll();
    tables.entries.clear();
}

void ResetHotKeysToDefaults() {
    ResetHotKeys();
    AddDefaultHotKeyEntries(GetHotKeyTables());
}
