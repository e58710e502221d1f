/*
 * Exercises a two-page property sheet, modal and modeless, and then CenterWindow on plain windows.
 * The pages count the loads, applies and resets that the sheet causes, and the tests read those
 * counters to see which page was told what. For a modal sheet the steps are queued first and run
 * inside DoModal; a modeless one is created directly, and Pump delivers its queued clicks. Pages
 * get their windows only when first shown, which decides whom OK and Cancel reach.
 */
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CPropertyPage.h"
#include "platform/afx/CPropertySheet.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/core/StringTable.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {
namespace {

using testsupport::IdleScript;

// The pages of fixtures/dialogs.txt.
constexpr UINT kQuotePage = 60500;
constexpr int kRefresh = 60501;
constexpr int kBlink = 60502;
constexpr UINT kChartPage = 60600;
constexpr int kChartName = 60601;
constexpr UINT kChartCaption = 60650;

// CChartPage passes this id as its caption, and the first test expects the string on its tab. The
// registrar below runs during static initialisation, so the entry is in place before a test
// starts, and the array has to be defined ahead of it.
const plat::StringTable::Entry kPageStrings[] = {{kChartCaption, "图表设置"}};
const plat::StringTable::Registrar kPageStringsRegistrar(kPageStrings);

// A page that counts what the sheet tells it and refuses a refresh
// outside 1..60.
class CQuotePage : public CPropertyPage {
public:
    CQuotePage() : CPropertyPage(kQuotePage) {}

    int m_refresh = 5;
    int m_blink = 1;
    int m_loads = 0;
    int m_applies = 0;
    int m_resets = 0;
    // FALSE makes the page veto Cancel through OnQueryCancel.
    BOOL m_allowCancel = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // The exchange runs both ways; only the direction from members to controls counts as a
        // load.
        if (!pDX->m_bSaveAndValidate) ++m_loads;
        DDX_Text(pDX, kRefresh, m_refresh);
        // Checks the value that the line above has just moved, so it has to stay directly after
        // that field's transfer.
        DDV_MinMaxInt(pDX, m_refresh, 1, 60);
        DDX_Check(pDX, kBlink, m_blink);
    }
    void OnOK() override { ++m_applies; }
    void OnCancel() override { ++m_resets; }
    BOOL OnQueryCancel() override { return m_allowCancel; }
};

class CChartPage : public CPropertyPage {
public:
    // The second argument replaces the template's caption; CQuotePage gives none and shows the
    // template's own.
    CChartPage() : CPropertyPage(kChartPage, kChartCaption) {}

    CString m_name = "日线";
    int m_applies = 0;
    int m_resets = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kChartName, m_name); }
    void OnOK() override { ++m_applies; }
    void OnCancel() override { ++m_resets; }
};

// Gives an item's rectangle in the sheet's client coordinates, so that items can be compared with
// each other and with the client area. The item must exist, though it may be hidden.
CRect ClientRectOf(const CWnd& sheet, int id) {
    CRect rect;
    sheet.GetDlgItem(id)->GetWindowRect(&rect);
    sheet.ScreenToClient(&rect);
    return rect;
}

// Holds the sheet, its pages and a disposable owner window. The pages are declared before the
// sheet, so they are destroyed after it and its pointers to them stay valid.
class PropertySheetTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        owner_ = MakeDialogOwner(EndOpenDialog);
        // The order of adding fixes the indexes used throughout: 0 is the quote page and 1 the
        // chart page.
        sheet_.AddPage(&quote_);
        sheet_.AddPage(&chart_);
    }
    void TearDown() override {
        // DoModal has already destroyed its window, but a modeless sheet may still be open and
        // must go before the base fixture is torn down.
        if (sheet_.m_hWnd) sheet_.DestroyWindow();
        AfxTest::TearDown();
    }

    CWnd* Owner() const { return CWnd::FromHandle(owner_); }
    static void Then(std::function<void()> step) { IdleScript::Then(std::move(step)); }
    // Clicks the middle of tab n of the sheet (queued, so a modal loop
    // sees it; Pump for a modeless sheet).
    void ClickTab(int n) {
        // The tab's rectangle is in the tab control's client coordinates, while the simulated
        // mouse is given a screen point, hence the conversion. The sheet's window must exist.
        CTabCtrl* tab = sheet_.GetTabControl();
        CRect item;
        tab->GetItemRect(n, &item);
        POINT at = item.CenterPoint();
        tab->ClientToScreen(&at);
        backend_->Click(at);
    }
    void Key(int vk) { backend_->PressKey(vk); }
    void RecordMessageBoxes() {
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // Answering only message boxes lets other modal requests, such as a sheet's own, go on
            // as usual.
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text);
            return IDOK;
        });
    }

    HWND owner_;
    CQuotePage quote_;
    CChartPage chart_;
    CPropertySheet sheet_{"选项", nullptr};
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
};

TEST_F(PropertySheetTest, AModalSheetShowsItsStartPageAndMakesTheOthersWhenFirstShown) {
    sheet_.m_pParentWnd = Owner();
    // Called before there is a window, this only picks the page that DoModal will open with.
    sheet_.SetActivePage(1);
    Then([&] {
        CTabCtrl* tab = sheet_.GetTabControl();
        ASSERT_EQ(tab->GetItemCount(), 2);
        TCITEM item{};
        char text[32] = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tab->GetItem(0, &item);
        EXPECT_STREQ(text, "行情");  // the template's caption
        tab->GetItem(1, &item);
        EXPECT_STREQ(text, "图表设置");  // the caption's string
        EXPECT_EQ(sheet_.GetActivePage(), &chart_);
        EXPECT_FALSE(quote_.m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(owner_));
        // The click is only queued here, so its effect is checked in the next step.
        ClickTab(0);
    });
    Then([&] {
        EXPECT_EQ(sheet_.GetActiveIndex(), 0);
        EXPECT_TRUE(quote_.IsWindowVisible());
        EXPECT_FALSE(chart_.IsWindowVisible());
        EXPECT_EQ(quote_.m_loads, 1);  // loaded when made, not again
        quote_.SetDlgItemText(kRefresh, "30");
        ClickTab(1);
    });
    Then([&] {
        EXPECT_EQ(quote_.m_refresh, 30);  // saved when left
        chart_.SetDlgItemText(kChartName, "周线");
        ClickTab(0);
    });
    Then([&] {
        EXPECT_EQ(quote_.m_loads, 2);  // every later showing loads again
        // Return acts as OK. Both pages have been shown by now, so each is applied once.
        Key(VK_RETURN);
    });
    EXPECT_EQ(sheet_.DoModal(), IDOK);
    // Without this check, a step that never ran would take its expectations with it unnoticed.
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_EQ(chart_.m_name, "周线");
    EXPECT_EQ(quote_.m_applies, 1);
    EXPECT_EQ(chart_.m_applies, 1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(sheet_.m_hWnd);
    EXPECT_FALSE(quote_.m_hWnd);
}

// The sheet opens on page 0 and never leaves it, so the chart page has no window and hears neither
// OK nor Cancel. The same sheet object runs twice, and the counters carry over between the runs.
TEST_F(PropertySheetTest, OkAndCancelReachOnlyThePagesThatWereShown) {
    sheet_.m_pParentWnd = Owner();
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
    EXPECT_EQ(quote_.m_resets, 1);
    EXPECT_EQ(chart_.m_resets, 0);

    Then([&] { Key(VK_RETURN); });
    EXPECT_EQ(sheet_.DoModal(), IDOK);
    EXPECT_EQ(quote_.m_applies, 1);
    EXPECT_EQ(chart_.m_applies, 0);
}

TEST_F(PropertySheetTest, APageThatRefusesToLetGoKeepsItsTabAndTheSheetOpen) {
    RecordMessageBoxes();
    ASSERT_TRUE(sheet_.Create(Owner()));
    // 99 lies outside 1..60, so each attempt to save the page fails its validation.
    quote_.SetDlgItemText(kRefresh, "99");
    ClickTab(1);
    Pump();
    EXPECT_EQ(sheet_.GetActiveIndex(), 0);
    EXPECT_EQ(sheet_.GetTabControl()->GetCurSel(), 0);
    EXPECT_FALSE(sheet_.SetActivePage(1));
    sheet_.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(sheet_.m_hWnd);
    EXPECT_EQ(quote_.m_applies, 0);
    // One box for each refused attempt: the tab click, SetActivePage and OK.
    EXPECT_EQ(boxes_.size(), 3u);

    // Cancel asks the shown page first.
    quote_.m_allowCancel = FALSE;
    sheet_.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(sheet_.m_hWnd);
    quote_.m_allowCancel = TRUE;
    sheet_.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(sheet_.m_hWnd);  // a modeless sheet is destroyed
    EXPECT_EQ(quote_.m_resets, 1);
}

TEST_F(PropertySheetTest, TheTabControlHoldsTheLargestPageAboveTheButtons) {
    sheet_.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet_.m_pParentWnd = Owner();
    Then([&] {
        const CRect tab = ClientRectOf(sheet_, AFX_IDC_TAB_CONTROL);
        CRect chartPage;
        // The chart page has no window to measure until it has been shown.
        sheet_.SetActivePage(1);
        chart_.GetWindowRect(&chartPage);
        sheet_.ScreenToClient(&chartPage);
        // 180 x 90 dialog units of 宋体 9 (6 x 12 pixels).
        EXPECT_GE(chartPage.Width(), 270);
        // Horizontal units are quarters of the average character width and vertical ones eighths
        // of its height: 180 × 6 / 4 = 270 and 90 × 12 / 8 = 135.
        EXPECT_GE(chartPage.Height(), 135);
        EXPECT_TRUE(tab.PtInRect(chartPage.TopLeft()));
        EXPECT_LE(chartPage.right, tab.right);
        EXPECT_LE(chartPage.bottom, tab.bottom);
        CRect client;
        sheet_.GetClientRect(&client);
        const CRect ok = ClientRectOf(sheet_, IDOK);
        const CRect cancel = ClientRectOf(sheet_, IDCANCEL);
        EXPECT_GT(ok.top, tab.bottom);
        EXPECT_LE(cancel.bottom, client.bottom);
        // Without Apply and Help, Cancel ends the row at the tab's right edge.
        EXPECT_EQ(cancel.right, tab.right);
        EXPECT_LT(ok.right, cancel.left);
        // The unused buttons still exist and are merely hidden, so GetDlgItem finds them.
        EXPECT_FALSE(sheet_.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        EXPECT_FALSE(sheet_.GetDlgItem(IDHELP)->IsWindowVisible());
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, ApplyIsEnabledWhileAPageIsModified) {
    sheet_.m_pParentWnd = Owner();
    Then([&] {
        CWnd* apply = sheet_.GetDlgItem(ID_APPLY_NOW);
        EXPECT_TRUE(apply->IsWindowVisible());
        EXPECT_FALSE(apply->IsWindowEnabled());
        quote_.SetModified();
        EXPECT_TRUE(apply->IsWindowEnabled());
        // SendMessage returns once the command is handled, so the results can be checked in this
        // same step.
        sheet_.SendMessage(WM_COMMAND, ID_APPLY_NOW);
        EXPECT_EQ(quote_.m_applies, 1);
        EXPECT_FALSE(apply->IsWindowEnabled());
        Key(VK_ESCAPE);
    });
    // Applying neither closes the sheet nor changes what Escape returns.
    EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, AModelessSheetHasNoButtonRow) {
    ASSERT_TRUE(sheet_.Create(Owner()));
    EXPECT_TRUE(sheet_.IsWindowVisible());
    CRect client;
    sheet_.GetClientRect(&client);
    // All four buttons are created but hidden, disabled and placed below the client area, so the
    // sheet can end just under the tab control.
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        EXPECT_FALSE(sheet_.GetDlgItem(id)->IsWindowVisible()) << id;
        EXPECT_FALSE(sheet_.GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_GE(ClientRectOf(sheet_, id).top, client.bottom) << id;
    }
    EXPECT_LT(client.bottom - ClientRectOf(sheet_, AFX_IDC_TAB_CONTROL).bottom, 10);
    // Single-line tabs only when not stacked.
    EXPECT_TRUE(sheet_.GetTabControl()->GetStyle() & TCS_MULTILINE);
    // The sheet is made anew so that the changed setting shows in the new tab control's style.
    sheet_.DestroyWindow();
    sheet_.EnableStackedTabs(FALSE);
    ASSERT_TRUE(sheet_.Create(Owner()));
    EXPECT_FALSE(sheet_.GetTabControl()->GetStyle() & TCS_MULTILINE);
}

TEST_F(PropertySheetTest, TheTestHookAnswersASheetWithoutOpeningIt) {
    hook_.emplace([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // IDOK and nullopt share no common type, so one branch has to name the optional. Matching
        // on the class leaves other modal requests unanswered.
        return request.objectClass == RUNTIME_CLASS(CPropertySheet) ? std::optional<INT_PTR>(IDOK) : std::nullopt;
    });
    EXPECT_EQ(sheet_.DoModal(), IDOK);
    // No page window was made, and no step was queued that could have closed a real sheet.
    EXPECT_FALSE(quote_.m_hWnd);
}

TEST_F(PropertySheetTest, CenterWindowCentresOverTheOwnerOrTheWorkAreaOrTheParent) {
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const HWND popup = MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 60}, owner_);
    CWnd::FromHandle(popup)->CenterWindow();
    CRect ownerRect, rect;
    GetWindowRect(owner_, &ownerRect);
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.CenterPoint(), ownerRect.CenterPoint());

    // A hidden owner is passed over, and the popup is centred in the work area instead.
    ShowWindow(owner_, SW_HIDE);
    CWnd::FromHandle(popup)->CenterWindow();
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.CenterPoint(), CRect(work).CenterPoint());

    // An owner off the side of the screen: the popup stays on it.
    SetWindowPos(owner_, HWND(), work.right - 50, 100, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    // The owner's centre is 150 pixels beyond the work area's right edge (-50 + 400 / 2), so the
    // 100-pixel popup is pushed back until its right edge meets that edge.
    CWnd::FromHandle(popup)->CenterWindow();
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.right, work.right);

    const HWND child = MakeChild(owner_, 7, {0, 0, 40, 20});
    // A child is centred in its parent's client area, not over the parent's whole window.
    CWnd::FromHandle(child)->CenterWindow();
    CRect client;
    GetClientRect(owner_, &client);
    GetWindowRect(child, &rect);
    // Converts only the top-left corner, read as a POINT from left and top; right and bottom
    // remain in screen coordinates and are not used afterwards.
    ScreenToClient(owner_, reinterpret_cast<POINT*>(&rect.left));
    EXPECT_EQ(rect.left, (client.Width() - 40) / 2);
    EXPECT_EQ(rect.top, (client.Height() - 20) / 2);
}

}  // namespace
}  // namespace afxtest
