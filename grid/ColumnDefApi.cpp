/*
 * Finds column definitions by field id and keeps them in step with the column file. An id leads
 * through the fixed ranges to a group name, the name through the registry to a group, and the
 * group, which owns its definitions, to the definition. A separate list keeps the order of
 * registration, since the map has none. The table has to be built before lookups find anything; at
 * the program's end a flush hook releases the groups, which writes their definitions back. User
 * fields are also marked as taken in the application profile.
 */
#include "grid/ColumnDefApi.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/AppProfile.h"

namespace {

using ColumnGroupMap = std::unordered_map<std::string, std::unique_ptr<ColumnGroup>>;

ColumnGroupMap& ColumnGroupRegistry() {
    static ColumnGroupMap registry;
    return registry;
}

// The group names in registration order, for the lists that offer them.
std::vector<std::string>& ColumnGroupOrder() {
    static std::vector<std::string> order;
    return order;
}

// Definitions of deleted user fields, kept for the grid items that point
// to them until the registry goes.
std::vector<std::unique_ptr<ColumnDef>>& RetiredColumnDefs() {
    static std::vector<std::unique_ptr<ColumnDef>> retired;
    return retired;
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

// Both ends of a range belong to it and no two ranges overlap, so the order of the search does not
// matter. For example 10101 falls in the second range, while 10100 and 10151 fall in none.
constexpr ColumnGroupRange kColumnGroupRanges[] = {
    {10000, 10099, "股票行情字段"}, {10101, 10150, "股票扩展行情"}, {10152, 10201, "期货行情"},
    {11000, 11150, "明细表"},       {11151, 11170, "股本数据"},     {11172, 11221, "财务数据"},
    {11223, 11322, "联动分析"},     {11324, 11523, "自定义"},       {11525, 11724, "内部使用"},
    {11726, 11755, "资讯/EMAIL字段"},
};

constexpr int kOnDemandWidth = 12;
constexpr char kUserGroup[] = "自定义";
// An indicator column: text, data, colours, format and the indicator bit.
constexpr int kUserColumnMask = 0x1000075;

CString ColumnPropertyFile() { return GetAppPath(kPathSetting) + "ColProperty.cfg"; }

// The same decimal key is used in the column file and in the application profile, so 11324 is
// stored under "11324" in both.
CString FieldKey(WORD fieldId) {
    CString key;
    key.Format("%i", static_cast<int>(fieldId));
    return key;
}

}  // namespace

// A group freed by ReleaseColumnGroup alone leaves an empty slot behind, and that still counts as
// built.
bool IsColumnDefTableBuilt() { return !ColumnGroupRegistry().empty(); }

void WriteColumnDefsBackAtEnd() {
    // One hook at a time: further calls do nothing until ReleaseColumnDefTable has set the hook
    // back to 0, after which a rebuilt table can be hooked again.
    if (WriteBackHook() == 0) WriteBackHook() = plat::AddFlushHook(ReleaseColumnDefTable);
}

void ReleaseColumnDefTable() {
    if (WriteBackHook() != 0) plat::RemoveFlushHook(WriteBackHook());
    WriteBackHook() = 0;
    ColumnGroupMap& registry = ColumnGroupRegistry();
    std::vector<CString> names;
    for (const auto& entry : registry) names.emplace_back(entry.first);
    // Each group is written back here, before the map is cleared; clearing alone would free the
    // definitions without saving them.
    for (const CString& name : names) ReleaseColumnGroup(name);
    registry.clear();
    ColumnGroupOrder().clear();
    RetiredColumnDefs().clear();
}

void ReleaseColumnGroup(const CString& groupName) {
    auto it = ColumnGroupRegistry().find(groupName.str());
    if (it == ColumnGroupRegistry().end() || !it->second) return;
    // Moving the group out empties its slot, so lookups give null from here on and a second
    // release returns early. The group is freed when this function returns, on the path without
    // the load flag too, where nothing is written.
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

// Gives null both for an unknown name and for a group already released whose slot remains.
ColumnGroup* FindColumnGroup(const CString& groupName) {
    auto it = ColumnGroupRegistry().find(groupName.str());
    return it == ColumnGroupRegistry().end() ? nullptr : it->second.get();
}

std::vector<CString> GetColumnGroupNames() {
    std::vector<CString> names;
    for (const std::string& name : ColumnGroupOrder()) {
        if (FindColumnGroup(CString(name.c_str())) != nullptr) names.emplace_back(name.c_str());
    }
    return names;
}

void RegisterColumnGroup(const CString& groupName, std::unique_ptr<ColumnGroup> group) {
    if (groupName.IsEmpty() || !group) return;
    // A new name gets an empty slot here. A name with a live group keeps its place in the order
    // list, and the assignment below frees the old group without writing it back.
    std::unique_ptr<ColumnGroup>& slot = ColumnGroupRegistry()[groupName.str()];
    if (!slot) {
        // A released group's name may still be listed.
        std::erase(ColumnGroupOrder(), groupName.str());
        ColumnGroupOrder().push_back(groupName.str());
    }
    slot = std::move(group);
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
    // Only the internal group makes definitions on demand: 11600 gets one at its first lookup,
    // while a missing id of another group stays null.
    if (group->GetKind() != ColumnGroup::kInternal) return nullptr;
    auto def = std::make_unique<ColumnDef>(fieldId);
    def->width = kOnDemandWidth;
    def->savedWidth = kOnDemandWidth;
    ColumnDef* made = def.get();
    // The width of 12 is set before this call because a file entry applied inside it may replace
    // it. The raw pointer was taken earlier since ownership moves into the group here.
    group->AddColumnDef(fieldId, std::move(def), groupName);
    return made;
}

CString GetColumnTitle(WORD fieldId) {
    const ColumnDef* def = FindColumnDef(fieldId);
    return def ? def->title : CString("无");
}

// The pointer leads into the shared definition, so a value set through it goes into the file at
// the group's next write back.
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
        // Set only once a linked definition is found, so a master whose linked ids all lack
        // definitions keeps its link title as it was.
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

namespace {

bool IsUserField(WORD fieldId) { return fieldId >= kFirstUserField && fieldId <= kLastUserField; }

// The application profile's entry that takes the id.
CString UserFieldEntry(WORD fieldId) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->GetProfileString(kUserGroup, FieldKey(fieldId), "") : CString();
}

void SetUserFieldEntry(WORD fieldId, LPCTSTR value) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileString(kUserGroup, FieldKey(fieldId), value);
    }
}

}  // namespace

// Searches upwards, so the lowest free id wins: with 11324 and 11325 taken it gives 11326, and a
// freed id is used again before higher ones. The 0 for a full range is refused by
// DefineUserColumn.
WORD NextFreeUserFieldId() {
    for (int id = kFirstUserField; id <= kLastUserField; ++id) {
        if (UserFieldEntry(static_cast<WORD>(id)).IsEmpty()) return static_cast<WORD>(id);
    }
    return 0;
}

ColumnDef* DefineUserColumn(WORD fieldId, const CString& name) {
    ColumnGroup* group = FindColumnGroup(kUserGroup);
    if (group == nullptr || !IsUserField(fieldId) || name.IsEmpty()) return nullptr;
    // Built only to run the constructor's rules for default formats and width: a name of length 4
    // gives width 8, one of length 70 would give 140 and is held at 127.
    ColumnDef made(name, kUserColumnMask, ColumnDef::kNotSet, ColumnDef::kNotSet, ColumnDef::kNotSet,
                   2 * name.GetLength());
    ColumnDef* def = group->Find(fieldId);
    if (def == nullptr) {
        // PutColumnDef rather than AddColumnDef, as the values come from the code below and
        // neither a file entry nor a loaded title is wanted.
        group->PutColumnDef(fieldId, std::make_unique<ColumnDef>(fieldId));
        def = group->Find(fieldId);
    }
    // Copied member by member because grids may point to this definition and its copy assignment
    // is deleted. The saved width follows when WriteColumnProperty saves the entry.
    def->title = made.title;
    def->cellMask = made.cellMask;
    def->cellFormat = made.cellFormat;
    def->columnStyle = made.columnStyle;
    def->titleFormat = made.titleFormat;
    def->colorId = ColumnDef::kNotSet;
    def->width = made.width;
    WriteColumnProperty(fieldId, def, kUserGroup);
    // Taken at once, so that the next new field gets another id.
    SetUserFieldEntry(fieldId, name);
    return def;
}

void DeleteUserColumn(WORD fieldId) {
    ColumnGroup* group = FindColumnGroupOfField(fieldId);
    if (group == nullptr || group->GetKind() != ColumnGroup::kCustom) return;
    SetUserFieldEntry(fieldId, nullptr);
    IniWriteString(kUserGroup, FieldKey(fieldId), nullptr, ColumnPropertyFile());
    // Out of the group, the definition is no longer written back at release, which would put the
    // removed entry into the file again. Defining the id anew makes a fresh object; the retired
    // one stays as it was.
    if (std::unique_ptr<ColumnDef> def = group->RemoveColumnDef(fieldId)) RetiredColumnDefs().push_back(std::move(def));
}
