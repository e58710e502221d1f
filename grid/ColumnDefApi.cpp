#include "grid/ColumnDefApi.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/core/ProcessApi.h"

namespace {

using ColumnGroupMap = std::unordered_map<std::string, std::unique_ptr<ColumnGroup>>;

ColumnGroupMap& ColumnGroupRegistry() {
    static ColumnGroupMap registry;
    return registry;
}

// The hook that writes the definitions back when the program ends (closing
// the main frame ends it); 0 while the registry is empty.
int& WriteBackHook() {
    static int hook = 0;
    return hook;
}

struct ColumnGroupRange {
    WORD first;
    WORD last;
    const char* name;
};

constexpr ColumnGroupRange kColumnGroupRanges[] = {
    {10000, 10099, "股票行情字段"}, {10101, 10150, "股票扩展行情"}, {10152, 10201, "期货行情"},
    {11000, 11150, "明细表"},       {11151, 11170, "股本数据"},     {11172, 11221, "财务数据"},
    {11223, 11322, "联动分析"},     {11324, 11523, "自定义"},       {11525, 11724, "内部使用"},
    {11726, 11755, "资讯/EMAIL字段"},
};

constexpr int kOnDemandWidth = 12;

CString ColumnPropertyFile() { return GetAppPath(kPathSetting) + "ColProperty.cfg"; }

CString FieldKey(WORD fieldId) {
    CString key;
    key.Format("%i", static_cast<int>(fieldId));
    return key;
}

}  // namespace

bool IsColumnDefTableBuilt() { return !ColumnGroupRegistry().empty(); }

void WriteColumnDefsBackAtEnd() {
    if (WriteBackHook() == 0) WriteBackHook() = plat::AddFlushHook(ReleaseColumnDefTable);
}

void ReleaseColumnDefTable() {
    if (WriteBackHook() != 0) plat::RemoveFlushHook(WriteBackHook());
    WriteBackHook() = 0;
    ColumnGroupMap& registry = ColumnGroupRegistry();
    std::vector<CString> names;
    for (const auto& entry : registry) names.emplace_back(entry.first);
    for (const CString& name : names) ReleaseColumnGroup(name);
    registry.clear();
}

void ReleaseColumnGroup(const CString& groupName) {
    auto it = ColumnGroupRegistry().find(groupName.str());
    if (it == ColumnGroupRegistry().end() || !it->second) return;
    std::unique_ptr<ColumnGroup> group = std::move(it->second);
    if (!(group->GetFlags() & ColumnGroup::kLoadFlag)) return;
    // One write for the group: the file is replaced safely on every write.
    std::vector<std::pair<CString, CString>> entries;
    for (WORD fieldId : group->GetFieldIds()) {
        ColumnDef* def = group->Find(fieldId);
        if (!def) continue;
        entries.emplace_back(FieldKey(fieldId), def->SaveProperty());
    }
    if (!entries.empty()) IniWriteSectionValues(groupName, entries, ColumnPropertyFile());
}

ColumnGroup* FindColumnGroup(const CString& groupName) {
    auto it = ColumnGroupRegistry().find(groupName.str());
    return it == ColumnGroupRegistry().end() ? nullptr : it->second.get();
}

void RegisterColumnGroup(const CString& groupName, std::unique_ptr<ColumnGroup> group) {
    if (groupName.IsEmpty() || !group) return;
    ColumnGroupRegistry()[groupName.str()] = std::move(group);
}

CString GetColumnGroupName(WORD fieldId) {
    for (const ColumnGroupRange& range : kColumnGroupRanges) {
        if (fieldId >= range.first && fieldId <= range.last) return range.name;
    }
    return CString();
}

ColumnGroup* FindColumnGroupOfField(WORD fieldId) { return FindColumnGroup(GetColumnGroupName(fieldId)); }

ColumnDef* FindColumnDef(WORD fieldId) {
    const CString groupName = GetColumnGroupName(fieldId);
    ColumnGroup* group = FindColumnGroup(groupName);
    if (!group) return nullptr;
    if (group->Contains(fieldId)) return group->Find(fieldId);
    if (group->GetKind() != ColumnGroup::kInternal) return nullptr;
    auto def = std::make_unique<ColumnDef>(fieldId);
    def->width = kOnDemandWidth;
    def->savedWidth = kOnDemandWidth;
    ColumnDef* made = def.get();
    group->AddColumnDef(fieldId, std::move(def), groupName);
    return made;
}

CString GetColumnTitle(WORD fieldId) {
    const ColumnDef* def = FindColumnDef(fieldId);
    return def ? def->title : CString("无");
}

int* GetColumnFlags(WORD fieldId) {
    ColumnDef* def = FindColumnDef(fieldId);
    return def ? &def->columnStyle : nullptr;
}

int* GetColumnTitleFormat(WORD fieldId) {
    ColumnDef* def = FindColumnDef(fieldId);
    return def ? &def->titleFormat : nullptr;
}

void LinkColumnDefs(const CString& linkTitle, WORD masterId, std::initializer_list<int> linkedIds) {
    ColumnDef* master = FindColumnDef(masterId);
    if (!master) return;
    for (int id : linkedIds) {
        if (id == -1 || id == 0) break;
        ColumnDef* linked = FindColumnDef(static_cast<WORD>(id));
        if (!linked) continue;
        master->linkTitle = linkTitle;
        master->linkedDefs.push_back(linked);
    }
}

bool ReadColumnProperty(WORD fieldId, CString& value, const CString& groupName) {
    const CString file = ColumnPropertyFile();
    return IniReadString(groupName, FieldKey(fieldId), value, file) != FALSE;
}

void WriteColumnProperty(WORD fieldId, ColumnDef* def, LPCTSTR groupName, LPCTSTR filePath) {
    if (!def) return;
    const CString file = filePath ? CString(filePath) : ColumnPropertyFile();
    const CString section = groupName ? CString(groupName) : GetColumnGroupName(fieldId);
    IniWriteString(section, FieldKey(fieldId), def->SaveProperty(), file);
}
