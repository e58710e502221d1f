#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/ProgramWiringApi.h"
#include "platform/core/CRuntimeClass.h"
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
    EXPECT_FALSE(Lists(check.unbuilt, "页面类未实现: 特色资料浏览")) << "the special page's view is built";
    EXPECT_FALSE(Lists(check.unbuilt, "页面类未实现: 多图组合")) << "the multi-chart page's view is built";
    EXPECT_FALSE(Lists(check.unbuilt, "服务未实现: ShellServices.startHistoryDownload")) << "the requester is built";
    EXPECT_FALSE(Lists(check.unbuilt, "页面类未实现: 动态显示牌")) << "the report page's view is built";
    EXPECT_FALSE(Lists(check.unbuilt, "区域类未实现: CCutStarField"));
    EXPECT_FALSE(Lists(check.unbuilt, "区域类未实现: CCutGannAnalysis"));
    EXPECT_FALSE(Lists(check.unbuilt, "区域类未实现: CCutStockTrend"));

    // The page views make their export dialog by its class name.
    const CRuntimeClass* exportDialog = CRuntimeClass::FromName("CDataOutput");
    ASSERT_NE(exportDialog, nullptr);
    const std::unique_ptr<CObject> made(exportDialog->CreateObject());
    EXPECT_NE(dynamic_cast<ExportFileChoice*>(made.get()), nullptr);
}

}  // namespace
}  // namespace apptest
