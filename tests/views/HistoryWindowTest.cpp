/*
 * Drives the window that shows a past day of a stock, opened by a request from a chart page. Ask
 * hands the chart view a filled record and then looks up the history frame, whose parent is the
 * top-level window with the caption and the day commands. Stepping either changes the day in that
 * window or, when the request came with a bar offset, sends keys back to the chart page, which
 * notes them in a shared list. The list and the history window both outlast a single request, so
 * SetUp clears the one and TearDown destroys the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "views/PageParts.h"
#include "chart/core/ChartModeParams.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/ChartFlagBits.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/core/CTime.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CHisFrameWnd.h"
#include "views/CDlgHisBuySellSetDate.h"
#include "views/CHisMainWnd.h"
#include "views/CViewQuote.h"
#include "widgets/HistoryWindowApi.h"

namespace historywindowtest {

// The chart page that asks for past days: it notes the keys it is sent.
struct SentKey {
    UINT message;
    WPARAM key;
    LPARAM lParam;
    // Compares all three fields, so a whole list of keys can be checked at once, order included.
    friend bool operator==(const SentKey&, const SentKey&) = default;
};

// The list is shared by the view class and the tests and lives as long as the process, so keys
// stay in it until SetUp clears it.
std::vector<SentKey>& SentKeys() {
    static std::vector<SentKey> keys;
    return keys;
}

// The dynamic creation macros register the class under its name, which is how SetUp can open a
// page with it from the text "CAskingChartView".
class CAskingChartView : public CViewQuote {
    DECLARE_DYNCREATE(CAskingChartView)
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted keys end here and do not reach CViewQuote, so the chart itself does not react to
        // them; other messages take their usual way.
        if (message == WM_KEYDOWN || message == WM_CHAR) {
            SentKeys().push_back({message, wParam, lParam});
            return 0;
        }
        return CViewQuote::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CAskingChartView, CViewQuote)

namespace {

class HistoryWindowTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        shelltest::AddTickerMarket(0x1101, 100, {{0x1101, "600000", "浦发银行", 1000}});
        share_ = FindStock("600000", 0x1101, kFindByCode, FALSE);
        ASSERT_NE(share_, nullptr);
        frame_ = viewtest::OpenLinkedPage("CAskingChartView", 105, &holder_);
        ASSERT_NE(frame_, nullptr);
        view_ = ViewOfPage(PageOfWindow(frame_->GetActiveView()));
        ASSERT_NE(view_, nullptr);
        // Cleared last, so that neither an earlier test nor the opening of the page leaves keys in
        // the list.
        SentKeys().clear();
    }
    void TearDown() override {
        // After this the lookup finds no window, which the next test may count on before its first
        // Ask.
        DestroyHistoryWindow();
        if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        PageAppTest::TearDown();
    }

    // The chart page asks for the day (no bar offset unless given).
    CHisFrameWnd* Ask(std::int32_t date, std::int32_t* barOffset = nullptr) {
        // The request number goes both into the record and into the call. The call answers only 1,
        // so the frame is fetched by the lookup, which with FALSE gives null when no window is
        // open.
        ChartModeParams record;
        record.request = CHisFrameWnd::kHistoryRequest;
        record.date = date;
        record.barOffset = barOffset;
        record.stock = share_;
        EXPECT_EQ(view_->OnObjectRequest(CHisFrameWnd::kHistoryRequest, &record), 1);
        return CHisMainWnd::GetHistoryMainWindow(FALSE);
    }
    // The frame sits inside the top-level window, which is the one that is shown, hidden, sized
    // and titled.
    static CWnd* Window(CHisFrameWnd* frame) { return frame->GetParent(); }
    static CString Caption(CHisFrameWnd* frame) {
        CString text;
        Window(frame)->GetWindowText(text);
        return text;
    }

    std::unique_ptr<CKxMultiDocTemplate> holder_;
    CLinkedPageFrame* frame_ = nullptr;
    CViewCutPage* view_ = nullptr;
    CStockInfo* share_ = nullptr;
};

TEST_F(HistoryWindowTest, AChartPagesDayOpensItsOwnWindowSteppedDayByDayWithThePageKeys) {
    EXPECT_EQ(CHisMainWnd::GetHistoryMainWindow(FALSE), nullptr);
    CHisFrameWnd* history = Ask(20240229);
    ASSERT_NE(history, nullptr);
    CWnd* window = Window(history);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->GetStyle() & WS_CHILD, 0u) << "a top-level window";
    CRect rect;
    window->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(600, 500));
    // The caption ends with the weekday, here 四 for Thursday.
    EXPECT_EQ(Caption(history), CString("2024/02/29 四"));
    // The trend of the day beside its right-hand pane, linked.
    ASSERT_NE(history->GetChartView(), nullptr);
    EXPECT_EQ(history->GetRightPaneView(), history->GetPanelView());
    EXPECT_EQ(history->GetChartView()->GetLinkedRightView(), history->GetPanelView());
    EXPECT_EQ(history->GetChartView()->CKxView::GetPageInfo()->CodeText(), CString("600000"));

    // Page Down is the next day: after the 29th of February of a leap
    // year comes the 1st of March; Page Up goes back.
    history->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(Caption(history), CString("2024/03/01 五"));
    EXPECT_EQ(history->GetRecord()->date, 20240301);
    history->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(Caption(history), CString("2024/02/29 四"));
    // Without a bar offset the stepping stays in the history window and the chart page is sent
    // nothing.
    EXPECT_TRUE(SentKeys().empty());

    // A day asked from a chart bar moves the chart's cursor instead.
    std::int32_t offset = 7;
    Ask(20240220, &offset);
    window->SendMessage(WM_COMMAND, CHisMainWnd::kNextDayCommand, 0);
    // The next day reaches the chart as a Right key with the offset negated in lParam, 7 becoming
    // -7, followed by Return as a character.
    EXPECT_EQ(SentKeys(), (std::vector<SentKey>{{WM_KEYDOWN, VK_RIGHT, -7}, {WM_CHAR, VK_RETURN, 0}}));
}

TEST_F(HistoryWindowTest, TheCloseBoxHidesTheWindowAndTheNextDayShowsItKeepingItMaximised) {
    CHisFrameWnd* history = Ask(20240311);
    CWnd* window = Window(history);
    window->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, 0);
    // The window is only hidden, so the history pointer stays valid and the next Ask must give the
    // same frame.
    EXPECT_TRUE(::IsWindow(window->m_hWnd));
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_EQ(Ask(20240312), history) << "the same window again";
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(Caption(history), CString("2024/03/12 二"));

    window->ShowWindow(SW_SHOWMAXIMIZED);
    Ask(20240313);
    // Showing another day in a window already maximised must not restore it to its normal size.
    EXPECT_TRUE(window->IsZoomed());
}

// Esc hides the window, pressed where the window puts the keyboard when
// it shows a day, and from its chart.
TEST_F(HistoryWindowTest, EscHidesTheWindow) {
    // Each pass asks for the day again because the pass before hid the window. The first leaves
    // the keyboard where Ask put it, the second moves it to the chart; PressKey is given no
    // window.
    for (const bool fromChart : {false, true}) {
        CHisFrameWnd* history = Ask(20240311);
        CWnd* window = Window(history);
        ASSERT_TRUE(window->IsWindowVisible());
        if (fromChart) history->GetChartView()->SetFocus();
        PressKey(VK_ESCAPE);
        EXPECT_FALSE(window->IsWindowVisible()) << fromChart;
    }
}

// F1 in the window turns its page frame's context help on and off.
TEST_F(HistoryWindowTest, FOneInTheWindowTogglesTheContextHelp) {
    CHisFrameWnd* history = Ask(20240311);
    history->GetChartView()->SetFocus();
    // A reference to the live flags, while before is a copy. After the first press only the help
    // bit is compared; after the second the whole word must match, so no other flag may have
    // changed.
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t before = flags;
    PressKey(VK_F1);
    EXPECT_NE(flags & chartflag::kContextHelp, before & chartflag::kContextHelp);
    PressKey(VK_F1);
    EXPECT_EQ(flags, before);
}

TEST_F(HistoryWindowTest, TheWindowComesBackWhereItWasLeft) {
    CWnd* window = Window(Ask(20240311));
    window->MoveWindow(30, 40, 500, 420);
    // Destroyed and not just hidden, so the next window is a new one and must get its place from
    // what was kept outside the old one. The old window pointer is not used after this.
    DestroyHistoryWindow();
    EXPECT_EQ(CHisMainWnd::GetHistoryMainWindow(FALSE), nullptr);
    CRect rect;
    Window(Ask(20240312))->GetWindowRect(&rect);
    // MoveWindow takes a width and a height, CRect the far edges: 30 + 500 = 530 and 40 + 420 =
    // 460.
    EXPECT_EQ(rect, CRect(30, 40, 530, 460));
}

// "自定义" asks for a date; a new one is shown, the same or a cancel
// changes nothing. The window carries the program's icon.
TEST_F(HistoryWindowTest, CustomAsksForTheDateWhichTheWindowThenShows) {
    CHisFrameWnd* history = Ask(20240311);
    CWnd* window = Window(history);
    EXPECT_NE(window->SendMessage(WM_GETICON, ICON_BIG, 0), 0);
    struct Case {
        INT_PTR button;
        int picked;
        const char* caption;
    };
    // The cases build on each other: 20240311 becomes 20231225, the cancelled 20240105 leaves it,
    // and picking 20231225 again changes nothing.
    for (const Case& step : {Case{IDOK, 20231225, "2023/12/25 一"}, Case{IDCANCEL, 20240105, "2023/12/25 一"},
                             Case{IDOK, 20231225, "2023/12/25 一"}}) {
        int offered = 0;
        // Answers the dialog in the user's place for as long as the scope lives, once per pass.
        // The offered date is read before the new one is set, and stays 0 if the dialog never
        // comes up; other modal windows are left unanswered.
        plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            auto* dialog = dynamic_cast<CDlgHisBuySellSetDate*>(request.object);
            if (dialog == nullptr) return std::nullopt;
            offered = dialog->GetChosenDate();
            dialog->SetChosenDate(step.picked);
            return step.button;
        });
        // Read before the command, since OK changes the record's date.
        const int before = history->GetRecord()->date;
        window->SendMessage(WM_COMMAND, CHisMainWnd::kChooseDayCommand, 0);
        EXPECT_EQ(offered, before) << "the dialog starts on the day shown";
        EXPECT_EQ(Caption(history), CString(step.caption));
    }
}

// The dialog shows the day it is given and answers the day picked.
TEST_F(HistoryWindowTest, TheDateDialogAnswersTheDayPicked) {
    CDlgHisBuySellSetDate dialog;
    // The day is given before Create, and the picker must show it as soon as the dialog exists.
    dialog.SetChosenDate(20240229);
    ASSERT_TRUE(dialog.Create(CDlgHisBuySellSetDate::IDD, frame_));
    auto* picker = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(CDlgHisBuySellSetDate::kDatePicker));
    ASSERT_NE(picker, nullptr);
    CTime shown;
    ASSERT_EQ(picker->GetTime(shown), GDT_VALID);
    // Packs the date as the dialog does: 2024 * 10000 + 2 * 100 + 29 = 20240229.
    EXPECT_EQ(shown.GetYear() * 10000 + shown.GetMonth() * 100 + shown.GetDay(), 20240229);
    CTime first;
    CTime last;
    picker->GetRange(&first, &last);
    EXPECT_EQ(first.GetYear(), 1978);
    EXPECT_EQ(last.GetYear(), 2038);
    // The time of day is noon, yet the answer holds only the date, 20240301. It is read after OK,
    // when the picked day has replaced the one given at the start.
    picker->SetTime(CTime(2024, 3, 1, 12, 0, 0));
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.GetChosenDate(), 20240301);
}

}  // namespace
}  // namespace historywindowtest
