/*
 * Drives the information browser as a user and a server would and checks what it lists, requests
 * and shows. Typically a test builds index records, opens the pop-up with OpenRecords, which
 * selects a title, then takes the request noted by the test's frame and feeds it back through
 * Answer. The answer repeats the request's bytes, and an answer with another sequence is ignored.
 * Shorter tests at the top cover read marks, the downloaded list and the upgrade page without a
 * browser. The pop-up is one shared instance, so TearDown closes it before the next test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "comm/InfoPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DateTime.h"
#include "frame/FrameServices.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CInfoTextCtrl.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/CViewInfo.h"
#include "info/DownloadedInfoList.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBrowserApi.h"
#include "info/InfoCaptionApi.h"
#include "info/InfoGradePage.h"
#include "info/InfoReadMarks.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HookApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/InfoIndexAnswer.h"
#include "widgets/CZelListCtrlBase.h"
#include "tests/support/httpserver/HttpTestServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace infobrowsetest {
namespace {

using Browser = CDlgKxInfoDataBrowse;

// The read marks use this id too: it names both their folder and the file 4321.dat.
constexpr LONG kInfoId = 4321;
// A day before today gives the older pair of icons.
constexpr LONG kOldDate = 20240101;

// An index record; with attachments it carries the marker, the id and
// one attachment stamp.
InfoIndexRecord MakeRecord(const char* title, LONG date, LONG time, bool attachments = true, LONG id = kInfoId) {
    InfoIndexRecord record;
    if (attachments) {
        record.bytes[0] = InfoIndexRecord::kWithAttachments;
        // The server files the attachment under this stamp, so a download path must end in 77.
        record.Put(InfoIndexRecord::kAttachStampsOffset, DWORD{77});
        record.Put(InfoIndexRecord::kIdOffset, id);
        char* const text = reinterpret_cast<char*>(record.bytes);
        // These two texts appear in columns 1 and 2 of the title list.
        CopyFixedText(text + InfoIndexRecord::kAuthorOffset, InfoIndexRecord::kAuthorSize, "作者甲");
        CopyFixedText(text + InfoIndexRecord::kSourceOffset, InfoIndexRecord::kSourceSize, "来源乙");
    }
    record.SetDateTime(date, time);
    // One byte is left free for the closing zero.
    record.SetTitle(std::string_view(title).substr(0, InfoIndexRecord::kTitleSize - 1));
    return record;
}

// An attachment's descriptor in a body: its name in 80 bytes, CR LF.
std::string Descriptor(const char* name) {
    std::string descriptor(80, '\0');
    // The name must not exceed 80 bytes; the rest of the field stays zero.
    std::memcpy(descriptor.data(), name, std::strlen(name));
    return descriptor + "\r\n";
}

TEST(InfoReadMarksTest, AMarkIsWrittenOnceAndReadBack) {
    InfoReadMarks marks;
    // Loading returns the number of marks found, 0 while there is no file. The empty name stands
    // for the default folder.
    EXPECT_EQ(LoadInfoCacheFile(marks, kInfoId, ""), 0);
    EXPECT_EQ(AddToInfoCacheList("2024年03月15日10:00:00  甲", kInfoId, ""), 1);
    // A repeated mark also returns 1 but adds no second line; an empty mark gives 0 and an id of 0
    // gives -1.
    EXPECT_EQ(AddToInfoCacheList("2024年03月15日10:00:00  甲", kInfoId, ""), 1);
    EXPECT_EQ(AddToInfoCacheList("乙", kInfoId, ""), 1);
    EXPECT_EQ(AddToInfoCacheList("", kInfoId, ""), 0);
    EXPECT_EQ(AddToInfoCacheList("丙", 0, ""), -1);
    const CString path = GetAttachTempFolder(kInfoId, kDefaultInfoMarkFolder) + "4321.dat";
    EXPECT_EQ(plat::ReadFileContents(path.GetString()),
              std::optional<std::string>("2024年03月15日10:00:00  甲\r\n乙\r\n"));
    EXPECT_EQ(LoadInfoCacheFile(marks, kInfoId, ""), 2);
    EXPECT_EQ(marks.count("乙"), 1u);
    EXPECT_EQ(marks.at("乙"), kInfoId);
}

TEST(InfoReadMarksTest, TheIconSaysTodayOrOlderAndReadOrNot) {
    const LONG today = GetTodayDate();
    const InfoIndexRecord fresh = MakeRecord("今日", today, 93000);
    const InfoIndexRecord old = MakeRecord("往日", kOldDate, 93000);
    InfoReadMarks marks;
    // Icons 2 and 3 are for today's items, 4 and 5 for older ones; the odd number of each pair
    // means read.
    EXPECT_EQ(ReadMarkImage(fresh, marks, today), 2);
    EXPECT_EQ(ReadMarkImage(old, marks, today), 4);
    // A mark is keyed by the same text the title list shows, so a change to that format would make
    // items already read look unread.
    marks.emplace(FormatInfoDateTime(fresh).GetString(), kInfoId);
    marks.emplace(FormatInfoDateTime(old).GetString(), kInfoId);
    EXPECT_EQ(ReadMarkImage(fresh, marks, today), 3);
    EXPECT_EQ(ReadMarkImage(old, marks, today), 5);
}

TEST(DownloadedInfoListTest, ItemsEndAtTheirMarkers) {
    const auto items = ParseDownloadedInfoList(
        "20240315093000;第一条;内容一<!--NewsEnd-->\r\n20240314150000;第二条;内容;二<!--NewsEnd-->\r\n未结束");
    // Text after the last marker is an unfinished item and is dropped.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].record.Date(), 20240315);
    EXPECT_EQ(items[0].record.Time(), 93000);
    EXPECT_EQ(items[0].record.Title(), "第一条");
    EXPECT_EQ(items[0].content, "内容一");
    // Only the first two semicolons separate; later ones belong to the content.
    EXPECT_EQ(items[1].content, "内容;二");
    EXPECT_EQ(items[1].record.bytes[InfoIndexRecord::kSize - 1], 1);
    EXPECT_TRUE(ParseDownloadedInfoList("没有标记的文本").empty());
    // An empty item in front leaves the result empty, even though a well-formed one follows.
    EXPECT_TRUE(ParseDownloadedInfoList("<!--NewsEnd-->\r\n20240315093000;x;y<!--NewsEnd-->").empty());
}

TEST(InfoGradePageTest, TheLinkAndItsTextReplaceThePlaceholders) {
    const CString page = BuildInfoGradePage(ReadInfoGradeTemplate());
    // The text placeholder VrnHTML_Replace_Info is also the beginning of the link's placeholder,
    // so the link has to be filled in first; otherwise the caption would end up inside the href.
    EXPECT_NE(page.Find("<a href=\"&KXINFOQUICKUPDATE&,-1\"><font color=\"red\">马上升级</font></a>"), -1);
    EXPECT_EQ(page.Find("VrnHTML"), -1);
    EXPECT_EQ(page.Find("对不起，目前您没有权限查看该信息。\r\n"), 0);

    // The missing file was made with the link; comment lines of the
    // user's file stay out of the page.
    const CString path = GetAppPath(kPathSetting) + "Send_UpdateGrade.ini";
    EXPECT_EQ(plat::ReadFileContents(path.GetString()).value_or(""),
              "<DIV><STRONG><a href=\"VrnHTML_Replace_Info_Href\"><font color=\"red\">VrnHTML_Replace_Info</font></a>"
              "<STRONG></DIV>");
    // Lines that open with an ASCII or a full-width semicolon are left out, and the line ends go
    // as well.
    ASSERT_TRUE(plat::ReplaceFileContents(path.GetString(), "; 说明\r\n<P>\r\n；注释\r\nVrnHTML_Replace_Info</P>"));
    EXPECT_EQ(ReadInfoGradeTemplate(), "<P>VrnHTML_Replace_Info</P>");
    // With nothing but comments in the file a built-in template answers.
    ASSERT_TRUE(plat::ReplaceFileContents(path.GetString(), ";只有注释"));
    EXPECT_EQ(ReadInfoGradeTemplate(), "<DIV>VrnHTML_Replace_Name_List</DIV>");
    ::DeleteFile(path);
}

// The pop-up browser over an active page frame that notes the requests.
class InfoBrowserTest : public infotest::HtmlPageTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the application and frame outlast the
        // browser.
        HtmlPageTest::SetUp();
        app_->m_pszProfileName = "C:\\JolenStar\\JolenStar.INI";
        // OpenRecords names this provider, which ties its node to kInfoId.
        RegisterSpecialInfo("公司公告", kInfoId);
    }
    void TearDown() override {
        // Closing the dialog before the browser keeps it from outliving the window that opened it.
        CDlgDownloadAttachFile::CloseOpenDialog();
        if (Browser* browser = Browser::PopupInstance()) browser->DestroyWindow();
        HtmlPageTest::TearDown();
    }

    // The special-information node's titles.
    Browser* OpenRecords(const std::vector<InfoIndexRecord>& records) {
        InfoBrowseParams params;
        params.name = "%s特色资讯路径";
        // Only a pointer is passed, and some tests give a temporary list, so it holds good for the
        // call alone.
        params.records = &records;
        params.path = kSpecialInfoSection;
        params.provider = "公司公告";
        params.ini = "InfoTree.ini";
        params.kind = 1;
        // An open pop-up is reused: a second call returns the same pointer.
        return OpenInfoBrowseDialog(nullptr, params);
    }
    static std::vector<std::string> Rows(Browser& browser) {
        std::vector<std::string> rows;
        for (int row = 0; row < browser.m_list.GetItemCount(); ++row)
            rows.emplace_back(browser.m_list.GetItemText(row, 0).GetString());
        return rows;
    }
    static int Image(Browser& browser, int row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        browser.m_list.GetItem(&item);
        return item.iImage;
    }
    static void Choose(Browser& browser, int row) {
        // The mark comes first, so it already names the row when the state change sends its
        // notice.
        browser.m_list.SetSelectionMark(row);
        browser.m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static void ClickColumn(Browser& browser, int column) {
        NMLISTVIEW notice{};
        notice.hdr.hwndFrom = browser.m_list.m_hWnd;
        notice.hdr.idFrom = Browser::IDC_TITLE_LIST;
        notice.hdr.code = LVN_COLUMNCLICK;
        notice.iSubItem = column;
        // The notice goes straight to the browser, with no real click on the header.
        browser.SendMessage(WM_NOTIFY, Browser::IDC_TITLE_LIST, reinterpret_cast<LPARAM>(&notice));
    }
    // The answer to a request: its 420 bytes, the data's length, the data.
    static void Answer(Browser& browser, const std::string& request, const std::string& data) {
        // The request's own bytes go back in front of the data, so key and sequence match unless a
        // test changes them.
        infotest::SendCompleteAnswer(&browser, testsupport::InfoDataAnswer(request, data));
    }
    static WORD TypeOf(const std::string& packet) {
        WORD type = 0;
        // The type is the packet's first word; copying it avoids reading through a misaligned
        // pointer.
        std::memcpy(&type, packet.data(), sizeof type);
        return type;
    }
    // The address the content pane's HTML view shows; empty for text.
    static CString Shown(Browser& browser) {
        CViewInfo* pane = browser.m_pContent;
        // Mode 1 is the HTML view; a plain text has mode 0 and no address.
        CKxIEView* page = pane->GetHtmlMode() == 1 ? pane->GetHtmlView()->GetActivePane() : nullptr;
        return page ? page->GetLocationURL() : CString();
    }
    static CString ShownText(Browser& browser) {
        CString text;
        browser.m_pContent->GetTextPane()->GetWindowText(text);
        return text;
    }
    // The content path a request asks for.
    static CString PathOf(const std::string& packet) {
        // The view bounds the read to the field's size, so the bytes behind the path are not taken
        // in.
        return CString(std::string(FixedTextView(packet.data() + infolayout::kRequestBlockOffset + infolayout::kBlockPath,
                                                 infolayout::kPathSize))
                           .c_str());
    }
    static DWORD KeyOf(const std::string& packet) {
        DWORD key = 0;
        std::memcpy(&key, packet.data() + infolayout::kKeyOffset, sizeof key);
        return key;
    }
};

TEST_F(InfoBrowserTest, ANodesTitlesAreListedNewestFirstAndTheChosenOneIsAskedForAndShown) {
    const LONG today = GetTodayDate();
    // The older record is given first, so listing the newest first must swap the two: the old one
    // ends up in row 1.
    const std::vector<InfoIndexRecord> records = {MakeRecord("旧闻", kOldDate, 90000),
                                                  MakeRecord("新闻", today, 100000)};
    Browser* browser = OpenRecords(records);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(Browser::PopupInstance(), browser);
    const std::vector<std::string> rows = Rows(*browser);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], FormatInfoDateTime(records[1]).GetString());
    EXPECT_EQ(browser->m_list.GetItemText(0, 1), "作者甲");
    EXPECT_EQ(browser->m_list.GetItemText(0, 2), "来源乙");
    // The special node selects its first record, which was asked for.
    EXPECT_EQ(browser->m_list.GetSelectionMark(), 1);
    // The request went out while the browser opened, without a click.
    ASSERT_FALSE(frame_->sent.empty());
    const auto& sent = frame_->sent.back();
    EXPECT_EQ(TypeOf(sent.packet), kPacketInfoContent);
    EXPECT_EQ(KeyOf(sent.packet), browser->RequestKey());
    EXPECT_EQ(sent.flags, 1u);
    EXPECT_EQ(sent.serverKind, 1);
    // Read, the old item's icon turns from 4 to 5; the new one is unread.
    EXPECT_EQ(Image(*browser, 1), 5);
    EXPECT_EQ(Image(*browser, 0), 2);

    const std::string body = "<P>公告正文</P>";
    // The record has the attachment marker and one stamp, so the last 82 bytes are taken as a
    // descriptor and not as text.
    Answer(*browser, sent.packet, body + "\r\n" + Descriptor("年报.pdf"));
    const CString shown = Shown(*browser);
    EXPECT_EQ(shown.Right(4), ".htm");
    const auto file = plat::ReadFileContents(shown.GetString());
    ASSERT_TRUE(file.has_value());
    // Only the beginning is compared, so whatever follows the body in the file does not matter.
    EXPECT_EQ(file->rfind(body, 0), 0u);

    // An answer of a past request is not taken.
    std::string stale = sent.packet;
    // Moves the sequence byte one past the current index. The rest still matches, so only this
    // byte can cause the refusal.
    stale[infolayout::kSequenceOffset] = static_cast<char>(GetCurrentRequestIndex() + 1);
    Answer(*browser, stale, "<P>旧的</P>");
    EXPECT_EQ(Shown(*browser), shown);
}

// Whether the pop-up was in view while its child windows (the panes, the
// tool bar) were being made.
bool g_shownWhileMade = false;
// Kept so that the hook can pass each call on and the test can remove it.
HHOOK g_madeHook;

LRESULT NoteShownWhileMade(int code, WPARAM wParam, LPARAM lParam) {
    // Runs as a window is being made. The parent is looked up among the permanent objects, and the
    // cast gives null for a parent that is not a browser, so other windows are passed over.
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCT* made = reinterpret_cast<const CBT_CREATEWND*>(lParam)->lpcs;
        const auto* browser = dynamic_cast<const Browser*>(CWnd::FromHandlePermanent(made->hwndParent));
        if (browser != nullptr && browser->IsWindowVisible()) g_shownWhileMade = true;
    }
    return CallNextHookEx(g_madeHook, code, wParam, lParam);
}

// The pop-up comes into view with its panes made and its titles listed,
// never as an empty window while the content pane is being made.
TEST_F(InfoBrowserTest, ThePopUpShowsOnlyWithItsPanesAndTitles) {
    // The flag is global and would carry over from an earlier run of the test.
    g_shownWhileMade = false;
    g_madeHook = SetWindowsHookEx(WH_CBT, NoteShownWhileMade, HINSTANCE(), 0);
    ASSERT_TRUE(g_madeHook);
    // The list passed here is gone after this statement; the browser has its rows by then.
    Browser* browser = OpenRecords({MakeRecord("新闻", GetTodayDate(), 100000)});
    // Removed before the checks that follow, so a failing ASSERT cannot leave the hook in place.
    UnhookWindowsHookEx(g_madeHook);
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(g_shownWhileMade);
    EXPECT_TRUE(browser->IsWindowVisible());
    EXPECT_EQ(browser->m_list.GetItemCount(), 1);
}

TEST_F(InfoBrowserTest, ReadMarksPersistAndChoosingAnItemAgainWritesNothingMore) {
    const LONG today = GetTodayDate();
    const std::vector<InfoIndexRecord> records = {MakeRecord("一", today, 100000), MakeRecord("二", today, 110000)};
    // The node's first record is chosen as it opens: read, of today.
    Browser* browser = OpenRecords(records);
    ASSERT_NE(browser, nullptr);
    // The first record is the earlier one and so sits in row 1; row 0 stays unread with icon 2.
    EXPECT_EQ(Image(*browser, 1), 3);
    EXPECT_EQ(Image(*browser, 0), 2);
    Choose(*browser, 0);
    EXPECT_EQ(Image(*browser, 0), 3);
    // Row 1 is read already, so this must not add a third line to the file.
    Choose(*browser, 1);
    const CString file = GetAttachTempFolder(kInfoId, kDefaultInfoMarkFolder) + "4321.dat";
    // The marks stand in the order the items were read, not in list order.
    const std::string expected = std::string(FormatInfoDateTime(records[0]).GetString()) + "\r\n" +
                                 FormatInfoDateTime(records[1]).GetString() + "\r\n";
    EXPECT_EQ(plat::ReadFileContents(file.GetString()), std::optional<std::string>(expected));

    // A new browser finds them read.
    browser->DestroyWindow();
    ASSERT_EQ(Browser::PopupInstance(), nullptr);
    // Newest first puts 三 in row 0, with the two items read before in rows 1 and 2.
    browser = OpenRecords({MakeRecord("三", today, 120000), records[0], records[1]});
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Image(*browser, 1), 3);
    EXPECT_EQ(Image(*browser, 2), 3);
}

TEST_F(InfoBrowserTest, ColumnClicksSortAscendingThenDescendingAndForgetOtherColumns) {
    std::vector<InfoIndexRecord> records = {MakeRecord("乙", 20240102, 0), MakeRecord("甲", 20240101, 0),
                                            MakeRecord("丙", 20240103, 0)};
    // Offset 163 is the text of column 1. The letters fall as the dates rise, C on the 1st, B on
    // the 2nd and A on the 3rd, so ascending dates read CBA and ascending letters read ABC.
    std::memcpy(records[0].bytes + 163, "B", 2);
    std::memcpy(records[1].bytes + 163, "C", 2);
    std::memcpy(records[2].bytes + 163, "A", 2);
    Browser* browser = OpenRecords(records);
    ASSERT_NE(browser, nullptr);
    const auto titles = [&] {
        std::string order;
        for (int row = 0; row < browser->m_list.GetItemCount(); ++row)
            order += browser->m_list.GetItemText(row, 1).GetString();
        return order;
    };
    EXPECT_EQ(titles(), "ABC");  // newest first
    // The first click on a column sorts upwards, though the list came sorted by date downwards;
    // the second click turns it round.
    ClickColumn(*browser, 0);
    EXPECT_EQ(titles(), "CBA");
    ClickColumn(*browser, 0);
    EXPECT_EQ(titles(), "ABC");
    ClickColumn(*browser, 1);
    EXPECT_EQ(titles(), "ABC");
    ClickColumn(*browser, 1);
    EXPECT_EQ(titles(), "CBA");
    // Coming back to column 0 starts upwards again: the 1st, 2nd and 3rd read CBA.
    ClickColumn(*browser, 0);
    EXPECT_EQ(titles(), "CBA");
}

TEST_F(InfoBrowserTest, TheSameNodeAgainLeavesTheListAlone) {
    const std::vector<InfoIndexRecord> records = {MakeRecord("甲", 20240101, 0), MakeRecord("乙", 20240102, 0)};
    Browser* browser = OpenRecords(records);
    ASSERT_NE(browser, nullptr);
    Choose(*browser, 1);
    const std::size_t asked = frame_->sent.size();
    // Name, path, provider and records are the same, so the open browser comes back with its
    // selection and no request is sent.
    EXPECT_EQ(OpenRecords(records), browser);
    EXPECT_EQ(frame_->sent.size(), asked);
    EXPECT_EQ(browser->m_list.GetSelectionMark(), 1);
}

TEST_F(InfoBrowserTest, PlainRecordsGiveOneColumnAndFavouritesTheirOwnPathEntry) {
    const std::vector<InfoIndexRecord> plain = {MakeRecord("无附件", 20240101, 93000, false)};
    Browser* browser = OpenRecords(plain);
    ASSERT_NE(browser, nullptr);
    // Without the attachment marker there are no author and source columns, and the icon is 0
    // instead of a read mark.
    EXPECT_EQ(browser->m_list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(Image(*browser, 0), 0);

    InfoFavRecord favourites[2];
    favourites[0].record = MakeRecord("收藏一", 20240105, 93000, false);
    // With date and time 0 the row shows the title alone.
    favourites[1].record = MakeRecord("收藏二", 0, 0, false);
    // Four parts split by semicolons, in the order name, path, provider and ini file; OpenRecords
    // passes the same name, provider and ini file.
    std::strcpy(favourites[0].pathEntry, "%s特色资讯路径;_系统信息_;公司公告;InfoTree.ini");
    InfoBrowseParams params;
    params.favourites = favourites;
    params.favouriteCount = 2;
    params.path = CString("C:\\fav\\") + Browser::kFavoritesFile;
    params.kind = 1;
    // Forgets what opening the plain list sent, so the one request counted below is the
    // favourite's.
    frame_->sent.clear();
    ASSERT_EQ(OpenInfoBrowseDialog(nullptr, params), browser);
    EXPECT_EQ(Rows(*browser), (std::vector<std::string>{"2024年01月05日09:30:00   收藏一", "收藏二"}));
    EXPECT_EQ(Image(*browser, 0), 1);
    // Row 0 was selected and asked for with the favourite's path entry.
    ASSERT_EQ(frame_->sent.size(), 1u);
    EXPECT_EQ(TypeOf(frame_->sent[0].packet), kPacketInfoContent);
}

// A plain text shows in the information text pane: its lines and the
// signs it holds as written, not as markup; a right click there shows the
// text's menu, whose 返回 closes the browser.
TEST_F(InfoBrowserTest, APlainTextShowsInTheTextPaneWithItsMenu) {
    // A record without the marker has no descriptors to cut off, so the answer is text to its last
    // byte.
    Browser* browser = OpenRecords({MakeRecord("无附件", 20240101, 93000, false)});
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(frame_->sent.empty());
    Answer(*browser, frame_->sent.back().packet, "第一行\r\n  第二行 <b>甲&乙</b>");
    EXPECT_EQ(browser->m_pContent->GetHtmlMode(), 0);
    CInfoTextCtrl* text = browser->m_pContent->GetTextPane();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsWindowVisible());
    EXPECT_EQ(ShownText(*browser), "第一行\r\n  第二行 <b>甲&乙</b>");
    const CString saved = GetAppPath(kPathSetting) + "纯文本";
    // SaveContent adds the extension itself, .txt for a plain text.
    browser->SaveContent(saved);
    EXPECT_EQ(plat::ReadFileContents((saved + ".txt").GetString()),
              std::optional<std::string>("第一行\r\n  第二行 <b>甲&乙</b>"));

    std::vector<bool> menus;
    // Stands in for the user: a pop-up menu is answered with 返回 at once, and other modal requests
    // are left alone.
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // GetMenuState gives -1 for an item the menu lacks, so true means the copy item is there.
        menus.push_back(GetMenuState(request.menu, CInfoTextCtrl::ID_INFO_COPY, MF_BYCOMMAND) != static_cast<UINT>(-1));
        return CInfoTextCtrl::ID_INFO_BACK;
    });
    // Taken beforehand, since the browser object may be gone once the menu's choice has closed it.
    const HWND window = browser->m_hWnd;
    Click(text->m_hWnd, {20, 10}, VK_RBUTTON);
    EXPECT_EQ(menus, std::vector<bool>{true});
    EXPECT_FALSE(::IsWindow(window)) << "返回 closed the browser";
}

TEST_F(InfoBrowserTest, AfterAFavouritesLoadASortKeepsTheRowTheUserChose) {
    Browser* browser = nullptr;
    {
        // The caller's records live for the call only, as the commentary
        // window's do.
        std::vector<InfoFavRecord> favourites(3);
        favourites[0].record = MakeRecord("甲", 20240101, 93000, false);
        favourites[1].record = MakeRecord("乙", 20240102, 93000, false);
        favourites[2].record = MakeRecord("丙", 20240103, 93000, false);
        InfoBrowseParams params;
        params.favourites = favourites.data();
        params.favouriteCount = 3;
        // Chooses row 1 on opening; like the array, this record is gone when the block ends.
        params.selectRecord = &favourites[1].record;
        params.path = "C:\\fav\\盘中直播.fav";
        browser = OpenInfoBrowseDialog(nullptr, params);
    }
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->m_list.GetSelectionMark(), 1);
    // Setting the state of row 2 would not clear row 1, so the old choice is taken away first.
    browser->m_list.SetItemState(1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Choose(*browser, 2);
    ClickColumn(*browser, 0);
    // The sort may have moved the row, so it is found through the mark and recognised by its
    // title.
    const int mark = browser->m_list.GetSelectionMark();
    ASSERT_GE(mark, 0);
    EXPECT_EQ(browser->m_list.GetSelectedCount(), 1u);
    EXPECT_NE(browser->m_list.GetItemText(mark, 0).Find("丙"), -1);
}

// The attachment is asked for by the name the server files it under: the
// attachment's stamp, or for a counted item its count field and the
// attachment's number.
TEST_F(InfoBrowserTest, AnAttachmentLinkAsksForTheAttachmentByItsFiledNameAndAKeywordWithoutNumberDoesNothing) {
    InfoIndexRecord record = MakeRecord("带附件", 20240101, 93000);
    // The item has a file name of its own here, and the first request must ask for it.
    record.SetFileName("2024\\0315\\item.htm");
    Browser* browser = OpenRecords({record});
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(frame_->sent.empty());
    EXPECT_EQ(PathOf(frame_->sent.back().packet).Right(8), "item.htm") << "the item's own text";
    Answer(*browser, frame_->sent.back().packet, "<P>正文</P>\r\n" + Descriptor("年报.pdf"));

    const auto click = [&](const char* url) {
        // The address goes as a raw pointer, which works because SendMessage returns only after
        // the message is handled.
        return browser->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(url));
    };
    // A result of 1 means the link was taken, even though without a number nothing follows from
    // it.
    EXPECT_EQ(click("x&kxinfoattatch"), 1);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr);
    // The link of the page the content pane shows.
    CKxIEView* page = browser->m_pContent->GetHtmlView()->GetActivePane();
    ASSERT_NE(page, nullptr);
    // Number 0 asks for the first attachment. This goes through the page itself, unlike the
    // messages sent by click.
    page->Navigate("about:x&KXINFOATTATCH&0");
    CDlgDownloadAttachFile* download = CDlgDownloadAttachFile::OpenDialog();
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->m_strFileName, "年报.pdf");
    // The fields read below lie inside the request, so a short one has to stop the test here.
    ASSERT_GE(download->m_request.size(), infolayout::kRequestSize);
    EXPECT_EQ(TypeOf(download->m_request), kPacketInfoBrowserContent);
    EXPECT_EQ(KeyOf(download->m_request), download->RequestKey());
    // The folder part goes the way of any file name a server gives: the
    // bare name stays.
    EXPECT_EQ(PathOf(download->m_request).Right(3), "\\77");
    // An attachment the item does not have.
    CDlgDownloadAttachFile::CloseOpenDialog();
    // Only one descriptor came, so number 2 names nothing; the link is still taken.
    EXPECT_EQ(click("x&KXINFOATTATCH&2"), 1);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog(), nullptr);

    // A counted item: numbers 0 and 1 both ask for its first attachment.
    record.Put(InfoIndexRecord::kServiceOffset, LONG{12});
    // For a counted item the first stamp word is the number of attachments, here 2.
    record.Put(InfoIndexRecord::kAttachStampsOffset, DWORD{2});
    // The changed and added records make this a different list, so the browser loads it instead of
    // leaving the old one alone.
    browser = OpenRecords({record, MakeRecord("其他", 20240101, 80000)});
    ASSERT_NE(browser, nullptr);
    Answer(*browser, frame_->sent.back().packet, "<P>正文</P>\r\n" + Descriptor("甲.doc") + Descriptor("乙.xls"));
    // The link with number 2 comes last, so the checks after the loop see its dialog.
    for (const char* link : {"x&KXINFOATTATCH&1", "x&KXINFOATTATCH&0", "x&KXINFOATTATCH&2"}) {
        CDlgDownloadAttachFile::CloseOpenDialog();
        EXPECT_EQ(click(link), 1);
        ASSERT_NE(CDlgDownloadAttachFile::OpenDialog(), nullptr) << link;
    }
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog()->m_strFileName, "乙.xls");
    // The 12 put into the record is followed by the attachment's number in three digits, 002.
    EXPECT_EQ(PathOf(CDlgDownloadAttachFile::OpenDialog()->m_request).Right(5), "12002");
}

// The consulting service's dialogs, by the names the browser opens them by.
class CZiXunUserGrade : public CDialog {
    // The dialog is made through its runtime class, whose name the test reads back.
    DECLARE_DYNCREATE(CZiXunUserGrade)
};
// The role links the browser's request to this class. An empty dialog is enough, as the test's
// hook answers in its place.
IMPLEMENT_DYNCREATE(CZiXunUserGrade, CDialog)
REGISTER_CLASS_ROLE(CZiXunUserGrade, ClassRole::kUserGrade);
class CDlgJbrZiXunInfo : public CDialog {
    DECLARE_DYNCREATE(CDlgJbrZiXunInfo)
};
IMPLEMENT_DYNCREATE(CDlgJbrZiXunInfo, CDialog)
REGISTER_CLASS_ROLE(CDlgJbrZiXunInfo, ClassRole::kInfoReservation);

std::vector<std::string>& QueriedTitles() {
    // A function static can be reached from the service callback, which captures nothing. It
    // outlives a test and is therefore cleared before use.
    static std::vector<std::string> titles;
    return titles;
}

TEST_F(InfoBrowserTest, GradeAndReservationLinksRunTheServiceDialogs) {
    Browser* browser = OpenRecords({MakeRecord("带附件", 20240101, 93000)});
    ASSERT_NE(browser, nullptr);
    std::vector<std::string> shown;
    plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Other modal kinds, and dialogs without a class, are not for this hook to answer.
        if (request.kind != plat::ModalKind::Dialog || request.objectClass == nullptr) return std::nullopt;
        shown.emplace_back(request.objectClass->m_lpszClassName);
        // Cancelling keeps the dialog from waiting for a user.
        return IDCANCEL;
    });
    const auto click = [&](const char* url) {
        return browser->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(url));
    };
    // This link and the command below both lead to the grade dialog, hence its two entries in the
    // expected list.
    EXPECT_EQ(click("&KXINFOQUICKUPDATE&,-1"), 1);
    browser->SendMessage(WM_COMMAND, Browser::ID_UPGRADE_GRADE, 0);
    // Without a number the reservation link is taken but opens nothing.
    EXPECT_EQ(click("&kxinforeservation"), 1);
    EXPECT_EQ(click("&KXINFORESERVATION&12"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"CZiXunUserGrade", "CZiXunUserGrade", "CDlgJbrZiXunInfo"}));
}

TEST_F(InfoBrowserTest, ChoosingAnItemTellsTheServiceOnlyWhileItIsActive) {
    // Replaces a shared frame service with one that notes titles; the defaults are put back
    // further down.
    GetFrameServices().sendInfoIndexQuery = [](const InfoIndexRecord& record, HWND) {
        QueriedTitles().push_back(record.Title().str());
    };
    QueriedTitles().clear();
    Browser* browser = OpenRecords({MakeRecord("乙", 20240101, 93000), MakeRecord("无附件", 20240101, 0, false)});
    ASSERT_NE(browser, nullptr);
    // Opening has already selected an item, but the service is not active yet.
    EXPECT_TRUE(QueriedTitles().empty());
    GetUserRights().enabled = 1;
    for (const int row : {0, 1}) {
        browser->m_list.SetSelectionMark(row);
        // Sends the list's notice by hand with the row's item data, after the mark was set to the
        // same row.
        browser->SendMessage(kListNotify, 21, static_cast<LPARAM>(browser->m_list.GetItemData(row)));
    }
    GetUserRights().enabled = 0;
    GetFrameServices() = FrameServices();
    // Only 乙 is reported; MakeRecord gives the other record neither the marker nor an id.
    EXPECT_EQ(QueriedTitles(), std::vector<std::string>{CString("乙").str()});
}

TEST_F(InfoBrowserTest, WithTheContentHiddenChoosingAnItemDownloadsItsFirstAttachment) {
    const std::vector<InfoIndexRecord> records = {MakeRecord("带附件", 20240101, 93000)};
    Browser* browser = OpenRecords(records);
    ASSERT_NE(browser, nullptr);
    // With the flag off and the layout redone the content is out of view, so the answer leads
    // straight to a download of the attachment.
    browser->m_bContentShown = FALSE;
    browser->RecalcLayout();
    Answer(*browser, frame_->sent.back().packet, "x\r\n" + Descriptor("说明.doc"));
    ASSERT_NE(CDlgDownloadAttachFile::OpenDialog(), nullptr);
    EXPECT_EQ(CDlgDownloadAttachFile::OpenDialog()->m_strFileName, "说明.doc");
}

TEST_F(InfoBrowserTest, TheDownloadedListShowsItsItemsTexts) {
    // An empty list still opens the browser.
    Browser* browser = OpenRecords({});
    ASSERT_NE(browser, nullptr);
    InfoBrowseParams params;
    params.kind = InfoBrowseParams::kDownloaded;
    // For this kind the provider holds the downloaded text itself, not a name.
    params.provider = "20240315093000;快讯;<P>快讯内容</P><!--NewsEnd-->\r\n";
    browser->OpenInfo(params);
    // Downloaded items have a space between date and time, which the titles of favourites lack.
    EXPECT_EQ(Rows(*browser), std::vector<std::string>{"2024年03月15日 09:30:00   快讯"});
    EXPECT_EQ(browser->m_nAccess, Browser::kAccessDownloaded);
    CString caption;
    browser->m_caption.GetWindowText(caption);
    EXPECT_EQ(caption, "  快讯");
    const CString shown = Shown(*browser);
    const auto file = plat::ReadFileContents(shown.GetString());
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("<P>快讯内容</P>"), std::string::npos);

    // A node's titles afterwards are asked for again.
    frame_->sent.clear();
    EXPECT_EQ(OpenRecords({MakeRecord("甲", 20240101, 0)}), browser);
    // In downloaded mode the text came with the list; in normal mode it has to be requested, hence
    // the one packet.
    EXPECT_EQ(browser->m_nAccess, Browser::kAccessNormal);
    EXPECT_EQ(frame_->sent.size(), 1u);
}

TEST_F(InfoBrowserTest, ClosingAndReopeningRestoresTheWindowAndTheUpperPane) {
    Browser* browser = OpenRecords({MakeRecord("甲", 20240101, 0)});
    ASSERT_NE(browser, nullptr);
    browser->MoveWindow(40, 30, 420, 380);
    // Moves the splitter by 25, so the height compared below is not simply the default one.
    browser->SendMessage(kSplitterMoved, 0, 25);
    CRect list;
    browser->m_list.GetWindowRect(&list);
    // The placement and the split must survive this, as the next browser is a new window.
    browser->DestroyWindow();
    browser = OpenRecords({MakeRecord("乙", 20240101, 0)});
    ASSERT_NE(browser, nullptr);
    CRect window;
    browser->GetWindowRect(&window);
    // Position 40, 30 plus size 420, 380 gives the right and bottom edges 460 and 410.
    EXPECT_EQ(window, CRect(40, 30, 460, 410));
    CRect reopened;
    browser->m_list.GetWindowRect(&reopened);
    EXPECT_EQ(reopened.Height(), list.Height());
}

TEST_F(InfoBrowserTest, EveryTenSecondsTheNodesIndexIsAskedForAgain) {
    Browser* browser = OpenRecords({MakeRecord("甲", 20240101, 0)});
    ASSERT_NE(browser, nullptr);
    frame_->sent.clear();
    // Stops 100 ms short of the interval and then goes 100 ms past it, so exactly one refresh
    // falls due.
    plat::Clock::Advance(Browser::kRefreshMs - 100);
    EXPECT_TRUE(frame_->sent.empty());
    plat::Clock::Advance(200);
    ASSERT_EQ(frame_->sent.size(), 1u);
    const std::string& packet = frame_->sent[0].packet;
    EXPECT_EQ(TypeOf(packet), kPacketInfoIndex);
    EXPECT_EQ(frame_->sent[0].flags, 5u);
    EXPECT_EQ(packet[18], 1);
    // The refresh carries the current sequence, so its answer will not count as stale. The cast
    // keeps a byte above 127 from comparing as negative.
    EXPECT_EQ(static_cast<BYTE>(packet[infolayout::kSequenceOffset]), GetCurrentRequestIndex());
}

TEST_F(InfoBrowserTest, FunctionKeysGoToTheActivePageViewAndF12OpensTheTradingWindow) {
    Browser* browser = OpenRecords({MakeRecord("甲", 20240101, 0)});
    ASSERT_NE(browser, nullptr);
    // A bare window plays the active page view, so that the keys reaching it are recorded.
    const HWND view = MakeTopLevel();
    frame_->activePageView = CWnd::FromHandle(view);
    const auto key = [&](WPARAM vk, LPARAM flags) {
        // The message is built by hand and given to PreTranslateMessage, so no keyboard or queue
        // is involved.
        MSG msg{};
        msg.hwnd = browser->m_list.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = flags;
        return browser->PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(key(VK_F5, 0));
    // The same key is passed on or kept depending on lParam alone: 4096 sends 6 to the page view,
    // 0 does not.
    EXPECT_TRUE(key('6', 4096));
    // Another key stays with the browser.
    key('6', 0);
    std::vector<WPARAM> keys;
    for (const auto& record : Records(WM_KEYDOWN)) {
        if (record.hwnd == view) keys.push_back(record.wParam);
    }
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_F5, '6'}));
    EXPECT_TRUE(key(VK_F12, 0));
    // F12 reaches the frame as a command instead of a key.
    EXPECT_EQ(frame_->handed, std::vector<std::string>{"wm_command 28912"});
    // The frame must not keep a pointer to the test's window.
    frame_->activePageView = nullptr;
}

TEST_F(InfoBrowserTest, AnItemTheGradeDoesNotAllowShowsTheUpgradePage) {
    Browser* browser = OpenRecords({MakeRecord("甲", 20240101, 0), MakeRecord("乙", 20240102, 0)});
    ASSERT_NE(browser, nullptr);
    // Set after opening, so the first item was still requested normally and only the next choice
    // is refused.
    browser->m_nAccess = Browser::kAccessGradeLow;
    frame_->sent.clear();
    // Row 1 was selected on opening, being the first record given, so row 0 is a real change.
    Choose(*browser, 0);
    EXPECT_TRUE(frame_->sent.empty());
    const CString shown = Shown(*browser);
    EXPECT_EQ(shown, GetAppPath(kPathHtml) + "UpdateGradeTip.htm");
    const auto page = plat::ReadFileContents(shown.GetString());
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("马上升级"), std::string::npos);
}

TEST_F(InfoBrowserTest, AListIsDownloadedFromItsAddressAndAFailedDownloadLeavesItEmpty) {
    // A server run by the test, so the download needs no outside network.
    testsupport::HttpTestServer http;
    http.Answer("/news", testsupport::HttpAnswer::Plain(
                             200,
                             "20240315093000;快讯一;<P>一</P><!--NewsEnd-->\r\n20240315100000;快讯二;<P>二</P>"
                             "<!--NewsEnd-->\r\n"));
    http.Answer("/gone", testsupport::HttpAnswer::Plain(404));
    InfoBrowseParams params;
    params.kind = InfoBrowseParams::kDownload;
    params.name = http.Url("/gone").c_str();
    Browser* browser = OpenInfoBrowseDialog(nullptr, params);
    ASSERT_NE(browser, nullptr);
    // The download goes on behind the window: the call returns first, and the flag falls when the
    // download ends, even in failure.
    EXPECT_TRUE(Browser::IsDownloading());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Browser::IsDownloading(); }, "the first download"));
    EXPECT_EQ(browser->m_list.GetItemCount(), 0);

    // The failed download no longer runs: the next one starts.
    params.name = http.Url("/news").c_str();
    browser->OpenInfo(params);
    // Waits for the rows and not for the flag, since the rows are what the check below reads.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return browser->m_list.GetItemCount() == 2; }, "the downloaded list"));
    EXPECT_EQ(browser->m_nAccess, Browser::kAccessDownloaded);
    // Downloaded items keep the order of the text: the later time stands in row 1, where a node's
    // list would put it first.
    EXPECT_EQ(browser->m_list.GetItemText(1, 0), "2024年03月15日 10:00:00   快讯二");
}

TEST_F(InfoBrowserTest, TheRecentFavouritesFileLosesTheSelectedRowsOrIsDeleted) {
    InfoFavRecord favourites[3];
    const char* titles[] = {"收藏一", "收藏二", "收藏三"};
    // The seconds tell the rows apart: 09:30:00, 09:30:01 and 09:30:02.
    for (int i = 0; i < 3; ++i) favourites[i].record = MakeRecord(titles[i], 20240105, 93000 + i, false);
    const CString file = GetAppPath(kPathSetting) + Browser::kFavoritesFile;
    // The file is the plain sequence of records, so its size shows how many are left.
    plat::ReplaceFileContents(file.GetString(),
                              std::string(reinterpret_cast<const char*>(favourites), sizeof favourites));
    InfoBrowseParams params;
    params.favourites = favourites;
    params.favouriteCount = 3;
    // The path is what enables deleting: the last check opens another file with the same
    // parameters and finds the button off.
    params.path = file;
    Browser* browser = OpenInfoBrowseDialog(nullptr, params);
    ASSERT_NE(browser, nullptr);
    const auto enabled = [&](UINT id) {
        return (browser->m_toolBar.GetButtonStyle(browser->m_toolBar.CommandToIndex(id)) & TBBS_DISABLED) == 0;
    };
    EXPECT_TRUE(enabled(Browser::ID_DELETE_FAVORITE));
    EXPECT_FALSE(enabled(Browser::ID_ADD_FAVORITE));

    Choose(*browser, 1);
    // The argument 1 removes the selected rows from the list and the file; 2 further down empties
    // the list and deletes the file itself.
    browser->DeleteFavourites(1);
    EXPECT_EQ(Rows(*browser),
              (std::vector<std::string>{"2024年01月05日09:30:00   收藏一", "2024年01月05日09:30:02   收藏三"}));
    const auto kept = plat::ReadFileContents(file.GetString());
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->size(), 2 * sizeof(InfoFavRecord));
    // Skipping one record leaves the second, which must be 收藏三 byte for byte.
    EXPECT_EQ(kept->substr(sizeof(InfoFavRecord)),
              std::string(reinterpret_cast<const char*>(&favourites[2]), sizeof(InfoFavRecord)));

    browser->DeleteFavourites(2);
    EXPECT_EQ(browser->m_list.GetItemCount(), 0);
    EXPECT_FALSE(plat::PathExists(file.GetString()));

    // Another favourites file cannot be emptied from here.
    params.path = GetAppPath(kPathSetting) + "其他.fav";
    browser->OpenInfo(params);
    EXPECT_FALSE(enabled(Browser::ID_DELETE_FAVORITE));
}

TEST_F(InfoBrowserTest, TheShownContentIsSavedAsHtmlOrText) {
    Browser* browser = OpenRecords({MakeRecord("甲", 20240101, 0)});
    ASSERT_NE(browser, nullptr);
    // The body's text gets a line end before its attachments.
    Answer(*browser, frame_->sent.back().packet, "<P>正文</P>" + Descriptor("a.txt"));
    const CString saved = GetAppPath(kPathSetting) + "保存";
    browser->SaveContent(saved);
    // The descriptor is cut off, so the saved page ends with the added line end.
    EXPECT_EQ(plat::ReadFileContents((saved + ".htm").GetString()), std::optional<std::string>("<P>正文</P>\r\n"));

    InfoBrowseParams params;
    params.kind = InfoBrowseParams::kDownloaded;
    params.provider = "20240315093000;快讯;纯文本<!--NewsEnd-->\r\n";
    browser->OpenInfo(params);
    // This content has no markup, so the same call now saves it as .txt.
    browser->SaveContent(saved);
    EXPECT_EQ(plat::ReadFileContents((saved + ".txt").GetString()), std::optional<std::string>("纯文本"));
}

TEST_F(InfoBrowserTest, AnEmbeddedBrowserHandsPressesAndCancelToItsHost) {
    const HWND host = MakeTopLevel();
    // The browser is made with new and belongs to the test, which deletes it at the end.
    auto* pane = new Browser(Browser::IDD_EMBEDDED, CWnd::FromHandle(host));
    pane->m_pHost = CWnd::FromHandle(host);
    ASSERT_TRUE(pane->CreateModeless());
    EXPECT_NE(pane->GetStyle() & WS_CHILD, 0u);
    // The embedded browser answers this one itself with its dialog number; only the press notice
    // goes on to the host, so a single record is expected below.
    EXPECT_EQ(pane->SendMessage(kListNotify, Browser::IDD_EMBEDDED, 0), static_cast<LRESULT>(Browser::IDD_EMBEDDED));
    pane->SendMessage(kListNotify, kListPressNotice, 0);
    pane->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Cancel must not close the pane; that is left to the host.
    EXPECT_TRUE(IsWindow(pane->m_hWnd));
    const auto presses = Records(kListNotify);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, host);
    EXPECT_EQ(presses[0].wParam, kListPressNotice);
    std::vector<WPARAM> commands;
    for (const auto& record : Records(WM_COMMAND)) {
        if (record.hwnd == host) commands.push_back(record.wParam);
    }
    EXPECT_EQ(commands, std::vector<WPARAM>{IDCANCEL});
    // The window goes first; destroying it does not free the embedded browser's object, so the
    // delete is needed.
    pane->DestroyWindow();
    delete pane;
}

}  // namespace
}  // namespace infobrowsetest
