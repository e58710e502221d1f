#include <gtest/gtest.h>

#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"
#include "tests/messages/StandInFrames.h"
#include "tests/support/ui/UiTest.h"

namespace messagestest {
namespace {

class MainFrameForwardingTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(main_.Open());
        ASSERT_TRUE(page_.Open());
        ASSERT_TRUE(history_.Open());
        // The main frame is in its own list, as a broadcast has to leave it out.
        main_.frames = {main_.GetSafeHwnd(), page_.GetSafeHwnd(), history_.GetSafeHwnd()};
    }

    LRESULT SendToMain(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return SendMessage(main_, message, wParam, lParam);
    }

    StandInMainFrame main_;
    // The two pages answer with different numbers, so a returned 41 or 52 names the frame it came
    // from.
    StandInPageFrame page_{41};
    StandInPageFrame history_{52};
};

TEST_F(MainFrameForwardingTest, TheActiveChildGetsTheMessageUnchangedAndAnswersForTheMainFrame) {
    struct Case {
        const UINT* message;
        LRESULT expected;
    };
    // The child's answer 41 comes back, except where the main frame drops it.
    const Case cases[] = {
        {&g_msgCommData, 41},         {&g_msgCompileDragData, 41},      {&g_msgDownloadKx, 41},
        {&g_msgGetZelMain, 41},       {&g_msgMenuSelect, 41},           {&g_msgDownloadData, 41},
        {&g_msgAllMenu, 41},          {&g_msgWindowDataExchange, 0},    {&g_msgDownloadDataOther, 0},
        {&g_msgZiXunDataRequest, 0},  {&g_msgCompileData, 41},
    };
    main_.activeChild = page_;
    for (const Case& c : cases) {
        EXPECT_EQ(SendToMain(*c.message, 5, 77), c.expected);
        ASSERT_FALSE(page_.Got().empty());
        EXPECT_EQ(page_.Got().back().message, *c.message);
        // The loop sends wParam 5 because compile data with wParam 0 would be answered by the main
        // frame and not reach the child.
        EXPECT_EQ(page_.Got().back().wParam, 5u);
        EXPECT_EQ(page_.Got().back().lParam, 77);
    }
    // One record per case shows that no message was delivered twice.
    EXPECT_EQ(page_.Got().size(), std::size(cases));
    EXPECT_TRUE(history_.Got().empty());
}

TEST_F(MainFrameForwardingTest, WithoutAChildFrameNothingIsSentAndTheAnswerIsZero) {
    // The main frame set as its own active child must count as no child; forwarding to itself
    // would bring the same message back again.
    for (const HWND child : {HWND(), main_.GetSafeHwnd()}) {
        main_.activeChild = child;
        EXPECT_EQ(SendToMain(g_msgCommData, 0, 1), 0);
        // The query for the main data object finds none.
        EXPECT_EQ(SendToMain(g_msgGetZelMain, 0), 0);
    }
    EXPECT_TRUE(page_.Got().empty());
}

TEST_F(MainFrameForwardingTest, CompileDataWithWParamZeroIsTheMainFramesOwnAnswer) {
    // The number differs from the child's 41, so the result shows who answered, with a child
    // present and without one.
    main_.compileDataAnswer = 0x1234;
    main_.activeChild = HWND();
    EXPECT_EQ(SendToMain(g_msgCompileData, 0), 0x1234);
    main_.activeChild = page_;
    EXPECT_EQ(SendToMain(g_msgCompileData, 0), 0x1234);
    EXPECT_TRUE(page_.Got().empty());
}

TEST_F(MainFrameForwardingTest, CompileUpdateDataReachesEveryOtherFrameOnceAndReturnsTheLastAnswer) {
    main_.activeChild = page_;
    // The page is now the active child and twice in the list, yet it must get the message a single
    // time.
    main_.frames.push_back(page_);
    // The history frame is the last one reached, so its 52 is returned and not the page's 41.
    EXPECT_EQ(SendToMain(g_msgCompileUpdateData, g_msgCompileUpdateData, 9), 52);
    ASSERT_EQ(page_.Got().size(), 1u);
    ASSERT_EQ(history_.Got().size(), 1u);
    EXPECT_EQ(history_.Got()[0].lParam, 9);
    // With no frame but the main one there is nobody to ask, and the answer is 0.
    main_.frames = {main_.GetSafeHwnd()};
    EXPECT_EQ(SendToMain(g_msgCompileUpdateData, 0), 0);
}

TEST_F(MainFrameForwardingTest, OpenStockMessagesReadTheCodeDigitsAsHexadecimal) {
    main_.activeChild = page_;
    EXPECT_EQ(SendToMain(g_msgOpenStockByNumber, 0x1), 0);
    EXPECT_EQ(SendToMain(kOpenStockMessage, 0x600000), 0);
    ASSERT_EQ(main_.shownCodes.size(), 2u);
    // The number's hexadecimal digits are the stock code, filled up with zeros to six places: 0x1
    // becomes 000001 and 0x600000 becomes 600000. Printed as a decimal, the second would give a
    // different code.
    EXPECT_EQ(main_.shownCodes[0], "000001");
    EXPECT_EQ(main_.shownCodes[1], "600000");
    EXPECT_EQ(main_.shownIn[1], page_.GetSafeHwnd());
    main_.activeChild = HWND();
    SendToMain(kOpenStockMessage, 0x1);
    // Without an active child there is no frame to show the stock in, so the count stays at 2.
    EXPECT_EQ(main_.shownCodes.size(), 2u);
}

TEST_F(MainFrameForwardingTest, OtherMessagesStayWithTheMainFrame) {
    main_.activeChild = page_;
    // Three registered messages and one from the WM_USER range make sure that forwarding goes by a
    // list of known messages and does not catch whatever else arrives.
    for (const UINT message : {g_msgParent, g_msgOpenDataTip, g_msgVormtek, UINT{WM_USER + 7}}) {
        SendToMain(message, 1, 2);
    }
    EXPECT_TRUE(page_.Got().empty());
}

}  // namespace
}  // namespace messagestest
