/*
 * Gives each test a fresh program run by writing the sample and rearming the one-time set-up
 * around the base fixture's own start and end. Static helpers drive the report with key messages
 * and reach the page record behind a view.
 */
#pragma once

#include <gtest/gtest.h>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "frame/ProgramInitApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

namespace apptest {

// The program started on a generated sample market, its start page the
// quote report.
class SampleReportTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        // A failed write returns here, before the base fixture starts.
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        RearmProgramInit();
        PageAppTest::SetUp();
    }
    void TearDown() override {
        DiscardPendingRequests();
        RearmProgramInit();
        PageAppTest::TearDown();
    }

    // The chart page of the report's first share, opened with Enter.
    static CViewCutPage* OpenChart() {
        constexpr int kQuotePage = -1;
        CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
        if (report == nullptr) return nullptr;
        // Sent rather than posted, so both keys are handled before the chart page is looked up.
        report->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        report->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        return ActiveView(FindOpenPageView(kQuotePage, FALSE));
    }
    // Null passes through, so a failed page lookup can go straight in.
    static CViewCutPage* ActiveView(PageFrame* frame) {
        return frame != nullptr ? ViewOfPage(ActivePage(frame)) : nullptr;
    }
    // Needs a non-null view; the qualified call bypasses any override.
    static const PageInfo& Record(CViewCutPage* view) { return *view->CKxBaseView::GetPageInfo(); }
};

}  // namespace apptest
