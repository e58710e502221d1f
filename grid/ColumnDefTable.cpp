/*
 * Builds the program's column groups from a fixed table. Each definition starts with the general
 * defaults, takes the built-in values of its field, and is then added to its group, where an entry
 * of the column file may override them. A group is registered only when it is filled; the linked
 * sets are made as soon as their group is registered, and the hook for writing back is set last.
 */
#include <memory>
#include <utility>
#include <vector>

#include "grid/ColumnDefApi.h"

// The built-in column groups and their definitions.

namespace {

// Field ids from first to last, in ascending order.
struct FieldRun {
    WORD first;
    WORD last;
};

struct BuiltInGroup {
    const char* name;
    std::size_t tableSize;
    std::uint8_t kind;
    std::uint8_t flags;
    std::vector<FieldRun> runs;
};

constexpr std::uint8_t kLoad = ColumnGroup::kLoadFlag;

// The field and data columns of the detail tables are shown as they are
// built: they read no file entry and no title.
constexpr WORD kDetailFieldColumn = 11080;
constexpr WORD kDetailDataColumn = 11081;

// The runs are entered in the order given, not by id: the first group starts with 10047 and 10058,
// then goes on with 10048. The last group has no runs because FindColumnDef makes its definitions
// when they are first asked for.
const BuiltInGroup kBuiltInGroups[] = {
    {"股票行情字段", 100, ColumnGroup::kOrdinary, kLoad, {{10047, 10047}, {10058, 10058}, {10048, 10057}, {10059, 10077}}},
    {"明细表",
     150,
     ColumnGroup::kOrdinary,
     kLoad,
     {{11000, 11008},
      {11020, 11028},
      {11040, 11050},
      {11082, 11087},
      {11066, 11067},
      {11069, 11069},
      {11068, 11068},
      {11070, 11070},
      {kDetailDataColumn, kDetailDataColumn},
      {kDetailFieldColumn, kDetailFieldColumn},
      {11090, 11094}}},
    {"股票扩展行情", 50, ColumnGroup::kOrdinary, kLoad, {{10102, 10146}}},
    {"股本数据", 20, ColumnGroup::kOrdinary, kLoad, {{11151, 11159}}},
    {"财务数据", 50, ColumnGroup::kOrdinary, kLoad, {{11172, 11199}}},
    {"期货行情", 50, ColumnGroup::kOrdinary, kLoad, {{10152, 10161}, {10170, 10191}}},
    {"资讯/EMAIL字段", 30, ColumnGroup::kInformation, kLoad, {{11726, 11748}}},
    {"联动分析", 100, ColumnGroup::kOrdinary, kLoad, {{11223, 11271}}},
    {"自定义", 200, ColumnGroup::kCustom, kLoad, {{11324, 11523}}},
    {"内部使用", 200, ColumnGroup::kInternal, kLoad | ColumnGroup::kKeepTitleFlag, {}},
};

bool IsBetween(WORD id, WORD first, WORD last) { return id >= first && id <= last; }

// The built-in values where a field differs from the defaults.
void SetBuiltInValues(WORD id, ColumnDef& def) {
    if (id == 10047 || id == 10058 || IsBetween(id, 10128, 10146)) def.cellFormat = 0x27;
    if (id == 10075 || id == 10077) def.colorId = 2;
    if (IsBetween(id, 11082, 11087)) def.width = 9;
    if (id == 11066 || id == 11067) {
        def.titleFormat = 2;
        def.width = 9;
    }
    if (id == 11069) {
        def.titleFormat = 2;
        def.width = 11;
    }
    if (id == 11068 || id == 11070) {
        def.cellFormat = 0x27;
        def.titleFormat = id == 11068 ? 0 : 2;
        def.width = 25;
    }
    // The default format 0x26 without DT_RIGHT, so this column's text is aligned left.
    if (id == kDetailFieldColumn) def.cellFormat = 0x24;
    if (id == kDetailDataColumn) def.cellMask = 0x26;
    // Holds for the whole user group; DefineUserColumn later sets both words to kNotSet for a
    // field it defines.
    if (IsBetween(id, 11324, 11523)) {
        def.columnStyle = 0x175;
        def.titleFormat = 0x26;
    }
    // Comes after every width above, so that both widths agree; a file entry applied later sets
    // the two together again.
    def.savedWidth = static_cast<std::uint8_t>(def.width);
}

void AddBuiltInDefs(ColumnGroup& group, const BuiltInGroup& builtIn) {
    for (const FieldRun& run : builtIn.runs) {
        for (int id = run.first; id <= run.last; ++id) {
            const auto fieldId = static_cast<WORD>(id);
            auto def = std::make_unique<ColumnDef>(fieldId);
            SetBuiltInValues(fieldId, *def);
            // PutColumnDef skips the loading, so these two keep their decimal ids as titles,
            // "11080" and "11081". Their entries are still written when the group is released.
            if (fieldId == kDetailFieldColumn || fieldId == kDetailDataColumn) {
                group.PutColumnDef(fieldId, std::move(def));
            } else {
                group.AddColumnDef(fieldId, std::move(def), builtIn.name);
            }
        }
    }
}

// Must run after "股票扩展行情" is registered, as LinkColumnDefs finds definitions through the registry
// and passes over missing ones. The master is the highest id of its set: 10134 heads 10133 and
// 10132.
void LinkBuiltInDefs() {
    LinkColumnDefs("飘红天数", 10129, {10128, -1});
    LinkColumnDefs("飘绿天数", 10131, {10130, -1});
    LinkColumnDefs("增仓天数", 10134, {10133, 10132, -1});
    LinkColumnDefs("减仓天数", 10137, {10136, 10135, -1});
    LinkColumnDefs("当日增仓", 10140, {10139, 10138, -1});
    LinkColumnDefs("3日增仓", 10143, {10142, 10141, -1});
    LinkColumnDefs("5日增仓", 10146, {10145, 10144, -1});
}

}  // namespace

void BuildColumnDefTable() {
    // A second call leaves the existing definitions alone, so pointers held to them stay valid.
    if (IsColumnDefTableBuilt()) return;
    for (const BuiltInGroup& builtIn : kBuiltInGroups) {
        auto group = std::make_unique<ColumnGroup>(builtIn.tableSize, builtIn.kind, builtIn.flags);
        AddBuiltInDefs(*group, builtIn);
        RegisterColumnGroup(builtIn.name, std::move(group));
        if (CString(builtIn.name) == "股票扩展行情") LinkBuiltInDefs();
    }
    WriteColumnDefsBackAtEnd();
}
