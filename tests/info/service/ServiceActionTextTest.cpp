/*
 * Checks how answer text becomes action items, key values, rank and service tables, and the
 * contents of a combo box. The plain tests pass literal strings to the parsing and filling
 * functions and read back their output arguments; the fixture tests do the same with a drop-down
 * list and look at its items and selection. Maps and vectors are reused from call to call, so a
 * later expectation also shows what an earlier fill left behind. The grade list in
 * GetUserRights().text6 is state shared between tests and steers which department is selected.
 */
#include <gtest/gtest.h>

#include "comm/CUserRights.h"
#include "info/DeptRankInfo.h"
#include "info/service/ServiceActionText.h"
#include "platform/afx/CComboBox.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/WinStyles.h"
#include "tests/support/ui/UiTest.h"

namespace serviceactiontest {
namespace {

TEST(ServiceActionTextTest, ActionItemsAndKeyValues) {
    CString action;
    std::vector<CString> keys;
    std::vector<CString> values;
    // The literal is written in two pieces because a hex escape swallows every hex digit after it:
    // "\x022" would be one character. The \x02\x02 pair parts the items, the bar parts key from
    // value.
    ASSERT_EQ(ParseActionItems("getdepartment=1|A\x02\x02" "2|B", action, keys, values), 1);
    EXPECT_EQ(action, "Action=getdepartment\r\n");
    EXPECT_EQ(keys, (std::vector<CString>{"1", "2"}));
    EXPECT_EQ(values, (std::vector<CString>{"A", "B"}));
    // An item without a bar is all key; its value is stored empty, so both lists keep the same
    // length.
    ASSERT_EQ(ParseActionItems("x=lone", action, keys, values), 1);
    EXPECT_EQ(keys, std::vector<CString>{"lone"});
    EXPECT_EQ(values, std::vector<CString>{""});
    EXPECT_EQ(ParseActionItems("getrankinfo=", action, keys, values), 0);
    EXPECT_EQ(ParseActionItems("", action, keys, values), 0);

    // The lookup of errorno passes over the line with no value and matches ERRORNO despite its
    // case, giving 3. In "name=x=y" the value ends at the second equals sign.
    const std::vector<CString> lines{"Action=getrankinfo", "errorno=", "ERRORNO=3", "name=x=y"};
    CString value;
    EXPECT_EQ(GetKeyValueInt("errorno", value, lines), 3);
    EXPECT_EQ(FindKeyValue("name", value, lines), 1);
    EXPECT_EQ(value, "x");
    EXPECT_EQ(FindKeyValue("missing", value, lines), 0);
    std::vector<UINT> numbers;
    // Text that is not a number still takes its place, as 0xFFFFFFFF, so the numbers stay in step
    // with the texts.
    EXPECT_EQ(ParseUIntList({"7", "x"}, &numbers), 1);
    EXPECT_EQ(numbers, (std::vector<UINT>{7, 0xFFFFFFFF}));
    EXPECT_EQ(ParseUIntList({}, &numbers), 0);
}

TEST(ServiceActionTextTest, RankTablesTakeEveryGradeOrSayOne) {
    InfoEntryMap grades;
    ServiceTable ranges;
    ServiceTable fees;
    const std::vector<CString> keys{"3", "5"};
    // The prices stand in the text as half year, quarter, month, while the fee table lists them
    // the other way round: 600|320|120 becomes 120元, 320元, 600元. The \x03 in the last field comes
    // out as a line break.
    const std::vector<CString> values{"银卡|1|10|300|160|60|资产|2|x|一\x03二", "金卡|10|50|600|320|120|资产||x|"};
    ASSERT_EQ(FillRankTables(grades, ranges, fees, keys, values), 1);
    // Row 0 holds the headings, so the first grade is in row 1.
    EXPECT_EQ(ranges[0], (std::vector<CString>{"等级", "指标类型", "最小值"}));
    EXPECT_EQ(ranges[1], (std::vector<CString>{"银卡", "1-10", "资产"}));
    EXPECT_EQ(fees[0], (std::vector<CString>{"等级", "一月", "季度", "半年"}));
    EXPECT_EQ(fees[2], (std::vector<CString>{"金卡", "120元", "320元", "600元"}));
    InfoListEntry silver;
    ASSERT_TRUE(grades.Lookup(3, silver));
    EXPECT_EQ(silver.extra, 2);
    EXPECT_EQ(silver.extraText, "一\r\n二");
    InfoListEntry gold;
    ASSERT_TRUE(grades.Lookup(5, gold));
    // The position counts grades from 0 in the order given and has nothing to do with the key,
    // which is 5 here.
    EXPECT_EQ(gold.position, 1);
    // A grade with too few fields is skipped, and says so.
    EXPECT_EQ(FillRankTables(grades, ranges, fees, {"3", "4"}, {values[0], "短|1"}), 0);
    // The good grade is stored although the call returned 0. The count of 1 also shows that grade
    // 5 from the earlier fill is gone.
    EXPECT_EQ(grades.GetCount(), 1);
    EXPECT_EQ(FillRankTables(grades, ranges, fees, {"3"}, {"a|b"}), 0);
}

TEST(ServiceActionTextTest, ServiceTablesKeepOneEntryPerService) {
    ServiceKindMap serviceKinds;
    InfoEntryMap services;
    InfoEntryMap kinds;
    const std::vector<CString> keys{"1", "1", "2", "2", "2"};
    // The key is the number of the kind; the text gives the kind's name, the service's number, its
    // name and a note. The rows cover a repeated service 11, service 13 whose name ends in ",1",
    // and a row cut short after 14. Just 11 and 12 are stored, and unlike a short grade, the short
    // row does not turn the result to 0.
    const std::vector<CString> values{"资讯|11|晨会,0|说明", "资讯|11|重复|", "研究|12|报告|", "研究|13|停用,1|",
                                      "研究|14"};
    ASSERT_EQ(FillServiceTables(serviceKinds, services, kinds, keys, values), 1);
    EXPECT_EQ(kinds.GetCount(), 2);
    EXPECT_EQ(services.GetCount(), 2);
    InfoListEntry entry;
    ASSERT_TRUE(services.Lookup(11, entry));
    // The first row of a repeated service wins, and the ",0" behind the name is cut off.
    EXPECT_EQ(entry.name, "晨会");
    EXPECT_EQ(entry.extra, 1);
    EXPECT_EQ(entry.extraText, "说明");
    EXPECT_EQ(serviceKinds[12], 2);
    EXPECT_FALSE(services.Lookup(13, entry));
    EXPECT_EQ(FillServiceTables(serviceKinds, services, kinds, {"1"}, {}), 0);
}

class ServiceComboTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        const HWND host = MakeTopLevel();
        combo_.Attach(MakeControl("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, {0, 0, 100, 200}, host, 1));
    }
    // The box lets go of its window before the base class cleans up. The grade list is emptied
    // because it outlives the test and would change the selection in the next one.
    void TearDown() override {
        combo_.Detach();
        GetUserRights().text6.Empty();
        UiTest::TearDown();
    }
    CString Item(int index) {
        CString text;
        combo_.GetLBText(index, text);
        return text;
    }
    CComboBox combo_;
};

TEST_F(ServiceComboTest, DepartmentsListByOrderAndGradesFromTheTop) {
    InfoEntryMap map;
    // Keys out of order: the box lists by order index.
    map.SetAt(9, InfoListEntry{1, "乙", 0, {}});
    map.SetAt(2, InfoListEntry{0, "甲", 0, {}});
    ASSERT_EQ(FillComboFromMap(map, &combo_, 0, 1), 1);
    EXPECT_EQ(Item(0), "甲");
    EXPECT_EQ(combo_.GetCurSel(), 1);
    DWORD_PTR data = 0;
    ASSERT_EQ(GetComboSelectedData(&combo_, data, -1), 1);
    // The item's data is the map key, not the order index: 乙 stands at index 1 and carries 9.
    EXPECT_EQ(data, 9u);
    EXPECT_EQ(FillComboFromMap(InfoEntryMap(), &combo_, 0, 0), 0);

    // The departments come out in reverse: 资讯部 is given second and becomes item 0.
    ASSERT_EQ(FillDepartmentMap(map, {"4", "6"}, {"研究部|x", "资讯部"}, &combo_, 0), 1);
    EXPECT_EQ(Item(0), "资讯部");
    EXPECT_EQ(combo_.GetCurSel(), 0);
    // One key without a value to match is refused.
    EXPECT_EQ(FillDepartmentMap(map, {"4"}, {}, &combo_, 0), 0);
    // Each department is found by its number; without a grade list and a
    // selection nothing is selected.
    GetUserRights().text6.Empty();
    ASSERT_EQ(FillDepartmentMap(map, {"4", "x"}, {"研究部|x", "资讯部"}, &combo_, -1), 1);
    InfoListEntry entry;
    ASSERT_TRUE(map.Lookup(4, entry));
    EXPECT_EQ(entry.name, "研究部");
    // A key that is not a number is stored under -1, so the department can still be looked up.
    ASSERT_TRUE(map.Lookup(-1, entry));
    EXPECT_EQ(entry.position, 1);
    EXPECT_EQ(combo_.GetCurSel(), -1);

    // With a grade list its first grade is selected, whatever its order.
    for (const char* first : {"资讯部", "研究部"}) {
        // The selection passed is 0, which is 资讯部. The second round expects 研究部 all the same, so
        // the grade list outweighs the argument.
        GetUserRights().text6 = CString(first) + "\r\n其他";
        ASSERT_EQ(FillDepartmentMap(map, {"4", "6"}, {"研究部|x", "资讯部"}, &combo_, 0), 1);
        EXPECT_EQ(Item(combo_.GetCurSel()), first);
    }
}

TEST(ServiceActionTextTest, AResetPersonRecordIsBlank) {
    DeptRankInfo info;
    const CString bytes = info.ToText();
    // The cast is needed where char is signed, since the byte would otherwise compare as -1 and
    // not as 255.
    EXPECT_EQ(static_cast<BYTE>(bytes[9]), 0xFF);
    EXPECT_EQ(bytes.Mid(10), CString(' ', 60));
}

}  // namespace
}  // namespace serviceactiontest
