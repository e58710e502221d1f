#pragma once
// The program started on a sample market with the home page as its start
// page: the first page frame of the process is the home page's.

#include <gtest/gtest.h>

#include "chart/core/RequestDispatchApi.h"
#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "frame/ProgramInitApi.h"
#include "platform/sys/ProfileApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CFLHomeView.h"

namespace viewtest {

class HomeStartFixture : public PageAppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSmallSample());
        // As at a program's start, the market is only in the folder's files.
        DestroyAllMarketTables();
        WritePrivateProfileString("页面", "缺省页面", "板块热点追踪", GetAppPath(kPathSetting) + "JolenStar.ini");
        RearmProgramInit();
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        PageFrame* page = GetActiveChildFrame();
        ASSERT_NE(page, nullptr);
        view_ = dynamic_cast<CFLHomeView*>(page->GetFrameWnd()->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->GetSplitter(), nullptr);
    }
    void TearDown() override {
        DiscardPendingRequests();
        RearmProgramInit();
        PageAppTest::TearDown();
    }

    CFLHomeView* view_ = nullptr;
};

}  // namespace viewtest
