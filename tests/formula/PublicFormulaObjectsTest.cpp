/*
 * Exercises PublicFormulaObjects, which hands out the formula tables, the data source and the
 * image list together as one ordered table of pointers. Lookups find nothing until
 * InitSharedObjects has run; after that a formula is found by name and kind in the first table.
 * The last test works on the process-wide instance and the global name tables, so it has to put
 * both back when it ends, while the others use a local instance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaSystemFormulas.h"
#include "formula/CValue.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/sys/AppProfile.h"

namespace public_formulas_test {

// A formula entry with an expression of kind 1 named name, with one
// variable so that its symbol list exists.
std::unique_ptr<CExpValue> Indicator(const char* name) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(name);
    expression->SetKind(CExpression::kTechnical);
    expression->AddVariable("X", std::make_unique<CValue>());
    auto entry = std::make_unique<CExpValue>();
    entry->SetExpression(std::move(expression));
    return entry;
}

}  // namespace public_formulas_test

TEST(PublicFormulaObjectsTest, DataSourceIsCurrentWhileItLives) {
    {
        PublicFormulaObjects objects;
        EXPECT_EQ(GetFormulaDataSource(), &objects.GetDataSource());
        EXPECT_EQ(objects.GetDataSource().Flags(), 0x120000U);
    }
    // The end of the object must clear the global pointer, or later evaluations would reach a data
    // source that is gone.
    EXPECT_EQ(GetFormulaDataSource(), nullptr);
}

TEST(PublicFormulaObjectsTest, SharedObjectsInOrderOnce) {
    PublicFormulaObjects objects;
    CPublicData settings;
    settings.InitDefaultItems();
    EXPECT_EQ(objects.FindFormula("MACD", 1), nullptr) << "no tables yet";
    EXPECT_EQ(objects.GetImageList(), nullptr);

    int frameObject = 0, second = 0;
    void* const pointers[] = {&frameObject, &second, nullptr, &frameObject};
    // The nine entries are three tables, the loader function, the data source, the line colours,
    // the image list and two of the given pointers; the null and the repeated one are dropped.
    ASSERT_EQ(objects.InitSharedObjects(settings, pointers), 9);
    const std::vector<void*>& table = objects.GetSharedObjects();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(table[static_cast<std::size_t>(n)], objects.GetFormulaTable(n)) << n;
    EXPECT_NE(objects.GetFormulaTable(0), objects.GetFormulaTable(1));
    EXPECT_EQ(table[3], reinterpret_cast<void*>(&LoadIndicatorList));
    EXPECT_EQ(table[4], &objects.GetDataSource());
    EXPECT_EQ(table[5], &settings.GetIndicatorLineColors());
    EXPECT_EQ(table[6], objects.GetImageList());
    EXPECT_EQ(table[7], &frameObject);
    EXPECT_EQ(table[8], &second);

    int width = 0, height = 0;
    ASSERT_TRUE(ImageList_GetIconSize(*objects.GetImageList(), &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 18);
    EXPECT_GT(objects.GetImageList()->GetImageCount(), 100);

    // A second call keeps the existing table even though it passes no pointers, so frameObject and
    // second are still listed.
    EXPECT_EQ(objects.InitSharedObjects(settings, {}), 9);
    EXPECT_EQ(objects.GetSharedObjects(), table);
}

TEST(PublicFormulaObjectsTest, FindFormulaInFirstTable) {
    PublicFormulaObjects objects;
    CPublicData settings;
    objects.InitSharedObjects(settings, {});
    auto macd = public_formulas_test::Indicator("MACD");
    // Taken before the entry moves into the table, which then owns the expression; the plain
    // pointer stays valid for the comparisons.
    CExpression* expression = macd->GetExpression();
    objects.GetFormulaTable(0)->Set(expression->GetKeyName(), std::move(macd));
    // The formula was stored as MACD; the lookup ignores case but not the kind, so kScreening
    // finds nothing.
    EXPECT_EQ(objects.FindFormula("macd", CExpression::kTechnical), expression);
    EXPECT_EQ(objects.FindFormulaData("Macd", CExpression::kTechnical), expression->Variables());
    EXPECT_NE(expression->Variables(), nullptr);
    EXPECT_EQ(objects.FindFormula("MACD", CExpression::kScreening), nullptr);
    EXPECT_EQ(objects.FindFormulaData("KDJ", CExpression::kTechnical), nullptr);
}

// The program's start fills the settings' table, so figures bind MA, VOL
// and MACD with their output lines, and restores the common indicators
// kept last time from it; a second fill adds nothing.
TEST(PublicFormulaObjectsTest, TheStartFillsTheSettingsTableWithTheSystemFormulas) {
    // Saved and cleared so that the fill starts without names from elsewhere; the last line puts
    // them back.
    const FormulaNameTables names = GlobalFormulaNames();
    GlobalFormulaNames() = FormulaNameTables{};
    PublicFormulaObjects& objects = GetPublicFormulaObjects();
    const plat::AppProfile profile(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(&profile);
    // Written before the fill, which restores the list from it: RSI takes position 0 and MACD
    // position 1.
    profile.WriteProfileString("常用指标", "指标列表", "RSI;MACD;");
    const int added = FillSettingsFormulaTable();
    EXPECT_EQ(GetCommonIndicatorName(0), "RSI");
    EXPECT_EQ(GetCommonIndicatorName(1), "MACD");
    LoadIndicatorList(nullptr, 0, 0, 'd');
    // profile is a local object, so the global pointer to it has to go before the test returns.
    SetApplicationProfile(nullptr);
    EXPECT_NE(GlobalFormulaNames().formulas, nullptr) << "the library's names were installed to compile them";
    CFormulaMap* table = objects.GetFormulaTable(0);
    ASSERT_NE(table, nullptr);
    // The two are equal only when the table was empty before the fill, which is why the test
    // empties it again at the end.
    EXPECT_EQ(added, table->Count());
    for (const char* name : {"MA", "VOL", "MACD", "KLINE"}) {
        SCOPED_TRACE(name);
        const CFormulaMap* lines = objects.FindFormulaData(name, CExpression::kTechnical);
        ASSERT_NE(lines, nullptr);
        EXPECT_TRUE(std::ranges::any_of(lines->Order(), [](const CObject* symbol) {
            const auto* value = dynamic_cast<const CValue*>(symbol);
            return value != nullptr && value->TestFlags(CValue::kOutputLine) != 0;
        }));
    }
    EXPECT_EQ(FillSettingsFormulaTable(), 0);
    while (table->Count() > 0) table->Remove(table->KeyOf(table->Order().back()));
    GlobalFormulaNames() = names;
}
