#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/ProgramWiringApi.h"
#include "formula/FormulaValue.h"
#include "formula/FormulaValueExt.h"
#include "foundation/FoundationServices.h"
#include "platform/core/CRuntimeClass.h"
#include "shell/PageTypeApi.h"
#include "tests/app/WiredProgram.h"
#include "views/ExportFileChoice.h"

namespace apptest {
namespace {

bool Lists(const std::vector<CString>& lines, const CString& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

CString Joined(const std::vector<CString>& lines) {
    CString joined;
    for (const CString& line : lines) joined += line + "\n";
    return joined;
}

// The program as it starts: every service entry filled, every kind
// registered once; what is not built yet only listed.
TEST(ProgramWiringTest, TheProgramFillsEveryServiceAndRegistersEachKindOnce) {
    const StartupCheck empty = CheckProgramWiring();
    EXPECT_TRUE(Lists(empty.faults, "服务未接通: ChartServices.findStockHolder")) << Joined(empty.faults);

    const WiredProgram wired;
    const StartupCheck check = CheckProgramWiring();
    EXPECT_TRUE(check.faults.empty()) << Joined(check.faults);
    EXPECT_TRUE(check.unbuilt.empty()) << Joined(check.unbuilt);

    // The page views make their export dialog by its class name.
    const CRuntimeClass* exportDialog = CRuntimeClass::FromName("CDataOutput");
    ASSERT_NE(exportDialog, nullptr);
    const std::unique_ptr<CObject> made(exportDialog->CreateObject());
    EXPECT_NE(dynamic_cast<ExportFileChoice*>(made.get()), nullptr);
}

// The value memory the program wires builds formula values for every
// kind, so a series one module allocates another releases with its
// extensions.
TEST(ProgramWiringTest, TheWiredValueMemoryBuildsFormulaValues) {
    const WiredProgram wired;
    const FoundationServices& foundation = GetFoundationServices();
    ASSERT_NE(foundation.valueAllocHook, nullptr);
    ASSERT_NE(foundation.valueFreeHook, nullptr);
    FormulaValueExt source;
    source.number = 7.5;
    source.SetText("文字");
    auto* copy =
        static_cast<FormulaValueExt*>(foundation.valueAllocHook(reinterpret_cast<INT_PTR>(&source), kValueExtension));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->number, 7.5);
    ASSERT_NE(copy->Text(), nullptr);
    EXPECT_EQ(*copy->Text(), "文字");
    auto* series = static_cast<FormulaValue*>(foundation.valueAllocHook(3, kValueArray));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(GetValueArrayCount(series), 3);
    EXPECT_EQ(series[2].value, 0.0);
    series[1].SetExt(FormulaValueExt::New(copy));
    foundation.valueFreeHook(series, kValueArray);
    foundation.valueFreeHook(copy, kValueExtension);
}

// A page file names the class of each nested view; exactly twelve classes
// are made again from it, the others read as no view.
TEST(ProgramWiringTest, APageFileMakesTheTwelvePageViewClassesAgainAndNoOther) {
    for (const LPCTSTR name : {"CViewQuote", "CViewReport", "CViewMulti", "CViewMenuPage", "CViewInfo", "CViewSpecial",
                               "CViewDetail", "CViewReportAnalysis", "CViewFinanceAnalysis", "CViewSearch",
                               "CKxSplitViewBase", "CViewRight"}) {
        ASSERT_NE(CRuntimeClass::FromName(name), nullptr) << name;
        EXPECT_EQ(ViewClassFromName(name), CRuntimeClass::FromName(name)) << name;
    }
    for (const LPCTSTR name : {"CViewCompare", "CViewBlockPage", "CViewXKxSmall", "CViewGraphAnalyse",
                               "CKxTabManagerView", "CViewCutPage", "CView"}) {
        EXPECT_EQ(ViewClassFromName(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace apptest
