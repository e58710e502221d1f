/*
 * Tests the list of common indicators, which LoadIndicatorList changes by a command character: '+'
 * adds, '-' removes, 'd' empties, '&' records a bottom indicator and '!' forgets those recorded.
 * The list lives in the shared GetFormulaMap(), so the fixture empties it before and after each
 * test. GetCommonIndicatorName and GetAdjacentIndicatorName read it by position and by neighbour.
 * While an application profile is set, changes also go to its settings, from which
 * RestoreCommonIndicators rebuilds the list out of another formula table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"

namespace common_list_test {

// A formula entry of the formula tree holding an expression of that kind
// and name.
std::unique_ptr<CExpValue> Entry(const char* name, std::uint8_t kind = CExpression::kTechnical) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(name);
    expression->SetKind(kind);
    auto entry = std::make_unique<CExpValue>();
    entry->SetExpression(std::move(expression));
    return entry;
}

std::vector<CString> Names() {
    std::vector<CString> names;
    // Order() gives the entries in list order, so comparing the result checks the order as well as
    // the membership.
    for (CValue* entry : GetFormulaMap().Order()) names.push_back(entry->GetExpression()->GetName());
    return names;
}

class CommonIndicatorListTest : public ::testing::Test {
protected:
    void SetUp() override { LoadIndicatorList(nullptr, 0, 0, 'd'); }
    // gtest runs this before it destroys the fixture, so the list lets go of kdj, macd and rsi
    // while they still exist.
    void TearDown() override { LoadIndicatorList(nullptr, 0, 0, 'd'); }
    void Add(CExpValue* entry) { EXPECT_EQ(LoadIndicatorList(entry, 0, 0, '+'), 1); }

    std::unique_ptr<CExpValue> kdj = Entry("KDJ");
    std::unique_ptr<CExpValue> macd = Entry("MACD");
    std::unique_ptr<CExpValue> rsi = Entry("RSI");
};

// The application profile on "JolenStar.ini" for the scope's life.
class ProfileScope {
public:
    // The profile is registered by address, so the destructor unsets it before the member dies. A
    // scope declared in a test body ends before TearDown, whose 'd' then runs with no profile set.
    ProfileScope() : profile_(GetAppPath(kPathSetting) + "JolenStar.ini") { SetApplicationProfile(&profile_); }
    ~ProfileScope() { SetApplicationProfile(nullptr); }
    const plat::AppProfile& Profile() const { return profile_; }

private:
    plat::AppProfile profile_;
};

}  // namespace common_list_test

using common_list_test::CommonIndicatorListTest;
using common_list_test::Entry;
using common_list_test::Names;

TEST_F(CommonIndicatorListTest, AddOnceAndRemove) {
    Add(kdj.get());
    Add(macd.get());
    Add(kdj.get());
    auto screening = Entry("XG", CExpression::kScreening);
    Add(screening.get());
    // The second add of KDJ neither repeats it nor moves it behind MACD, and the screening entry
    // is turned away although the command answers 1 for it too.
    EXPECT_EQ(Names(), (std::vector<CString>{"KDJ", "MACD"}));
    EXPECT_TRUE(kdj->GetExpression()->TestFlags(CExpression::kCommonIndicator));
    EXPECT_FALSE(screening->GetExpression()->TestFlags(CExpression::kCommonIndicator));

    EXPECT_EQ(LoadIndicatorList(kdj.get(), 0, 0, '-'), 1);
    EXPECT_EQ(Names(), (std::vector<CString>{"MACD"}));
    EXPECT_FALSE(kdj->GetExpression()->TestFlags(CExpression::kCommonIndicator));
    EXPECT_EQ(GetFormulaMap().LookupFormula("KDJ", CExpression::kTechnical), nullptr);
    EXPECT_EQ(LoadIndicatorList(kdj.get(), 0, 0, '-'), 1) << "not listed: nothing";
    // A null entry and the unknown command 'x' are answered with 1 as well, so the return value
    // does not tell whether the list changed.
    for (char command : {'+', '-', '!', 'x'}) EXPECT_EQ(LoadIndicatorList(nullptr, 0, 0, command), 1) << command;
    EXPECT_EQ(Names(), (std::vector<CString>{"MACD"}));

    EXPECT_EQ(LoadIndicatorList(nullptr, 0, 0, 'd'), 1);
    EXPECT_TRUE(GetFormulaMap().Order().empty());
    EXPECT_NE(macd->GetExpression(), nullptr) << "emptying leaves the entries alone";
}

TEST_F(CommonIndicatorListTest, NamesByPositionAndNeighbour) {
    EXPECT_EQ(GetCommonIndicatorName(0), "");
    EXPECT_EQ(GetAdjacentIndicatorName("KDJ", true), "");
    Add(kdj.get());
    Add(macd.get());
    Add(rsi.get());
    EXPECT_EQ(GetCommonIndicatorName(1), "MACD");
    for (int index : {-1, 3}) EXPECT_EQ(GetCommonIndicatorName(index), "") << index;
    struct Case {
        const char* current;
        bool forward;
        const char* expected;
    } cases[] = {
        {"RSI", true, "KDJ"}, {"kdj", false, "RSI"}, {"KDJ", true, "MACD"},
        {"MACD", false, "KDJ"}, {"BOLL", false, "KDJ"}, {"BOLL", true, "RSI"},
    };
    // The list works as a ring: forward from RSI comes KDJ. "kdj" backward gives RSI, so it was
    // matched regardless of case; a name not listed, such as BOLL, gives the first entry backward
    // and the last one forward.
    for (const Case& c : cases) {
        EXPECT_EQ(GetAdjacentIndicatorName(c.current, c.forward), c.expected) << c.current << c.forward;
    }
    // A neighbour without an expression gives the end a search falls back to.
    macd->SetExpression(nullptr);
    EXPECT_EQ(GetCommonIndicatorName(1), "");
    EXPECT_EQ(GetAdjacentIndicatorName("KDJ", true), "RSI");
    EXPECT_EQ(GetAdjacentIndicatorName("RSI", false), "KDJ");
}

TEST_F(CommonIndicatorListTest, RecordsBottomIndicatorUsedLast) {
    common_list_test::ProfileScope app;
    const plat::AppProfile& profile = app.Profile();
    // Unlike '+' and '-', this command takes the expression itself instead of its entry, and it
    // answers null with 0.
    EXPECT_EQ(LoadIndicatorList(nullptr, 0, 0, '&'), 0);
    EXPECT_EQ(LoadIndicatorList(macd->GetExpression(), 0, 0, '&'), 1);
    EXPECT_EQ(profile.GetProfileString("日线分析", "底部技术指标列表"), "MACD;");
    profile.WriteProfileString("日线分析", "底部技术指标列表", "KDJ;;MACD;RSI;");
    auto lower = Entry("macd");
    LoadIndicatorList(lower->GetExpression(), 0, 0, '&');
    // The old MACD is found regardless of case and taken out, the empty part between the
    // semicolons is dropped, and the new spelling goes last.
    EXPECT_EQ(profile.GetProfileString("日线分析", "底部技术指标列表"), "KDJ;RSI;macd;");
    EXPECT_EQ(LoadIndicatorList(nullptr, 0, 0, '!'), 1);
    // The default comes back, so '!' removes the key instead of writing an empty text.
    EXPECT_EQ(profile.GetProfileString("日线分析", "底部技术指标列表", "gone"), "gone");
}

// What the user chose survives a restart: the list is kept in order with
// every change and restored from a freshly built formula table, whose new
// entries take the common mark; names the table lacks are skipped.
TEST_F(CommonIndicatorListTest, ListIsKeptAndRestoredAfterARestart) {
    common_list_test::ProfileScope app;
    Add(rsi.get());
    Add(kdj.get());
    Add(macd.get());
    EXPECT_EQ(LoadIndicatorList(kdj.get(), 0, 0, '-'), 1);
    const plat::AppProfile& profile = app.Profile();
    EXPECT_EQ(profile.GetProfileString("常用指标", "指标列表"), "RSI;MACD;");
    LoadIndicatorList(nullptr, 0, 0, '!');
    EXPECT_EQ(profile.GetProfileString("常用指标", "指标列表"), "RSI;MACD;") << "forgetting bottom indicators keeps it";

    // Copied first because 'd' writes the emptied list to the profile at once. That key stays,
    // with an empty text, so the default "gone" is not returned below.
    const CString kept = profile.GetProfileString("常用指标", "指标列表");
    LoadIndicatorList(nullptr, 0, 0, 'd');
    EXPECT_EQ(profile.GetProfileString("常用指标", "指标列表", "gone"), "");
    profile.WriteProfileString("常用指标", "指标列表", kept + "GONE;");
    CFormulaMap restarted;
    for (const char* name : {"KDJ", "MACD", "RSI"}) {
        std::unique_ptr<CExpValue> entry = Entry(name);
        // The key is taken before the entry is moved into the table, as the order in which call
        // arguments are evaluated is not fixed.
        const CString key = entry->GetExpression()->GetKeyName();
        restarted.Set(key, std::move(entry));
    }
    EXPECT_EQ(RestoreCommonIndicators(restarted), 2);
    // The order comes from the stored text, not from the table, which was filled with KDJ, MACD,
    // RSI.
    EXPECT_EQ(Names(), (std::vector<CString>{"RSI", "MACD"}));
    auto* restoredMacd = static_cast<CValue*>(restarted.LookupFormula("MACD", CExpression::kTechnical));
    // The list refers to the table's own entry, not to a copy of it.
    EXPECT_EQ(GetFormulaMap().Order().back(), restoredMacd);
    EXPECT_TRUE(restoredMacd->GetExpression()->TestFlags(CExpression::kCommonIndicator));
    EXPECT_FALSE(static_cast<CValue*>(restarted.LookupFormula("KDJ", CExpression::kTechnical))
                     ->GetExpression()
                     ->TestFlags(CExpression::kCommonIndicator));
}
