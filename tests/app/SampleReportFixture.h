#pragma once

#include <gtest/gtest.h>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "frame/ProgramInitApi.h"
#include "shell/PageFrame.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

namespace apptest {

// The program started on a generated sample market, its start page the
// quote report.
class SampleReportTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        RearmProgramInit();
        PageAppTest::SetUp();
    }
    void TearDown() override {
        DiscardPendingRequests();
        RearmProgramInit();
        PageAppTest::TearDown();
    }

    static CViewCutPage* ActiveView(PageFrame* frame) {
        return frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    }
    static const PageInfo& Record(CViewCutPage* view) { return *view->CKxBaseView::GetPageInfo(); }
};

}  // namespace apptest
