/*
 * Builds the table of column definitions, looks fields up by id and compares them with built-in
 * values or with entries of a settings file. That file is the state the steps share: a build reads
 * it and a release writes the definitions back. A test that wants an entry to count therefore
 * writes it before BuildColumnDefTable, and one that checks saved text reads it after
 * ReleaseColumnDefTable. The last test also installs an application profile, in which defining a
 * user column leaves its title.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "grid/ColumnDef.h"
#include "grid/ColumnDefApi.h"
#include "grid/ColumnGroup.h"
#include "grid/GridItem.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/AppProfile.h"
#include "tests/support/FakeProcessControl.h"

namespace columndef_test {

// The name is appended without a separator, so the folder path has to end in one.
CString PropertyFile() { return GetAppPath(kPathSetting) + "ColProperty.cfg"; }

// ASSERT_TRUE leaves only this helper when a write fails; the test is marked failed but its body
// goes on.
void WriteEntry(const char* section, const char* key, const char* value) {
    ASSERT_TRUE(IniWriteString(section, key, value, PropertyFile()));
}

// The result of the read is dropped, so a missing entry comes back as an empty text, which some
// tests compare with.
std::string ReadEntry(const char* section, const char* key) {
    CString value;
    IniReadString(section, key, value, PropertyFile());
    return value.str();
}

std::string Title(WORD fieldId) { return GetColumnTitle(fieldId).str(); }

class ColumnDefTest : public testing::Test {
protected:
    // Runs also after tests that have released the table themselves or never built it, so
    // releasing must do no harm without a table.
    void TearDown() override { ReleaseColumnDefTable(); }
};

TEST_F(ColumnDefTest, TheBuiltGroupsHoldTheirDefinitionsOnceWithStringTitlesAndBuiltInValues) {
    BuildColumnDefTable();
    ColumnDef* name = FindColumnDef(10047);
    // Building again while the table stands must keep its objects, because grid items work on the
    // same definitions; the pointer taken before has to match the one found after.
    BuildColumnDefTable();
    EXPECT_EQ(FindColumnDef(10047), name);

    // The user group has 200 fields, 11324 to 11523, whose two ends are checked below. The last
    // group starts empty because its fields are made when they are first looked up.
    const std::vector<std::pair<const char*, std::size_t>> sizes = {
        {"股票行情字段", 31}, {"明细表", 47},         {"股票扩展行情", 45}, {"股本数据", 9},  {"财务数据", 28},
        {"期货行情", 32},     {"资讯/EMAIL字段", 23}, {"联动分析", 49},     {"自定义", 200}, {"内部使用", 0}};
    for (const auto& [group, size] : sizes) {
        ASSERT_NE(FindColumnGroup(group), nullptr) << group;
        EXPECT_EQ(FindColumnGroup(group)->GetFieldIds().size(), size) << group;
    }

    EXPECT_EQ(Title(10047), "名称");
    EXPECT_EQ(Title(11090), "日期");
    EXPECT_EQ(Title(11250), "B股流通盘市值");
    // A field with a definition but no title text shows its own id as the title.
    EXPECT_EQ(Title(10076), "10076");
    EXPECT_EQ(Title(11324), "11324");
    // The field and data columns of the detail tables never load a title.
    EXPECT_EQ(Title(11081), "11081");
    EXPECT_EQ(Title(11080), "11080");

    // The table's values are hexadecimal here but saved as decimals: 0x27 is the 39 in a saved
    // entry, 0x26 is 38 and 0x175 is 373.
    EXPECT_EQ(name->cellFormat, 0x27);
    EXPECT_EQ(name->cellMask, DefaultCellMask);
    EXPECT_EQ(name->columnStyle, -1);
    EXPECT_EQ(name->width, 8);
    EXPECT_EQ(FindColumnDef(10075)->colorId, 2);
    EXPECT_EQ(FindColumnDef(10049)->cellFormat, DefaultCellFormat);
    const ColumnDef* inner = FindColumnDef(11068);
    EXPECT_EQ((std::vector<int>{inner->cellFormat, inner->titleFormat, inner->width}), (std::vector<int>{0x27, 0, 25}));
    EXPECT_EQ(FindColumnDef(11081)->cellMask, 0x26);
    EXPECT_EQ(FindColumnDef(11080)->cellFormat, 0x24);
    EXPECT_EQ(FindColumnDef(11324)->columnStyle, 0x175);
    EXPECT_EQ(FindColumnDef(11523)->titleFormat, 0x26);
}

TEST_F(ColumnDefTest, FieldsBetweenTheRangesHaveNoGroupAndNoDefinition) {
    BuildColumnDefTable();
    // 11323 and 11524 lie directly below and above the 200 user fields, so an off-by-one at either
    // end of that range fails here.
    for (WORD id : {WORD(9999), WORD(10100), WORD(10151), WORD(11171), WORD(11222), WORD(11323), WORD(11524),
                    WORD(11725), WORD(11756)}) {
        EXPECT_EQ(GetColumnGroupName(id), "") << id;
        EXPECT_EQ(FindColumnDef(id), nullptr) << id;
        // This fixed word marks a field without a definition; one that only lacks a title text
        // would give its number instead.
        EXPECT_EQ(Title(id), "无") << id;
        EXPECT_EQ(GetColumnFlags(id), nullptr) << id;
        EXPECT_EQ(GetColumnTitleFormat(id), nullptr) << id;
    }
    // A field of a group that was never defined has none either.
    EXPECT_EQ(FindColumnDef(10099), nullptr);
    // The group name follows from the id's range alone, so it is found even where no definition
    // exists.
    EXPECT_EQ(GetColumnGroupName(10099), "股票行情字段");

    // The getters return pointers into the definition itself, so a value written through one
    // changes the table for whoever reads the field next.
    int* style = GetColumnFlags(10049);
    ASSERT_NE(style, nullptr);
    *style = 0x20175;
    EXPECT_EQ(FindColumnDef(10049)->columnStyle, 0x20175);
    EXPECT_EQ(GetColumnTitleFormat(10049), &FindColumnDef(10049)->titleFormat);
}

TEST_F(ColumnDefTest, LinkedSetsListTheirMembersUnderTheMaster) {
    BuildColumnDefTable();
    const ColumnDef* red = FindColumnDef(10129);
    EXPECT_EQ(red->linkTitle, "飘红天数");
    EXPECT_EQ(red->linkedDefs, (std::vector<ColumnDef*>{FindColumnDef(10128)}));
    const ColumnDef* five = FindColumnDef(10146);
    EXPECT_EQ(five->linkTitle, "5日增仓");
    // Members stand in the order they were linked, here 10145 before 10144, and a member itself
    // gets no link title.
    EXPECT_EQ(five->linkedDefs, (std::vector<ColumnDef*>{FindColumnDef(10145), FindColumnDef(10144)}));
    EXPECT_EQ(FindColumnDef(10128)->linkTitle, "");

    // Missing linked fields are skipped, the list ends at 0, and without a
    // master nothing happens.
    LinkColumnDefs("新", 10049, {10100, 10050, 0, 10051});
    // 10100 has no definition and is passed over, 10050 is taken, and the 0 stops the list before
    // 10051 is reached.
    EXPECT_EQ(FindColumnDef(10049)->linkedDefs, (std::vector<ColumnDef*>{FindColumnDef(10050)}));
    // Nothing is compared: the call only has to return when the master 10100 is not defined.
    LinkColumnDefs("无主", 10100, {10050, -1});
}

// One round of the test: the text put in the file, then the title and numbers the definition must
// hold after a build.
struct EntryCase {
    const char* value;
    const char* title;
    std::vector<int> values;  // mask, format, style, title format, colour, width
};

TEST_F(ColumnDefTest, AnEntryOfSevenFieldsReplacesTheBuiltInValues) {
    const std::vector<int> builtIn = {0x75, 0x26, -1, -1, -1, 8};
    // Empty fields are dropped before counting, so the doubled separators still leave seven while
    // a missing title leaves six and the entry is ignored. Text that is no number reads as 0, and
    // 2abc as 2. For the widths, 300 - 256 = 44 is kept, but 200 - 256 = -56 and 0 fall back to 8.
    const EntryCase cases[] = {
        {"最新;1;2;3;4;5;10", "最新", {1, 2, 3, 4, 5, 10}},
        {"最新;1;2;3;4;5;10;99", "最新", {1, 2, 3, 4, 5, 10}},
        {"最新;x;2abc;-7;4;5;9", "最新", {0, 2, -7, 4, 5, 9}},
        {"最新;;1;;2;3;4;5;10", "最新", {1, 2, 3, 4, 5, 10}},
        {"最新;1;2;3;4;5", "现价", builtIn},
        {";1;2;3;4;5;6", "现价", builtIn},
        // The width is kept in 8 bits; a cut that leaves none takes the default.
        {"最新;1;2;3;4;5;300", "最新", {1, 2, 3, 4, 5, 44}},
        {"最新;1;2;3;4;5;200", "最新", {1, 2, 3, 4, 5, 8}},
        {"最新;1;2;3;4;5;0", "最新", {1, 2, 3, 4, 5, 8}},
    };
    for (const EntryCase& c : cases) {
        // The entry has to be there before the build, the step that reads it.
        WriteEntry("股票行情字段", "10049", c.value);
        BuildColumnDefTable();
        const ColumnDef* def = FindColumnDef(10049);
        EXPECT_EQ(def->title, c.title) << c.value;
        EXPECT_EQ((std::vector<int>{def->cellMask, def->cellFormat, def->columnStyle, def->titleFormat, def->colorId,
                                    def->width}),
                  c.values)
            << c.value;
        EXPECT_EQ(def->savedWidth, def->width) << c.value;
        // Without a release the next build would keep the standing table and never see the next
        // entry. What the release saves under this key is overwritten at the top of the next
        // round.
        ReleaseColumnDefTable();
    }
}

TEST_F(ColumnDefTest, EntriesApplyOnlyInTheirOwnSectionAndNotToTheDetailFieldColumns) {
    // Field 10049 belongs to another section, so this entry is not its own. 11081 is in its right
    // section but takes no entry at all, while the user field 11324 does.
    WriteEntry("明细表", "10049", "错;1;2;3;4;5;10");
    WriteEntry("明细表", "11081", "数值;1;2;3;4;5;10");
    WriteEntry("自定义", "11324", "我的;117;38;373;38;-1;12");
    BuildColumnDefTable();
    EXPECT_EQ(Title(10049), "现价");
    EXPECT_EQ(Title(11081), "11081");
    EXPECT_EQ(FindColumnDef(11081)->width, 8);
    EXPECT_EQ(Title(11324), "我的");
    EXPECT_EQ(FindColumnDef(11324)->width, 12);
}

TEST_F(ColumnDefTest, ReleasingWritesEveryDefinitionBackAndTheNextBuildReadsIt) {
    BuildColumnDefTable();
    // The item has no width of its own: setting 14 changes the definition of field 10047, which
    // the release then saves.
    GridItem name(10047);
    name.SetDefWidth(14);
    FindColumnDef(10049)->title = "最新价";
    ReleaseColumnDefTable();
    EXPECT_FALSE(IsColumnDefTableBuilt());

    EXPECT_EQ(ReadEntry("股票行情字段", "10049"), "最新价;117;38;-1;-1;-1;8");
    EXPECT_EQ(ReadEntry("股票行情字段", "10047"), "名称;117;39;-1;-1;-1;14");
    EXPECT_EQ(ReadEntry("自定义", "11324"), "11324;117;38;373;38;-1;8");
    EXPECT_EQ(ReadEntry("明细表", "11081"), "11081;38;38;-1;-1;-1;8");
    EXPECT_EQ(ReadEntry("资讯/EMAIL字段", "11748"), "发件人;117;38;-1;-1;-1;8");

    BuildColumnDefTable();
    EXPECT_EQ(Title(10049), "最新价");
    EXPECT_EQ(FindColumnDef(10047)->width, 14);
    EXPECT_EQ(FindColumnDef(10047)->savedWidth, 14);
}

TEST_F(ColumnDefTest, TheProgramsEndWritesTheDefinitionsBackOnce) {
    // Has to exist before EndOwnProcess is called: it records the exit code and lets the test run
    // on.
    testsupport::FakeProcessControl processes;
    BuildColumnDefTable();
    FindColumnDef(10049)->title = "最新";
    plat::EndOwnProcess(0);
    EXPECT_FALSE(IsColumnDefTableBuilt());
    EXPECT_EQ(ReadEntry("股票行情字段", "10049"), "最新;117;38;-1;-1;-1;8");

    // A table released already is not released again at the end.
    BuildColumnDefTable();
    ReleaseColumnDefTable();
    // Written after the release, so a second release at the program's end would replace this text
    // with the old title and be noticed.
    WriteEntry("股票行情字段", "10049", "留;117;38;-1;-1;-1;8");
    plat::EndOwnProcess(0);
    EXPECT_EQ(ReadEntry("股票行情字段", "10049"), "留;117;38;-1;-1;-1;8");
    EXPECT_EQ(processes.exits, (std::vector<UINT>{0, 0}));
}

TEST_F(ColumnDefTest, InternalFieldsAreMadeOnDemandAndKeepTheirIdAsTitle) {
    BuildColumnDefTable();
    // The lookup itself creates the definition and adds the id to its group; the next lookup finds
    // the same object.
    ColumnDef* internal = FindColumnDef(11600);
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->width, 12);
    EXPECT_EQ(internal->title, "11600");
    EXPECT_EQ(FindColumnDef(11600), internal);
    EXPECT_EQ(FindColumnGroup("内部使用")->GetFieldIds(), (std::vector<WORD>{11600}));
    ReleaseColumnDefTable();
    EXPECT_EQ(ReadEntry("内部使用", "11600"), "11600;117;38;-1;-1;-1;12");

    WriteEntry("内部使用", "11600", "改名;117;38;-1;-1;-1;15");
    BuildColumnDefTable();
    // Of the saved entry only the width counts here: the title goes back to the id although the
    // file holds another one.
    EXPECT_EQ(Title(11600), "11600");
    EXPECT_EQ(FindColumnDef(11600)->width, 15);
}

TEST_F(ColumnDefTest, WritingTakesTheGivenSectionAndFileAndSkipsAMissingDefinition) {
    // A mask and a format of -1 are turned into the defaults 0x75 and 0x26, while the colour keeps
    // its -1.
    ColumnDef def("自选", -1, -1, 5, 6, 10);
    EXPECT_EQ((std::vector<int>{def.cellMask, def.cellFormat, def.columnStyle, def.titleFormat, def.colorId}),
              (std::vector<int>{0x75, 0x26, 5, 6, -1}));
    def.width = 11;
    const CString other = GetAppPath(kPathSetting) + "Other.cfg";
    WriteColumnProperty(10049, &def, "节", other);
    // The definition was made with width 10 and changed to 11; writing it also brings the saved
    // width up to date.
    EXPECT_EQ(def.savedWidth, 11);
    CString value;
    EXPECT_TRUE(IniReadString("节", "10049", value, other));
    EXPECT_EQ(value, "自选;117;38;5;6;-1;11");

    // Without a section and a file, the field's own group and the usual property file are used.
    WriteColumnProperty(10049, &def);
    EXPECT_EQ(ReadEntry("股票行情字段", "10049"), "自选;117;38;5;6;-1;11");
    WriteColumnProperty(10050, nullptr);
    EXPECT_EQ(ReadEntry("股票行情字段", "10050"), "");
}

TEST_F(ColumnDefTest, ItemsAnswerTheirDefinitionWidthAndTheDefaultWords) {
    BuildColumnDefTable();
    GridItem wide(11069);
    EXPECT_EQ(wide.GetColumnDef(), FindColumnDef(11069));
    EXPECT_EQ(wide.GetDefWidth(), 11);
    // The one byte holds up to 127 characters; wider never wraps negative.
    wide.SetDefWidth(200);
    EXPECT_EQ(wide.GetDefWidth(), 127);
    wide.SetDefWidth(0);
    EXPECT_EQ(wide.GetDefWidth(), 1);
    // Puts the width back, since the definition is shared and the release in TearDown would save
    // the 1.
    wide.SetDefWidth(11);
    // No definition stands behind 10100, so the item answers the fixed width 7 and setting another
    // has no effect.
    GridItem none(10100);
    EXPECT_EQ(none.GetDefWidth(), 7);
    none.SetDefWidth(20);
    EXPECT_EQ(none.GetDefWidth(), 7);
    EXPECT_EQ(none.GetMask(), DefaultCellMask);
    EXPECT_EQ(none.GetFormat(), DefaultCellFormat);
    int words[] = {3, 4};
    // Words the item points to itself go before the defaults.
    none.mask = &words[0];
    none.format = &words[1];
    EXPECT_EQ(none.GetMask(), 3);
    EXPECT_EQ(none.GetFormat(), 4);
}

TEST_F(ColumnDefTest, GroupNamesAreListedInTheOrderTheyWereBuilt) {
    BuildColumnDefTable();
    const std::vector<CString> names = GetColumnGroupNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "股票行情字段");
    EXPECT_EQ(names[1], "明细表");
    EXPECT_EQ(names[8], "自定义");
    EXPECT_EQ(names[9], "内部使用");
}

// The profile that marks the user fields taken.
class UserColumnTest : public ColumnDefTest {
protected:
    void SetUp() override { SetApplicationProfile(&profile_); }
    // The installed profile is a member of the fixture, so it is taken out before the fixture and
    // its member are destroyed.
    void TearDown() override {
        SetApplicationProfile(nullptr);
        ColumnDefTest::TearDown();
    }
    plat::AppProfile profile_{GetAppPath(kPathSetting) + "JolenStar.ini"};
};

TEST_F(UserColumnTest, NewFieldsTakeTheirIdsAndChangeTheDefinitionGridsHold) {
    BuildColumnDefTable();
    ColumnDef* held = FindColumnDef(11324);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(NextFreeUserFieldId(), 11324);
    EXPECT_EQ(DefineUserColumn(NextFreeUserFieldId(), "MACD"), held) << "changed in place";
    // The profile tells which ids are taken. All 200 user definitions exist from the build, so
    // their existence could not tell.
    EXPECT_EQ(DefineUserColumn(NextFreeUserFieldId(), "KDJ"), FindColumnDef(11325)) << "the next id, not 11324 again";
    EXPECT_EQ(NextFreeUserFieldId(), 11326);
    EXPECT_EQ(held->width, 8);
    // The mask is 0x75 with the bit 0x1000000 added: 16777216 + 117 = 16777333.
    EXPECT_EQ(ReadEntry("自定义", "11324"), "MACD;16777333;38;-1;-1;-1;8");
    EXPECT_EQ(profile_.GetProfileString("自定义", "11324"), "MACD");
    EXPECT_EQ(DefineUserColumn(10049, "MACD"), nullptr) << "not a user field";

    // Deleting takes the definition out of the table, the file and the group, but the object lives
    // on because items may still point to it.
    DeleteUserColumn(11324);
    EXPECT_EQ(FindColumnDef(11324), nullptr);
    EXPECT_EQ(held->title, "MACD") << "a grid item's definition stays readable";
    EXPECT_EQ(NextFreeUserFieldId(), 11324);
    EXPECT_EQ(ReadEntry("自定义", "11324"), "");
    EXPECT_EQ(FindColumnGroup("自定义")->GetFieldIds().size(), 199u);
    DeleteUserColumn(10049);
    EXPECT_NE(FindColumnDef(10049), nullptr) << "only user fields are deleted";
    // A deleted id is defined again as a new field.
    EXPECT_NE(DefineUserColumn(11324, "RSI"), nullptr);
    EXPECT_EQ(GetColumnTitle(11324), "RSI");
}

}  // namespace columndef_test
