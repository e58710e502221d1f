#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "comm/MarketTables.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CString.h"
#include "shell/MenuFilterApi.h"
#include "shell/PageFrameApi.h"
#include "tests/app/SampleReportFixture.h"
#include "widgets/CXPMenu.h"

namespace startpagetest {
namespace {

constexpr int kReportPage = 26201;

class StartPageTest : public apptest::SampleReportTest {
protected:
    // Started as the program starts: no market table before start-up
    // reads the sample's files (writing the sample registers its own).
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        DestroyAllMarketTables();
        RearmProgramInit();
        PageAppTest::SetUp();
    }
    static std::vector<CString> FirstPullDownTexts() {
        std::vector<CString> texts;
        CExtMenuControlBar* bar = CExtMenuControlBar::FromFrame(AfxGetMainWnd()->m_hWnd);
        CMenu* popup = bar ? GetPullDownMenu(bar->GetMenu(), 0) : nullptr;
        for (UINT position = 0; popup != nullptr && position < popup->GetMenuItemCount(); ++position) {
            texts.push_back(CXPMenu::GetItemText(popup, position).Trim());
        }
        return texts;
    }
};

// The start page is activated before start-up reads the market tables;
// its menu still holds the items of the markets the sample configures.
TEST_F(StartPageTest, TheStartPagesMenuKeepsTheItemsOfTheConfiguredMarkets) {
    const std::vector<CString> texts = FirstPullDownTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("沪深排名")), texts.end());
}

// A page opened is its frame's focus view before any click, so what works
// on the focus view (printing the report, the keyboard spirit's periods on
// a chart) has one.
TEST_F(StartPageTest, APageOpenedIsItsFramesFocusViewBeforeAnyClick) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kReportPage, FALSE));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->IsFocusView());
    EXPECT_NE(report->GetActiveTableGrid(), nullptr);

    // So is a stock's chart page opened from it with Enter.
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->IsFocusView());
}

}  // namespace
}  // namespace startpagetest
