/*
 * Runs the list of kept prompts as a modal dialog over a PROMP section written by hand, and checks
 * which prompts it shows, in what order, and what a double-click on one does. A test writes the
 * ini keys, queues a step with Then and calls RunPromptList; the step runs while the dialog is up
 * and reaches it through GetActiveWindow. The Done checks afterwards show that the step really
 * ran. Channels, user rights and the last opened id are process-wide, so a value left by one test
 * is seen by the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/CommDataManager.h"
#include "comm/CommThreadData.h"
#include "comm/PacketWriter.h"
#include "comm/PromptPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CQorPrompList.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PromptListApi.h"
#include "shell/ShellServices.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/info/InfoDialogFixture.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/support/ui/IdleScript.h"

namespace {

// A kept prompt: the 340 bytes of the prompt answer as letter-pair text.
std::string PromptValue(std::int32_t id, const char* path, std::int32_t date, std::int32_t time, const char* title) {
    // Date and time are plain decimal digit groups: 20240315 and 90000 are listed as
    // 2024年03月15日09:00:00. The padding comes last, so a short title still gives a record of full
    // length.
    PacketWriter record;
    record.Put(promptlayout::kItemIndexAt, id);
    record.Bytes(promptlayout::kPathAt, path);
    record.Put(promptlayout::kDateAt, date);
    record.Put(promptlayout::kTimeAt, time);
    record.Bytes(promptlayout::kTitleAt, title);
    record.PadTo(promptlayout::kSize);
    return EncodeLetterPairText(record.Data().data(), record.Size());
}

// The list of the main channel's server under an active page frame.
class PromptListTest : public infotest::InfoDialogTest {
protected:
    void SetUp() override {
        InfoDialogTest::SetUp();
        GetShellServices().runPromptList = &CQorPrompList::Run;
        commtest::WriteServers({commtest::MakeServer("行情主站", "127.0.0.1", 7001)});
        commtest::InstallSiteConfig(commtest::MakeSiteConfig({"行情主站"}, false));
        ASSERT_TRUE(GetCommDataManager().CreateChannel(1, owner_, 0x0102, CommThreadData::kNoParent, nullptr));
        main_ = new CMDIFrameWnd;
        ASSERT_TRUE(main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        app_->m_pMainWnd = main_;
        frame_ = new shelltest::StubPageFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        SetLastPageFrame(frame_);
        file_ = CQorPrompList::PromptListPath();
        ASSERT_FALSE(file_.IsEmpty());
    }
    void TearDown() override {
        // The pointers to the two frames are cleared before the frames are destroyed, so that no
        // later lookup meets a dead window. The frames come from new and are ended by
        // DestroyWindow, without a delete here.
        GetShellServices() = ShellServices();
        CDlgDownloadAttachFile::CloseOpenDialog();
        SetLastPageFrame(nullptr);
        frame_->DestroyWindow();
        app_->m_pMainWnd = nullptr;
        main_->DestroyWindow();
        GetCommDataManager().CloseAllChannels();
        InfoDialogTest::TearDown();
    }

    // The key is the prompt's slot number in the ring, counted from 0.
    void Keep(int key, const std::string& value) {
        IniWriteString("PROMP", std::to_string(key).c_str(), value.c_str(), file_);
    }
    // Reads column 0 of the rows from top to bottom through list messages, so the result has the
    // order on the screen. The buffer limits a text to 255 bytes.
    static std::vector<std::string> Rows() {
        const HWND list = Item(CQorPrompList::IDC_LIST);
        std::vector<std::string> rows;
        const int count = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            char text[256] = {};
            LVITEM item;
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(text);
        }
        return rows;
    }
    // Selects and focuses the row and sets the selection mark before it sends the notification,
    // because the header carries no row number: the dialog has to take the row from the list's own
    // state.
    static void DoubleClickRow(int row) {
        const HWND list = Item(CQorPrompList::IDC_LIST);
        LVITEM state;
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
        ::SendMessage(list, LVM_SETSELECTIONMARK, 0, row);
        NMHDR header{list, CQorPrompList::IDC_LIST, NM_DBLCLK};
        ::SendMessage(GetActiveWindow(), WM_NOTIFY, CQorPrompList::IDC_LIST, reinterpret_cast<LPARAM>(&header));
    }

    CMDIFrameWnd* main_ = nullptr;
    shelltest::StubPageFrame* frame_ = nullptr;
    CString file_;
};

// LIST is the next slot to be written, here 4, so the prompts lie in slots 3 down to 0. The two of
// 10:00:00 come before the one of 09:00:00, although that one has the lowest slot.
TEST_F(PromptListTest, TheRingIsReadFromBelowItsNextSlotAndListedNewestFirstThenByTitle) {
    IniWriteString("PROMP", "LISTCOUNT", "20", file_);
    IniWriteString("PROMP", "LIST", "4", file_);
    Keep(0, PromptValue(1, "a\\x.txt", 20240315, 90000, "甲"));
    Keep(1, PromptValue(2, "a\\y.txt", 20240315, 100000, "丙"));
    // Four letters are far too few for a record; the slot is skipped and the slots below it are
    // still read.
    Keep(2, "ABAB");
    Keep(3, PromptValue(3, "a\\z.txt", 20240315, 100000, "乙"));
    Then([] {
        EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年03月15日10:00:00  乙", "2024年03月15日10:00:00  丙",
                                                     "2024年03月15日09:00:00  甲"}));
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    RunPromptList(CWnd::FromHandle(owner_));
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

// With three slots and slot 1 next, the newest prompt is in slot 0, and reading goes on from slot
// 2 to slot 1, which holds the oldest.
TEST_F(PromptListTest, AWrappedRingListsEveryKeptPromptButNoKeyBeyondTheRing) {
    IniWriteString("PROMP", "LISTCOUNT", "3", file_);
    IniWriteString("PROMP", "LIST", "1", file_);
    Keep(0, PromptValue(4, "a\\w.txt", 20240318, 80000, "newest"));
    Keep(1, PromptValue(2, "a\\y.txt", 20240316, 80000, "oldest"));
    Keep(2, PromptValue(3, "a\\z.txt", 20240317, 80000, "middle"));
    // Key 3 lies outside a ring of slots 0 to 2. Its date is the latest, so it would head the list
    // if it were read.
    Keep(3, PromptValue(9, "a\\v.txt", 20240319, 80000, "stray"));
    Then([] {
        EXPECT_EQ(Rows(), (std::vector<std::string>{"2024年03月18日08:00:00  newest", "2024年03月17日08:00:00  middle",
                                                     "2024年03月16日08:00:00  oldest"}));
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    RunPromptList(CWnd::FromHandle(owner_));
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

TEST_F(PromptListTest, APromptWithoutRightsOpensInTheBrowserAndIsRegisteredAsSpecialInformation) {
    IniWriteString("PROMP", "LIST", "1", file_);
    Keep(0, PromptValue(77, "data\\公告123.txt", 20240315, 90000, "新公告"));
    // No IDCANCEL follows the double-click: opening a prompt has to end the list, or RunPromptList
    // would not return.
    Then([] { DoubleClickRow(0); });
    RunPromptList(CWnd::FromHandle(owner_));
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(CQorPrompList::LastOpenedPromptId(), 77);
    // The entry's name is the prompt's file name without folder and extension: data\公告123.txt
    // gives 公告123.
    EXPECT_EQ(IniGetString("_系统信息_", "公告123", "", GetAppPath(kPathSetting) + "InfoTree.ini"),
              "公告123\\公告123;公告123\\%s");
    ASSERT_NE(CDlgKxInfoDataBrowse::PopupInstance(), nullptr);
    // The browser window outlives the list, and TearDown does not close it.
    CDlgKxInfoDataBrowse::PopupInstance()->DestroyWindow();
}

TEST_F(PromptListTest, APromptTheUserMayNotViewAsksForAHigherGradeInstead) {
    GetUserRights().enabled = 1;
    GetUserRights().infoMap[55] = 1;
    // The finished record is decoded, the information id is put in at its offset, and the whole is
    // encoded again. The id 55 is the one entered in the rights map above.
    PacketWriter record;
    record.Bytes(DecodeLetterPairText(PromptValue(78, "data\\x.txt", 20240315, 90000, "收费")));
    record.Put(promptlayout::kInfoIdAt, std::int32_t{55});
    IniWriteString("PROMP", "LIST", "1", file_);
    Keep(0, EncodeLetterPairText(record.Data().data(), record.Size()));
    // The id is static and may still hold the value of an earlier test, so it is cleared to make
    // the check for 0 meaningful.
    CQorPrompList::LastOpenedPromptId() = 0;
    Then([] {
        DoubleClickRow(0);
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    RunPromptList(CWnd::FromHandle(owner_));
    // The rights are global; they are reset before the checks, so that later tests start without
    // them.
    GetUserRights().enabled = 0;
    GetUserRights().infoMap.clear();
    EXPECT_EQ(boxes_, std::vector<std::string>{"您目前的级别已经不够看该条资讯，是否马上提升你的级别？"});
    EXPECT_EQ(CQorPrompList::LastOpenedPromptId(), 0);
    EXPECT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), nullptr);
}

}  // namespace
