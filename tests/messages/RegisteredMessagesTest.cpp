/*
 * Checks the numbers that the program's registered window messages get, and what travels with
 * them. The tests compare the global message variables with a table of their names, then use the
 * "ZEL_GET_ZELMAIN" message as the base for sub-commands and as a notice to worker threads. The
 * numbers are fixed while the program loads, so the tests read the variables and change none of
 * them. The order in the table is part of what is checked.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "messages/RegisteredMessages.h"
#include "messages/WorkerThreadNotice.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"

namespace messagestest {
namespace {

// Every variable with its name, in the order the program registers them.
const std::vector<std::pair<const UINT*, const char*>>& Vocabulary() {
    // Addresses are kept instead of values, so a check reads the variable at the time it runs. The
    // position in the list matters: entry i has to hold the first number plus i.
    static const std::vector<std::pair<const UINT*, const char*>> names = {
        {&g_msgCommData, "ZEL Comm Data"},
        {&g_msgQorZiruData, "ZEL QOR ZiruData"},
        {&g_msgDownloadKx, "DOWNLOAD_KX_MESSAGE"},
        {&g_msgDownloadData, "ZEL_DOWNLOADDATA_MSG"},
        {&g_msgDownloadDataOther, "ZEL_DOWNLOADDATA_Other_MSG"},
        {&g_msgZiXunDataRequest, "ZEL_ZiXun_Data_Request"},
        {&g_msgInfoModuleOperate, "Info Module Operate Message"},
        {&g_msgGetZelMain, "ZEL_GET_ZELMAIN"},
        {&g_msgWindowDataExchange, "ZEL WINDOW DATA EXCHANGE"},
        {&g_msgAllMenu, "ZEL_ALL_MENU_MSG"},
        {&g_msgMenuSelect, "KX_MENU_SELECT_MSG"},
        {&g_msgOpenStockByNumber, "WM_USER+6"},
        {&g_msgParent, "ZEL_PARENT_MSG"},
        {&g_msgOpenDetailReport, "ZEL_OPEN_DETAIL_REPORT"},
        {&g_msgPrintOnPrint, "ZEL PRINT ONPRINT"},
        {&g_msgCompileData, "Compile Data"},
        {&g_msgCompileUpdateData, "Compile Update Data"},
        {&g_msgCompileDragData, "Compile Drag Data"},
        {&g_msgChangeActiveTab, "BCGM_ONCHANGE_ACTIVE_TAB"},
        {&g_msgRButtonUpActiveTab, "BCGM_ONRBUP_ACTIVE_TAB"},
        {&g_msgOpenDataTip, "Open DataTip"},
        {&g_msgHtmlClickUrl, "HTML_MSG_CLICKURL"},
        {&g_msgTitleChange, "OnTitleChange"},
        {&g_msgStatusBarSendParent, "CKxStatusBarMsgWnd_Send_Parent"},
        {&g_msgVormtek, "VORMTEK"},
        {&g_msgInitData, "ZEL Init Data"},
        {&g_msgAllMsgData, "ZEL_ALL_MSG_DATA"},
        {&g_msgInfoTreeRefresh, "ZEL Info Tree Refresh"},
        {&g_msgProgressNotice, "ZEL Progress Notice"},
        {&g_msgReportQueryEnd, "ZEL Report Query End"},
    };
    return names;
}

TEST(RegisteredMessagesTest, NamesTakeConsecutiveNumbersInTheirOrderWhileTheProgramLoads) {
    const UINT first = g_msgCommData;
    // RegisterWindowMessage hands out numbers from 0xC000 up, so a smaller value, such as 0, would
    // mean that the name was not registered.
    EXPECT_GE(first, 0xC000u);
    for (std::size_t i = 0; i < Vocabulary().size(); ++i) {
        const auto& [variable, name] = Vocabulary()[i];
        SCOPED_TRACE(name);
        // Inserting, removing or moving a registration shifts the later numbers and fails here.
        // "ZEL_GET_ZELMAIN" is entry 7, so it must be first + 7.
        EXPECT_EQ(*variable, first + i);
        // Registering the name again, as a library or another process
        // does, gives the same number.
        EXPECT_EQ(RegisterWindowMessage(name), *variable);
    }
    // The two messages are neighbours in the table, at entries 15 and 16.
    EXPECT_EQ(g_msgCompileData + 1, g_msgCompileUpdateData);
    // The names only outside components use follow, in their own order.
    EXPECT_EQ(RegisterWindowMessage("ZEL REQUEST DATA"), first + Vocabulary().size());
    // The table has 30 entries, so "ZEL REQUEST DATA" is first + 30 and this name first + 41, with
    // ten numbers between them.
    EXPECT_EQ(RegisterWindowMessage("ZEL_FIND_DATA_MSG"), first + Vocabulary().size() + 11);
}

TEST(RegisteredMessagesTest, NamesAreExactBytesApartFromLetterCase) {
    // Names are compared without regard to letter case, but a space and an underscore differ, and
    // so does a missing space.
    EXPECT_EQ(RegisterWindowMessage("zel comm data"), g_msgCommData);
    EXPECT_NE(RegisterWindowMessage("ZEL_Comm_Data"), g_msgCommData);
    EXPECT_NE(RegisterWindowMessage("CompileData"), g_msgCompileData);
}

TEST(RegisteredMessagesTest, SubCommandsTravelAsTheMessageNumberPlusK) {
    // The values include a negative k and 0, so both directions must treat the difference as
    // signed.
    for (const int k : {-1, 0, 2, 103, 112}) {
        const WPARAM wParam = SubCommand(g_msgGetZelMain, k);
        EXPECT_EQ(SubCommandOf(g_msgGetZelMain, wParam), k);
    }
    // The number is widened to WPARAM before the subtraction, so the expected value has the width
    // of the parameter itself.
    EXPECT_EQ(SubCommand(g_msgGetZelMain, -1), WPARAM{g_msgGetZelMain} - 1);
    // A plain 0 is no sub-command: far below any k in use.
    EXPECT_LT(SubCommandOf(g_msgGetZelMain, 0), -0xBF00);
}

// A worker gets the main query with the shared record, then the closing
// form; before it has a queue nothing reaches it.
TEST(RegisteredMessagesTest, WorkerThreadsGetTheMainQueryAndTheClosingNotice) {
    // Three promises put the steps in a fixed order: the worker reports its id, waits for
    // permission, then reports that its queue exists. Without them the first post could arrive
    // before or after the queue is made.
    std::promise<DWORD> started;
    std::promise<void> makeQueue;
    std::promise<void> queueMade;
    std::vector<std::pair<WPARAM, LPARAM>> got;
    std::thread worker([&] {
        started.set_value(GetCurrentThreadId());
        makeQueue.get_future().wait();
        MSG msg;
        // Looking for a message makes the system create the thread's queue. PM_NOREMOVE leaves
        // whatever is found in place for the loop below.
        PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);
        queueMade.set_value();
        // GetMessage returns 0 for WM_QUIT and -1 for an error, and both end the loop.
        while (GetMessage(&msg, HWND(), 0, 0) > 0) {
            if (msg.message != g_msgGetZelMain) continue;
            got.emplace_back(msg.wParam, msg.lParam);
            // The closing form is stored before the loop ends, so it is the last entry. If it
            // never came, the join below would wait without end.
            if (IsZelMainClosing(msg.wParam)) break;
        }
    });
    const DWORD workerId = started.get_future().get();
    int record = 7;
    // The worker is still blocked on makeQueue here, so the post must fail. That is why the list
    // ends with two entries and not three.
    EXPECT_FALSE(PostZelMainToThread(workerId, reinterpret_cast<LPARAM>(&record)));
    makeQueue.set_value();
    queueMade.get_future().wait();
    EXPECT_TRUE(PostZelMainToThread(workerId, reinterpret_cast<LPARAM>(&record)));
    EXPECT_TRUE(PostZelMainClosing(workerId));
    // After the join the worker no longer touches the list, so it can be read without a lock.
    worker.join();
    ASSERT_EQ(got.size(), 2u);
    // The plain message number as wParam is sub-command 0, and lParam carries the address of the
    // record, not a copy. The closing form has 0 in both.
    EXPECT_EQ(got[0], std::make_pair(WPARAM{g_msgGetZelMain}, reinterpret_cast<LPARAM>(&record)));
    EXPECT_EQ(got[1], std::make_pair(WPARAM{0}, LPARAM{0}));
}

}  // namespace
}  // namespace messagestest
