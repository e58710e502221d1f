/*
 * Follows the information prompt window from the pushed packet to the click that ends it.
 * PushedPrompt builds the packet, Push creates the window through the frame services and hands it
 * the answer, and the tests look at place, texts, stored records and what a click opens. A prompt
 * may destroy itself while it handles an answer or a click, so the tests ask GetAutoInfoPrompt
 * again instead of keeping a pointer. Rights, services and ini files are shared by the whole
 * process, and TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/PromptPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/FrameServices.h"
#include "frame/ServerNoticeHandler.h"
#include "info/CDlgAutoInfoPrompt.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/InfoAttachFileApi.h"
#include "info/SpecialInfoApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/base/CRect.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/sys/FileApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/ShellServices.h"
#include "shell/SystemSettingsApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/PacketHeaders.h"

namespace infotest {
namespace {

// SetUp stores this number in the user rights; a prompt with another addressee is dropped.
constexpr DWORD kUser = 4711;

// A pushed prompt for the addressee with the title.
std::string PushedPrompt(const char* title, DWORD addressee = kUser, DWORD infoId = 0, const char* path = "") {
    PacketWriter packet(testsupport::HeaderOf(kPacketInfoPrompt));
    // Item 7 is what the browser's IndexToSelect has to hold after the push.
    packet.Put(promptlayout::kItemIndexAt, std::int32_t{7});
    packet.Bytes(promptlayout::kPathAt, path);
    packet.Bytes(promptlayout::kTitleAt, title);
    packet.Put(promptlayout::kInfoIdAt, infoId);
    packet.Put(promptlayout::kAddresseeAt, addressee);
    // Filled up to the full size, because a shorter packet is not taken as a prompt.
    packet.Zeros(promptlayout::kSize - packet.Size());
    return packet.Take();
}

class AutoInfoPromptTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        // MakeInfoPrompt gets its window from this service, so it has to be set before the first
        // Push.
        GetFrameServices().makeInfoPrompt = &CDlgAutoInfoPrompt::MakeForPush;
        GetUserRights().value11 = static_cast<std::int32_t>(kUser);
    }

    void TearDown() override {
        GetFrameServices() = FrameServices();
        // With FALSE the call only returns a prompt that exists; TRUE makes one when there is
        // none.
        if (CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, FALSE)) prompt->DestroyWindow();
        CDlgDownloadAttachFile::CloseOpenDialog();
        if (CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance()) browser->DestroyWindow();
        GetUserRights().value11 = -1;
        GetUserRights().enabled = 0;
        GetUserRights().infoMap.clear();
        // A click on a pushed item registers it in this file, and the entry would otherwise still
        // be there for the next test.
        DeleteFile(GetAppPath(kPathSetting) + "InfoTree.ini");
        // The index is static and outlives the windows, so it has to be set back by hand.
        CDlgKxInfoDataBrowse::IndexToSelect() = -1;
        HtmlPageTest::TearDown();
    }

    // A fresh prompt handed the pushed answer, as the page frame does.
    CDlgAutoInfoPrompt* Push(const std::string& answer) {
        const HWND window = MakeInfoPrompt(nullptr);
        EXPECT_TRUE(::IsWindow(window));
        auto* prompt = GetAutoInfoPrompt(nullptr, FALSE);
        EXPECT_EQ(prompt ? prompt->m_hWnd : HWND(), window);
        if (prompt) SendCompleteAnswer(prompt, answer);
        // Asked for again because handling the answer may have destroyed the window. A null result
        // means that the prompt was refused.
        return GetAutoInfoPrompt(nullptr, FALSE);
    }

    // The prompt acts on the press alone, so no release is sent. The click may destroy the prompt,
    // after which the pointer must not be used.
    void ClickAt(CDlgAutoInfoPrompt* prompt, CPoint point) {
        prompt->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
};

TEST_F(AutoInfoPromptTest, ABracketedTitleIsACaptionAndABody) {
    // A caption needs an opening bracket with a closing one behind it. Text before the pair is
    // dropped, as in 前言[甲]乙, and without a pair the whole title is the body.
    const struct {
        const char* title;
        const char* caption;
        const char* body;
    } cases[] = {
        {"[快讯]今日公告", "快讯", "今日公告"},
        {"  [X]Y  ", "X", "Y"},
        {"没有括号的标题", "", "没有括号的标题"},
        {"前言[甲]乙", "甲", "乙"},
        {"a]b[c", "", "a]b[c"},
        {"[未闭合", "", "[未闭合"},
    };
    for (const auto& c : cases) {
        CString caption;
        CString body;
        CDlgAutoInfoPrompt::SplitTitle(c.title, caption, body);
        EXPECT_EQ(caption, c.caption) << c.title;
        EXPECT_EQ(body, c.body) << c.title;
    }
}

TEST_F(AutoInfoPromptTest, APushedPromptIsShownAtTheMainWindowsCornerAndRemembersItsItem) {
    main_->MoveWindow(0, 0, 600, 400);
    CDlgAutoInfoPrompt* prompt = Push(PushedPrompt("[快讯]新公告"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->HasRecord());
    // The prompt is 304 by 114 and keeps 4 from the right edge and 26 from the bottom. In a window
    // of 600 by 400 that is 292, 260 to 596, 374.
    EXPECT_EQ(WindowRect(prompt), CRect(600 - 4 - 304, 400 - 26 - 114, 600 - 4, 400 - 26));
    EXPECT_TRUE(prompt->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(CDlgKxInfoDataBrowse::IndexToSelect(), 7);
    // Paints at once, so that the texts are read after the prompt has been drawn.
    prompt->UpdateWindow();
    CString caption;
    CString body;
    prompt->GetShownTexts(caption, body);
    EXPECT_EQ(caption, "快讯");
    EXPECT_EQ(body, "新公告");

    // The next push replaces the window.
    const HWND first = prompt->m_hWnd;
    CDlgAutoInfoPrompt* second = Push(PushedPrompt("再一条"));
    // The old window is checked by its handle, since the object behind the first pointer may be
    // gone after the second push.
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->HasRecord());
}

TEST_F(AutoInfoPromptTest, APromptForAnotherUserOrAnItemAlreadyVisibleLeavesNoWindow) {
    EXPECT_EQ(Push(PushedPrompt("别人的", kUser + 1)), nullptr);
    // Rights not in force: every item may be viewed.
    EXPECT_EQ(Push(PushedPrompt("可见的", kUser, 99)), nullptr);
    // Rights in force that hide the item keep the prompt.
    GetUserRights().enabled = 1;
    // With the rights in force this entry hides item 99. A prompt is for what the user cannot view
    // already, so the hidden item is the one whose window stays.
    GetUserRights().infoMap[99] = 1;
    EXPECT_NE(Push(PushedPrompt("受限的", kUser, 99)), nullptr);
    // A short answer is no prompt: the window stays without a record.
    CDlgAutoInfoPrompt* prompt = Push(PushedPrompt("短").substr(0, 200));
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->HasRecord());
}

TEST_F(AutoInfoPromptTest, TheRingKeepsTheLastTwentyPromptsAndMendsAStraySlot) {
    const CString file = GetAttachTempFolder(CDlgAutoInfoPrompt::kListFolderId, "主站") + "PrompList.dat";
    // Starts from an empty list; slots left in the file would shift the count and the next place.
    DeleteFile(file);
    PromptRecord record;
    for (int i = 0; i < 21; ++i) {
        // The first byte of the title marks each record, 'A' for the first save up to 'U' for the
        // 21st.
        record.bytes[PromptRecord::kTitleOffset] = static_cast<BYTE>('A' + i);
        CDlgAutoInfoPrompt::SavePromptRecord(record, "主站");
    }
    // The slots are 0 to 19. The 21st save goes to slot 0 again, so the count stays at 20 and
    // LIST, the next slot to write, is 1.
    EXPECT_EQ(IniReadInt("PROMP", "LISTCOUNT", 0, file), 20);
    EXPECT_EQ(IniReadInt("PROMP", "LIST", -1, file), 1);
    // A record is binary and is kept in the ini file as letter pairs, so it has to be decoded
    // before its size and title can be compared.
    const std::string slot0 = DecodeLetterPairText(std::string(IniReadLongString("PROMP", "0", "", file).GetString()));
    ASSERT_EQ(slot0.size(), PromptRecord::kSize);
    EXPECT_EQ(slot0[PromptRecord::kTitleOffset], 'A' + 20) << "the 21st overwrote the oldest";

    // Slot 50 lies outside 0 to 19. The save falls back to slot 0, which leaves LIST at 1 and
    // nothing under 50.
    IniWriteInt("PROMP", "LIST", 50, file);
    CDlgAutoInfoPrompt::SavePromptRecord(record, "主站");
    EXPECT_EQ(IniReadInt("PROMP", "LIST", -1, file), 1);
    EXPECT_TRUE(IniReadLongString("PROMP", "50", "", file).IsEmpty());

    // No server name, no file.
    CDlgAutoInfoPrompt::SavePromptRecord(record, "");
    DeleteFile(file);
}

TEST_F(AutoInfoPromptTest, WithTheMainWindowMinimisedThePromptSitsAtTheScreensCorner) {
    CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, TRUE);
    ASSERT_NE(prompt, nullptr);
    // Stands for a minimised main window: Windows moves such a window to about -32000, where a
    // prompt at its corner could not be seen.
    CWnd away;
    ASSERT_TRUE(away.CreateEx(0, AfxRegisterWndClass(0), "away", WS_POPUP, CRect(-32000, -32000, -31840, -31970),
                              nullptr, 0));
    prompt->SetPrompt("提示", "http://example.com", &away);
    EXPECT_TRUE(prompt->IsPromptMode());
    // The same distances as in the main window, now from a screen of 1024 by 768: 716, 628 to
    // 1020, 742.
    EXPECT_EQ(WindowRect(prompt), CRect(1024 - 4 - 304, 768 - 26 - 114, 1024 - 4, 768 - 26));
    CString caption;
    CString body;
    prompt->GetShownTexts(caption, body);
    // The title has no brackets, so the caption is the default text.
    EXPECT_EQ(caption, "信息速递");
    EXPECT_EQ(body, "提示");
    away.DestroyWindow();
}

TEST_F(AutoInfoPromptTest, TheSettingsLinkOpensTheCommentarySettingsOnceAndLightsUnderThePointer) {
    CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, TRUE);
    ASSERT_NE(prompt, nullptr);
    prompt->UpdateWindow();
    const CPoint link = prompt->SettingsRect().CenterPoint();
    prompt->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    EXPECT_TRUE(prompt->IsSettingsHot());
    prompt->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 60));
    EXPECT_FALSE(prompt->IsSettingsHot());

    // Static because the service below is a lambda without captures. They are cleared first, since
    // statics keep their contents when the test is repeated.
    static std::vector<int> pages;
    static CDlgAutoInfoPrompt* clicked;
    pages.clear();
    clicked = prompt;
    GetShellServices().runSystemSettings = [](CWnd*, int start) -> INT_PTR {
        pages.push_back(start);
        // A second click while the sheet is open opens nothing.
        const CPoint again = clicked->SettingsRect().CenterPoint();
        clicked->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(again.x, again.y));
        return IDCANCEL;
    };
    ClickAt(prompt, link);
    // The default service is put back before the checks, so the lambda is not called again after
    // this test.
    GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
    // One entry shows that the click made inside the handler opened no second sheet; 4 is the
    // start page passed.
    EXPECT_EQ(pages, std::vector<int>{4});
    EXPECT_EQ(GetAutoInfoPrompt(nullptr, FALSE), prompt) << "the prompt stays";
}

TEST_F(AutoInfoPromptTest, ClicksCloseOpenTheLinkInThePageFrameOrTheAnnouncedItem) {
    // The close box.
    CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, TRUE);
    ASSERT_NE(prompt, nullptr);
    ClickAt(prompt, prompt->CloseRect().CenterPoint());
    EXPECT_EQ(GetAutoInfoPrompt(nullptr, FALSE), nullptr);

    // Prompt mode: the link goes to the active page frame.
    prompt = GetAutoInfoPrompt(nullptr, TRUE);
    prompt->SetPrompt("[通知]请看", "http://example.com/a.htm", nullptr);
    ClickAt(prompt, prompt->BodyRect().CenterPoint());
    EXPECT_EQ(GetAutoInfoPrompt(nullptr, FALSE), nullptr);
    EXPECT_EQ(frame_->handed, (std::vector<std::string>{"drag 4105 -1 http://example.com/a.htm"}));

    // A pushed record: its item is registered and asked for.
    prompt = Push(PushedPrompt("[公告]x", kUser, 0, "news\\公司公告.txt"));
    ASSERT_NE(prompt, nullptr);
    ClickAt(prompt, prompt->BodyRect().CenterPoint());
    EXPECT_EQ(GetAutoInfoPrompt(nullptr, FALSE), nullptr);
    EXPECT_EQ(IniReadLongString(kSpecialInfoSection, "公司公告", "", GetAppPath(kPathSetting) + "InfoTree.ini"),
              "公司公告\\公司公告;公司公告\\%s");
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->m_nAccess, CDlgKxInfoDataBrowse::kAccessNormal);
    ASSERT_NE(CDlgDownloadAttachFile::OpenDialog(), nullptr);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog()->m_strFileName, "公司公告");
}

}  // namespace
}  // namespace infotest
