/*
 * Feeds hand-built commentary packets to CKxFloatWnd and checks what it lists, what it refuses and
 * how it answers the mouse. Answer encodes Item values into one packet, Give passes the bytes on,
 * and the results are read back from the list, the caption and the popup browser. The fixture
 * installs a profile before each test, since the suppressed sources and the on/off switch are set
 * through it. Window() makes the single window, so it comes before any look at the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CKxFloatWnd.h"
#include "info/RealtimeInfoApi.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/PacketHeaders.h"

namespace commentarytest {
namespace {

// The date is yyyymmdd and the time hhmmss in plain decimal, so 93005 is 09:30:05. With shortened
// at 1 a row shows the title and an offer of more; at 0 it shows only the text.
struct Item {
    LONG date;
    LONG time;
    const char* title;
    SHORT shortened;
    std::string text;
};

// A commentary answer of the source with the items, each 76 + n bytes
// (77 for n = 0).
std::string Answer(WORD source, const std::vector<Item>& items, int count = -1) {
    RequestHeader header = testsupport::HeaderOf(kPacketCommentary, static_cast<std::int16_t>(source));
    // A negative count means the true number of items. A test passes a larger one to claim items
    // that the packet does not hold.
    header.option = static_cast<std::int16_t>(count < 0 ? static_cast<int>(items.size()) : count);
    PacketWriter packet(header);
    for (const Item& item : items) {
        CommentaryItemHead head{};
        head.date = item.date;
        head.time = item.time;
        // The head starts zeroed, so a shorter title ends in null bytes. One that fills the field
        // is cut there and has no terminator.
        std::copy_n(item.title, std::min(std::strlen(item.title), sizeof head.title), head.title);
        head.kind = item.shortened;
        // Stays 0 for an empty text although one null byte follows, so a reader cannot find the
        // next item from the length alone.
        head.length = static_cast<std::uint16_t>(item.text.size());
        packet.Put(head);
        packet.Bytes(item.text.empty() ? std::string(1, '\0') : item.text);
    }
    return packet.Take();
}

class CommentaryWindowTest : public infotest::HtmlPageTest {
protected:
    // The function-local static runs InitDefaultItems once per process, even when the suite is set
    // up again in a repeated run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        HtmlPageTest::SetUp();
        profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(&*profile_);
    }
    void TearDown() override {
        // Both windows are looked up afresh because a test may have closed them already. They go
        // before the profile is withdrawn, and the profile before profile_ is destroyed with the
        // fixture.
        if (CKxFloatWnd* window = CKxFloatWnd::Instance()) window->DestroyWindow();
        if (CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance()) browser->DestroyWindow();
        SetApplicationProfile(nullptr);
        HtmlPageTest::TearDown();
    }
    static int Give(const std::string& packet) {
        return CKxFloatWnd::Give(PacketReader(packet.data(), static_cast<int>(packet.size())));
    }
    CKxFloatWnd* Window() {
        // A function that returns a value cannot use ASSERT, so callers that depend on the window
        // check the pointer themselves.
        EXPECT_NE(CKxFloatWnd::Make(frame_), HWND());
        return CKxFloatWnd::Instance();
    }
    std::optional<plat::AppProfile> profile_;

    static std::string Row(CKxFloatWnd* window, int row) {
        CString text;
        window->List().GetText(row, text);
        return text.GetString();
    }
};

TEST_F(CommentaryWindowTest, ItemsAreListedNewestLastWithTheirDateAndAShortenedOneOffersMore) {
    CKxFloatWnd* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CKxFloatWnd::Window(), window->m_hWnd);
    EXPECT_EQ(CKxFloatWnd::Make(frame_), window->m_hWnd);
    // An empty text still takes one byte: the next item is found after it.
    ASSERT_EQ(Give(Answer(3, {{20240315, 93005, "早盘", 0, ""}, {20240315, 100000, "午评要点", 1, "全文"},
                              {20240315, 103000, "收评", 0, "大盘收涨"}})),
              1);
    ASSERT_EQ(window->List().GetCount(), 3);
    EXPECT_EQ(Row(window, 0), "2024年03月15日09:30:05\r\n\r\n");
    EXPECT_EQ(Row(window, 1), "2024年03月15日10:00:00\r\n午评要点...\r\n(点击查看更多)\r\n");
    EXPECT_EQ(Row(window, 2), "2024年03月15日10:30:00\r\n大盘收涨\r\n");
    EXPECT_GT(window->List().GetItemHeight(1), window->List().GetItemHeight(0));
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, "实时解盘");
    // Another type is not the window's business; an answer without items is not taken.
    PacketWriter other;
    // The finished packet is copied in as raw bytes so that its header can be read back and
    // replaced. Only the low byte of the type changes; the high byte stays that of a commentary
    // packet.
    other.Bytes(Answer(3, {}));
    RequestHeader header = other.Header();
    header.type = static_cast<WORD>((header.type & 0xFF00) | 1);
    other.SetHeader(header);
    EXPECT_EQ(Give(other.Data()), 1);
    EXPECT_EQ(Give(Answer(3, {})), 0);
}

TEST_F(CommentaryWindowTest, SuppressedSourcesCommentaryOffAndCutPacketsAreNotTaken) {
    CKxFloatWnd* window = Window();
    // The stray spaces and the missing last semicolon are deliberate: source 7 must still be found
    // in the list.
    profile_->WriteProfileString("UserData", "实时解盘", "2; 7 ");
    EXPECT_EQ(Give(Answer(7, {{20240315, 93000, "甲", 0, "一"}})), 0);
    EXPECT_EQ(IsRealtimeInfoSource(7, TRUE), 0);
    EXPECT_EQ(IsRealtimeInfoSource(8, FALSE), 1);
    profile_->WriteProfileInt("UserData", "RealtimeInfoOpen", 0);
    EXPECT_EQ(Give(Answer(8, {{20240315, 93000, "乙", 0, "二"}})), 0);
    // With the switch off, the second argument decides: FALSE obeys the switch, TRUE looks past
    // it. The list of suppressed sources holds even for TRUE, as source 7 showed above.
    EXPECT_EQ(IsRealtimeInfoSource(8, FALSE), 0);
    EXPECT_EQ(IsRealtimeInfoSource(8, TRUE), 1);
    profile_->WriteProfileInt("UserData", "RealtimeInfoOpen", 1);
    // A count beyond the packet lists nothing.
    std::string cut = Answer(8, {{20240315, 93000, "丙", 0, "三三三"}}, 2);
    EXPECT_EQ(Give(cut), 0);
    cut = Answer(8, {{20240315, 93000, "丙", 0, "三三三"}});
    cut.resize(cut.size() - 2);
    EXPECT_EQ(Give(cut), 0);
    // The packet with the count of 2 held one complete item, and that is not listed either: a
    // packet is taken whole or not at all.
    EXPECT_EQ(window->List().GetCount(), 0);
}

TEST_F(CommentaryWindowTest, AShortenedEntryOpensItsSourcesFavouritesAtItsItem) {
    // The part before the semicolon becomes the window's caption for source 8 and also names the
    // .fav file that a click opens.
    IniWriteString("实时解盘-263", "8", "盘中直播;x", GetAppPath(kPathSetting) + "serversetting.ini");
    CKxFloatWnd* window = Window();
    ASSERT_EQ(Give(Answer(8, {{20240315, 100000, "午评要点", 1, "全文"}, {20240315, 110000, "短评", 0, "短"}})), 1);
    CString caption;
    window->GetWindowText(caption);
    ASSERT_EQ(caption, "盘中直播");
    const CString file = GetFavoritesFolder("实时解盘") + "盘中直播.fav";
    // Only the second record has the clicked entry's title, date and time, so a selection at index
    // 1 cannot be a mere default to the first row.
    InfoIndexRecord first, second;
    first.SetTitle("早评");
    first.SetDateTime(20240315, 93000);
    second.SetTitle("午评要点");
    second.SetDateTime(20240315, 100000);
    AddToFavorites(&first, nullptr, "", "", "", "", file);
    AddToFavorites(&second, nullptr, "", "", "", "", file);

    CRect row;
    window->List().GetItemRect(0, &row);
    window->List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(row.left + 5, row.top + 2));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->m_list.GetItemCount(), 2);
    EXPECT_EQ(browser->m_list.GetSelectionMark(), 1);
    // Closed here so that the last check sees only what the second click does.
    browser->DestroyWindow();
    // The unshortened entry does not react.
    window->List().GetItemRect(1, &row);
    window->List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(row.left + 5, row.top + 2));
    EXPECT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), nullptr);
}

// Clear of the right-hand panel's tick list and of the page's bottom
// tabs.
TEST_F(CommentaryWindowTest, TheWindowOpensAtTheBottomLeftOfTheMainWindowsPages) {
    main_->ShowWindow(SW_SHOWMAXIMIZED);
    main_->RecalcLayout();
    // Taken as client coordinates and mapped to the screen as two points, so that it can be
    // compared with the commentary window's rectangle.
    CRect pages;
    ::GetClientRect(main_->m_hWndMDIClient, &pages);
    ::MapWindowPoints(main_->m_hWndMDIClient, HWND(), reinterpret_cast<POINT*>(&pages), 2);
    const CRect window = infotest::WindowRect(Window());
    EXPECT_EQ(window.Size(), CSize(CKxFloatWnd::kWidth, CKxFloatWnd::kHeight));
    EXPECT_EQ(window.left, pages.left);
    EXPECT_EQ(window.bottom, pages.bottom - 30);
}

TEST_F(CommentaryWindowTest, TheCaptionZonesLieAtTheTopRight) {
    CKxFloatWnd* window = Window();
    CRect client;
    window->GetClientRect(&client);
    using Zone = CKxFloatWnd::Zone;
    // The distances probe the zones' edges: 26 is still close and 27 is not, 58 is settings and 59
    // is not, 90 is more and 91 is not. Downwards, 19 is inside and 20 is below.
    const struct {
        int fromRight;
        int y;
        Zone zone;
    } cases[] = {{1, 0, Zone::kClose},      {26, 19, Zone::kClose},   {27, 5, Zone::kNone},     {33, 5, Zone::kSettings},
                 {58, 5, Zone::kSettings},  {59, 5, Zone::kNone},      {65, 5, Zone::kMore},     {90, 5, Zone::kMore},
                 {91, 5, Zone::kNone},      {1, 20, Zone::kNone}};
    for (const auto& c : cases) {
        EXPECT_EQ(window->ZoneAt(CPoint(client.right - c.fromRight, c.y)), c.zone) << c.fromRight << "," << c.y;
    }
    CPoint close(client.right - 5, 5);
    // WM_NCLBUTTONDOWN carries screen coordinates, unlike the client coordinates that ZoneAt
    // takes.
    window->ClientToScreen(&close);
    window->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(close.x, close.y));
    Pump();
    EXPECT_EQ(CKxFloatWnd::Instance(), nullptr);
}

}  // namespace
}  // namespace commentarytest
