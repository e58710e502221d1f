/*
 * Drives the single HTML dialog through the messages it gets: the page it opens with, the account
 * form that turns into a request, and delivered files that it stores and shows. Entry and Answer
 * build a delivery as bytes, and Deliver wraps it in a DownloadNotice and sends it, so that files
 * and page can be checked right afterwards. The global g_pKxHtmlDlg ties it together: showing the
 * dialog sets it and destroying the dialog clears it, so a dialog must be open before Deliver is
 * called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketWriter.h"
#include "foundation/AppPath.h"
#include "info/CKxHtmlDlg.h"
#include "info/CKxHtmlView.h"
#include "info/DownloadNotice.h"
#include "info/HtmlDlgTab.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ByteReader.h"
#include "platform/base/CRect.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlResources.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/info/HtmlPageFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PacketHeaders.h"

namespace infotest {
namespace {

class HtmlDialogTest : public HtmlPageTest {
protected:
    // A dialog left open would be handed back by ShowKxHtmlDlg in the next test, still showing its
    // old page.
    void TearDown() override {
        if (g_pKxHtmlDlg) g_pKxHtmlDlg->DestroyWindow();
        HtmlPageTest::TearDown();
    }

    static std::string Entry(const char* name, const std::string& data) {
        // The head starts as zeros, so a shorter name is padded with nulls, while one that fills
        // the field is cut there and has no terminator. The zero byte put after the data is not
        // counted in the length.
        DeliveredFileHead head{};
        std::memcpy(head.name, name, std::min(std::strlen(name), sizeof head.name));
        head.length = static_cast<std::uint32_t>(data.size());
        PacketWriter entry;
        entry.Put(head);
        entry.Bytes(data);
        entry.Zeros(1);
        return entry.Take();
    }

    // Writes the count as given without comparing it with the entries, so that a test can claim
    // more files than there are.
    static std::string Answer(std::uint16_t type, std::uint32_t count, const std::string& entries) {
        PacketWriter answer(testsupport::HeaderOf(type));
        answer.Put(deliveredfilelayout::kCountAt, count);
        answer.Bytes(entries);
        return answer.Take();
    }

    // The notice only points into the answer. That is enough because SendMessage returns after the
    // dialog has dealt with it.
    static void Deliver(const std::string& answer, std::int32_t kind = DownloadNotice::kDeliveredFiles) {
        DownloadNotice notice;
        notice.kind = kind;
        notice.answer = answer.data();
        notice.answerLength = answer.size();
        g_pKxHtmlDlg->SendMessage(g_msgDownloadDataOther, 0, reinterpret_cast<LPARAM>(&notice));
    }
};

TEST_F(HtmlDialogTest, TheDialogIsOneWindowThatStartsOnTheAccountPageUnderItsTab) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g_pKxHtmlDlg, dialog);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->m_Tab.GetItemCount(), 1);
    ASSERT_NE(dialog->GetSelectedTab(), nullptr);
    EXPECT_EQ(dialog->GetSelectedTab()->text, "添加账户");
    ASSERT_NE(dialog->m_pView, nullptr);
    EXPECT_EQ(dialog->m_pView->GetLocationURL(), plat::HtmlResources::Url(10045));
    EXPECT_TRUE(dialog->m_pView->GetBrowser()->FindText("用户名"));
    // A second call hands back the open dialog instead of making another.
    EXPECT_EQ(ShowKxHtmlDlg(SW_SHOW), dialog);

    dialog->DestroyWindow();
    EXPECT_EQ(g_pKxHtmlDlg, nullptr);
    CKxHtmlDlg* again = ShowKxHtmlDlg(SW_SHOW);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_pView->GetLocationURL(), plat::HtmlResources::Url(10045));
}

TEST_F(HtmlDialogTest, TheAccountFormBecomesTheAccountRequest) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    const HWND page = dialog->m_pView->GetBrowser()->Window();
    // The page needs the focus before Tab can move to the first field, the user name; Enter then
    // submits the form.
    dialog->m_pView->FocusBrowser();
    ::SendMessage(page, WM_KEYDOWN, VK_TAB, 0);
    for (const char ch : std::string("zhang")) ::SendMessage(page, WM_CHAR, static_cast<WPARAM>(ch), 0);
    ::SendMessage(page, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(frame_->requests.size(), 1u);
    // Seek takes offsets from the start of the request: the type word is at 0, and the name sits
    // at 23 in a fixed field of 16 bytes, of which zhang fills 5.
    plat::ByteReader reader(frame_->requests[0]);
    EXPECT_EQ(reader.U16(), 0x0B30);
    reader.Seek(18);
    EXPECT_EQ(reader.U8(), 1);
    reader.Seek(23);
    EXPECT_EQ(reader.FixedString(16), "zhang");
    reader.Seek(56);
    EXPECT_EQ(reader.U8(), 1);
    EXPECT_EQ(reader.U8(), 5);
    // The page stays.
    EXPECT_EQ(dialog->m_pView->GetLocationURL(), plat::HtmlResources::Url(10045));
}

TEST_F(HtmlDialogTest, DeliveredFilesForDisplayAreStoredInTheTemporaryFolderAndTheFirstIsShown) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    const std::string page = "<html><body>delivered</body></html>";
    Deliver(Answer(0x18, 2, Entry("a.htm", page) + Entry("b.gif", "GIF89a")));
    const CString temp = GetAppPath(kPathSelfTemp);
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(temp + "a.htm")), page);
    // The contents match exactly, so the zero byte that Entry appends is not written to the file.
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(temp + "b.gif")), "GIF89a");
    EXPECT_EQ(dialog->m_pView->GetLocationURL(), temp + "a.htm");
}

TEST_F(HtmlDialogTest, ADeliveredFileKeepsAnEarlierFileOfItsNameInTheTemporaryFolder) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    const CString temp = GetAppPath(kPathSelfTemp);
    Deliver(Answer(8, 1, Entry("a.htm", "first")));
    // With a.htm taken, the first entry becomes a1.htm and the second a2.htm. The page shown is
    // the first file of this delivery under its new name.
    Deliver(Answer(8, 2, Entry("a.htm", "second") + Entry("a.htm", "third")));
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(temp + "a.htm")), "first");
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(temp + "a1.htm")), "second");
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(temp + "a2.htm")), "third");
    EXPECT_EQ(dialog->m_pView->GetLocationURL(), temp + "a1.htm");
}

TEST_F(HtmlDialogTest, UnusableDeliveriesChangeNothing) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    const std::string good = Answer(8, 1, Entry("a.htm", "x"));
    Deliver(good, 0x401);
    DownloadNotice empty;
    empty.kind = DownloadNotice::kDeliveredFiles;
    dialog->SendMessage(g_msgDownloadDataOther, 0, reinterpret_cast<LPARAM>(&empty));
    Deliver(Answer(7, 1, Entry("a.htm", "x")));
    // An entry whose data runs past the answer's end is not read.
    Deliver(Answer(8, 1000, Entry("a.htm", "xyz")).substr(0, 286));
    // Four deliveries were turned away: a notice of another kind, one without an answer, an answer
    // of another type, and one cut short.
    EXPECT_FALSE(plat::PathExists(static_cast<LPCTSTR>(GetAppPath(kPathSelfTemp) + "a.htm")));
    EXPECT_EQ(dialog->m_pView->GetLocationURL(), plat::HtmlResources::Url(10045));
}

TEST_F(HtmlDialogTest, FilesForTheirOwnPathsKeepOnlyTheirBareNameInTheDownloadFolder) {
    ShowKxHtmlDlg(SW_SHOW);
    // Only what follows the last backslash counts, so the first entry lands as JolenStar.ini in
    // the download folder. The second comes down to two dots, which name no file.
    Deliver(Answer(9, 2, Entry("..\\..\\Setting\\JolenStar.ini", "evil") + Entry("C:\\JolenStar\\..", "x")));
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(GetAppPath(kPathDownloadTemp) + "JolenStar.ini")), "evil");
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\Setting\\JolenStar.ini"));
    // One the disk cannot hold leaves the file of its name as it was.
    {
        // The limit is 4 bytes, so evil would still fit but the 6 bytes of longer do not. The
        // block ends the limit before the check.
        const testsupport::FileSizeLimit full(4);
        Deliver(Answer(9, 1, Entry("JolenStar.ini", "longer")));
    }
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(GetAppPath(kPathDownloadTemp) + "JolenStar.ini")), "evil");
}

TEST_F(HtmlDialogTest, ADialogWhosePageViewCannotBeMadeStillStoresDeliveredFiles) {
    plat::HtmlControl::InstallFactory([](HWND, const RECT&, UINT, plat::HtmlEvents&) {
        return std::unique_ptr<plat::HtmlControl>();
    });
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    // Takes the failing factory out again before the first assertion, so that a failure here
    // cannot leave it in place for later tests.
    plat::HtmlControl::InstallFactory({});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_pView, nullptr);
    // Both the resize and the delivery have to cope with a null m_pView.
    dialog->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 200));
    Deliver(Answer(8, 1, Entry("a.htm", "x")));
    EXPECT_EQ(plat::ReadFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSelfTemp) + "a.htm")), "x");
}

TEST_F(HtmlDialogTest, TheTabStripFillsTheDialogAndTheViewSitsBelowItsTabsExceptAtZeroSize) {
    CKxHtmlDlg* dialog = ShowKxHtmlDlg(SW_SHOW);
    dialog->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 200));
    CRect strip;
    dialog->m_Tab.GetClientRect(&strip);
    EXPECT_EQ(strip.Size(), CSize(300, 200));
    CRect view;
    dialog->m_pView->GetWindowRect(&view);
    // The view's rectangle is in screen coordinates, whereas GetViewRect is relative to the
    // dialog.
    dialog->ScreenToClient(&view);
    EXPECT_EQ(view, dialog->GetViewRect());
    EXPECT_GT(view.top, 2);
    // The page shows over the strip.
    EXPECT_EQ(::GetWindow(dialog->m_hWnd, GW_CHILD), dialog->m_pView->m_hWnd);
    // A size of zero by zero is what Windows sends when a window is minimised. The strip keeps its
    // last size instead of collapsing.
    dialog->SendMessage(WM_SIZE, 0, 0);
    dialog->m_Tab.GetClientRect(&strip);
    EXPECT_EQ(strip.Size(), CSize(300, 200));
}

}  // namespace
}  // namespace infotest
