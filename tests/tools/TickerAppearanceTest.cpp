/*
 * Runs the ticker's settings sheet inside its modal loop and checks what its page shows, what it
 * changes at once and what is stored afterwards. A test opens a ticker, queues its checks with
 * Then and calls RunSheet last, since that call returns only when a queued step has closed the
 * sheet. The page, the ticker and the checks work on the one object that GetDynNewsSettings
 * returns, so a change made through a control can be read straight back.
 */
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "info/CDynNewsWnd.h"
#include "info/DynNewsApi.h"
#include "info/DynNewsSettings.h"
#include "platform/afx/ColorDialogApi.h"
#include "platform/afx/FontDialogApi.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TrackbarConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/TimerApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CScollSetSheet.h"

namespace toolstest {
namespace {

constexpr UINT kTickerSettingsCommand = 20;
constexpr int kFontButton = 1008;
constexpr int kSpeedSlider = 1009;
constexpr int kTextSwatch = 1010;
constexpr int kSingleClickRadio = 1011;
constexpr int kDoubleClickRadio = 1012;

// A docked ticker of the tools' screen, opened with the settings given;
// its settings sheet runs from its menu as the user opens it.
class TickerAppearanceTest : public ToolsDialogTest {
protected:
    void SetUp() override {
        ToolsDialogTest::SetUp();
        // Both are reached through free functions and outlive a test, so they are reset before
        // this test's values go in.
        ResetDynNewsShared();
        ResetDynNewsSettings();
        profile_ = std::make_unique<plat::AppProfile>(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(profile_.get());
        DynNewsSettings& settings = GetDynNewsSettings();
        std::strcpy(settings.font.lfFaceName, "宋体");
        // A negative height asks for a character height in pixels. The page shows it without the
        // sign, so -12 reads as "宋体,12".
        settings.font.lfHeight = -12;
        // 1 is the single-click choice and 0 the double-click one.
        settings.clickMode = 1;
    }
    void TearDown() override {
        // The ticker's window goes while the profile is still registered and the owner window
        // still exists.
        DestroyDynNewsWnds(nullptr);
        ResetDynNewsShared();
        // Only a raw pointer was registered, so it is withdrawn before profile_ is destroyed with
        // the fixture.
        SetApplicationProfile(nullptr);
        ToolsDialogTest::TearDown();
    }

    // A ticker with an item to scroll, so that it keeps a timer.
    void OpenTicker() {
        plat::ReplaceFileContents((GetAppPath(kPathSetting) + "dynnews.ini").str(), "[a]\nk1=上证\nk2=指数\n");
        ticker_ = CreateDynNewsWnd(CWnd::FromHandle(owner_), CWnd::FromHandle(owner_), "", nullptr);
        ASSERT_NE(ticker_, nullptr);
        ticker_->MoveWindow(0, 0, 400, 26);
    }
    // The message is handled synchronously: the sheet's whole life passes inside this call, so
    // steps must be queued before it.
    INT_PTR RunSheet() { return ticker_->SendMessage(WM_COMMAND, kTickerSettingsCommand); }
    // Looks the sheet up as the active window, so it may be used only from a step that runs while
    // the sheet is up.
    static CWnd& Page() { return *static_cast<CScollSetSheet*>(CWnd::FromHandle(GetActiveWindow()))->GetActivePage(); }
    static CString PageText(int id) {
        CString text;
        Page().GetDlgItemText(id, text);
        return text;
    }
    // The slider let go at the position.
    static void ReleaseSpeed(int position) {
        CWnd* slider = Page().GetDlgItem(kSpeedSlider);
        // Setting the position by message does not tell the page, so the notification that a
        // released mouse would cause is sent by hand.
        slider->SendMessage(TBM_SETPOS, TRUE, position);
        NMHDR released{slider->m_hWnd, static_cast<UINT_PTR>(kSpeedSlider), NM_RELEASEDCAPTURE};
        Page().SendMessage(WM_NOTIFY, kSpeedSlider, reinterpret_cast<LPARAM>(&released));
    }
    // Whether the ticker's scroll timer ran (it is stopped by asking).
    bool TickerTimerRan() const {
        // The timer's id is the window handle's own value, and KillTimer succeeds only if such a
        // timer existed. A second call therefore gives false until something starts the timer
        // again.
        return KillTimer(ticker_->m_hWnd, static_cast<UINT_PTR>(ticker_->m_hWnd.value)) != FALSE;
    }

    std::unique_ptr<plat::AppProfile> profile_;
    // Not deleted here: DestroyDynNewsWnds ends it in TearDown.
    CDynNewsWnd* ticker_ = nullptr;
};

TEST_F(TickerAppearanceTest, ThePageShowsTheSettingsAndTheSliderSetsTheTickersSpeed) {
    GetDynNewsSettings().interval = 0;
    OpenTicker();
    struct SpeedCase {
        int position;
        std::int32_t interval;
        bool running;
    };
    // A running ticker's interval is 101 less the position: 100 gives 1 and 61 gives 40. Position
    // 0 is the exception, giving interval 0 and no timer instead of 101. The last case leaves 40
    // behind, which the check of the stored bytes relies on.
    const SpeedCase cases[] = {{0, 0, false}, {100, 1, true}, {61, 40, true}};
    Then([&] {
        // Interval 0 has no position of its own here: the page uses 51 in its place, and 101 - 51
        // is 50.
        EXPECT_EQ(Page().SendDlgItemMessage(kSpeedSlider, TBM_GETPOS, 0, 0), 50) << "a stopped ticker opens at 51";
        EXPECT_EQ(PageText(kFontButton).str(), "宋体,12");
        EXPECT_EQ(Page().IsDlgButtonChecked(kSingleClickRadio), BST_CHECKED);
        for (const SpeedCase& c : cases) {
            ReleaseSpeed(c.position);
            EXPECT_EQ(GetDynNewsSettings().interval, c.interval) << c.position;
            EXPECT_EQ(TickerTimerRan(), c.running) << c.position;
        }
        Page().SendDlgItemMessage(kDoubleClickRadio, BM_CLICK, 0, 0);
        EXPECT_EQ(GetDynNewsSettings().clickMode, 0);
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    RunSheet();
    std::vector<BYTE> bytes;
    // Read back from the profile and not from the settings in memory, which would show 40 even if
    // nothing had been written.
    ASSERT_TRUE(profile_->GetProfileBinary("ZelDynNews", "ZelDynNews", bytes));
    DynNewsSettings stored;
    // Built from the byte range, as the record may hold zero bytes that would end a C string
    // early.
    ASSERT_TRUE(stored.FromBytes(std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(stored.interval, 40) << "a cancelled sheet keeps what the page changed";
    EXPECT_EQ(stored.clickMode, 0);
}

TEST_F(TickerAppearanceTest, SwatchesAndTheFontChangeOnlyOnOkButAlwaysRetimeTheTickers) {
    GetDynNewsSettings().interval = 30;
    OpenTicker();
    const COLORREF before = GetDynNewsSettings().textColour;
    // Empty makes the colour dialog answer as cancelled. The hook captures it by reference, so the
    // step can change the answer between two clicks.
    std::optional<COLORREF> chosen;
    // Takes the place of the hook from the base set-up, so message boxes are not noted in this
    // test. The settings sheet itself falls through to nullopt and runs its own loop.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::ColorDialog) {
            if (!chosen) return IDCANCEL;
            // The answer is written into the caller's record, where the real dialog would leave
            // it.
            static_cast<CHOOSECOLOR*>(request.record)->rgbResult = *chosen;
            return IDOK;
        }
        if (request.kind == plat::ModalKind::FontDialog) {
            auto* choice = static_cast<CHOOSEFONT*>(request.record);
            std::strcpy(choice->lpLogFont->lfFaceName, "黑体");
            choice->lpLogFont->lfHeight = -20;
            return IDOK;
        }
        return std::nullopt;
    });
    auto clickSwatch = [] {
        CRect swatch;
        // The click is sent to the page and not to the swatch control, so the swatch's screen
        // rectangle is turned into the page's client coordinates first.
        Page().GetDlgItem(kTextSwatch)->GetWindowRect(&swatch);
        Page().ScreenToClient(&swatch);
        Page().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(swatch.CenterPoint().x, swatch.CenterPoint().y));
    };
    Then([&] {
        // Stopped beforehand, so that a timer found after the click can only have been started by
        // the cancelled choice.
        KillTimer(ticker_->m_hWnd, static_cast<UINT_PTR>(ticker_->m_hWnd.value));
        clickSwatch();
        EXPECT_EQ(GetDynNewsSettings().textColour, before) << "cancelled";
        EXPECT_TRUE(TickerTimerRan()) << "re-timed all the same";
        chosen = RGB(1, 2, 3);
        clickSwatch();
        EXPECT_EQ(GetDynNewsSettings().textColour, RGB(1, 2, 3));
        Page().SendDlgItemMessage(kFontButton, BM_CLICK, 0, 0);
        EXPECT_EQ(PageText(kFontButton).str(), "黑体,20");
        EXPECT_STREQ(GetDynNewsSettings().font.lfFaceName, "黑体");
        LOGFONT made{};
        // Asks the font object itself, to show that the shared font was made anew and not just the
        // settings changed.
        GetDynNewsShared().font.GetLogFont(&made);
        EXPECT_EQ(made.lfHeight, -20);
        ::SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    RunSheet();
    // The checks sit in a queued step, so a sheet that ended before running it would otherwise
    // pass with nothing checked.
    EXPECT_TRUE(testsupport::IdleScript::Done());
}

}  // namespace
}  // namespace toolstest
