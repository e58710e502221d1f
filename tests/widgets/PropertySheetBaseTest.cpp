/*
 * Checks the property sheet base and its two kinds of page: shaded buttons, layout, caption help
 * and the page's owner window. MakeSheet creates a modeless sheet from the fixture's two pages,
 * while the modal test queues its checks before it enters DoModal. A click on the help button
 * builds a key from the sheet's caption and the active page's title, looks it up in HelpID.cfg and
 * shows the result in the shared data tip, whose texts TipTexts reads back. The sheet uses the
 * pages without owning them, so its window has to be destroyed before they are.
 */
#include <string>

#include "platform/afx/CPropertyPage.h"
#include "platform/base/CRect.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CKxDataTip.h"
#include "widgets/CKxPropertyPageBase.h"
#include "widgets/CKxPropertySheetBase.h"
#include "widgets/CZelShadeButton.h"
#include "widgets/DataTipApi.h"

namespace widgetstest {
namespace {

constexpr UINT kQuotePage = 61200;
constexpr int kRefreshButton = 61202;
constexpr UINT kChartPage = 61300;

// A window without a permanent C++ object gives a null pointer, which the cast keeps null, so a
// plain button counts as not shaded.
bool IsShaded(HWND item) { return dynamic_cast<CZelShadeButton*>(CWnd::FromHandlePermanent(item)) != nullptr; }

// Gives the control's place in the sheet's client coordinates, so that the results can be compared
// with each other and with the client area.
CRect ClientRectOf(const CWnd& sheet, int id) {
    CRect rect;
    sheet.GetDlgItem(id)->GetWindowRect(&rect);
    sheet.ScreenToClient(&rect);
    return rect;
}

class PropertySheetBaseTest : public WidgetTest {
protected:
    void TearDown() override {
        // Members die in reverse order, the pages before the sheet, so the window is taken down
        // here while both pages still exist. The handle is null when a test made no sheet or has
        // already destroyed it.
        if (sheet_.m_hWnd) sheet_.DestroyWindow();
        WidgetTest::TearDown();
    }
    void MakeSheet(LPCTSTR caption, DWORD flags = 0) {
        sheet_.SetTitle(caption);
        // The flags have to be in the header before Create, which reads them when it builds the
        // window.
        sheet_.m_psh.dwFlags |= flags;
        sheet_.AddPage(&quote_);
        sheet_.AddPage(&chart_);
        ASSERT_TRUE(sheet_.Create(Owner()));
        Pump();
    }
    // The texts the data tip paints (its title strip first).
    static std::string TipTexts() {
        std::string texts;
        CKxDataTip* tip = GetDataTip();
        if (!tip || !tip->IsWindowVisible()) return texts;
        // Each painted text is closed with a bar and the text area's content is added last, as in
        // "[选项-行情]|行情页的说明". A tip that is missing or hidden gives an empty string.
        for (const auto& record : PaintRecorded(tip->m_hWnd)->RecordsOf(plat::DrawOp::Text)) {
            texts += record.text + "|";
        }
        CString text;
        tip->GetDlgItem(CKxDataTip::kTextArea)->GetWindowText(text);
        return texts + static_cast<const char*>(text);
    }
    // Clicks in screen coordinates, 66 pixels in from the right edge and 12 below the top, where
    // the caption's help button lies. This goes through hit testing, which the tests that send
    // WM_NCLBUTTONDOWN skip.
    void ClickHelpBand() {
        CRect window;
        sheet_.GetWindowRect(&window);
        backend_->Click({window.right - 66, window.top + 12});
        Pump();
    }

    CKxPropertySheetBase sheet_;
    CKxPropertyPageBase quote_{kQuotePage, static_cast<CWnd*>(nullptr)};
    CZelPropertyPage chart_{kChartPage, 0};
};

TEST_F(PropertySheetBaseTest, ASheetAndItsPagesShadeTheirPushButtonsAndAskForCaptionHelp) {
    CKxPropertySheetBase sheet("选项", Owner());
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    sheet.AddPage(&quote_);
    // Queued beforehand because DoModal does not return until the sheet closes. The Escape at the
    // end of the block closes it and yields IDCANCEL.
    Then([&] {
        EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTEXTHELP);
        for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) EXPECT_TRUE(IsShaded(sheet.GetDlgItem(id)->m_hWnd)) << id;
        EXPECT_TRUE(IsShaded(quote_.GetDlgItem(kRefreshButton)->m_hWnd));
        const CRect tab = ClientRectOf(sheet, AFX_IDC_TAB_CONTROL);
        EXPECT_GT(ClientRectOf(sheet, IDOK).top, tab.bottom);
        CRect page;
        quote_.GetWindowRect(&page);
        sheet.ScreenToClient(&page);
        EXPECT_LE(page.bottom, tab.bottom);
        // The 70 units come to 105 at 1.5 pixels a unit.
        EXPECT_GE(page.Height(), 105);  // 70 dialog units
        backend_->PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(quote_.m_hWnd);
}

TEST_F(PropertySheetBaseTest, AHelpClickShowsTheTextOfTheSheetAndItsPageWithTheKeyAsTitle) {
    WriteSettingsFile("HelpID.cfg", "[选项-行情]\r\n行情页的说明");
    MakeSheet("选项");
    ClickHelpBand();
    EXPECT_EQ(TipTexts(), "[选项-行情]|行情页的说明");
    // The second page has no section in the file, so the tip falls back to the standard question
    // and the missing key is appended to the file as an empty section.
    sheet_.SetActivePage(1);
    sheet_.SendMessage(WM_NCLBUTTONDOWN, HTHELP, MAKELPARAM(10, 10));
    EXPECT_EQ(TipTexts(), "[选项-图表]|这是什么?");
    EXPECT_EQ(ReadSettingsFile("HelpID.cfg"), "[选项-行情]\r\n行情页的说明\r\n[选项-图表]\r\n");
}

TEST_F(PropertySheetBaseTest, ASheetWithoutPagesAsksForItsCaptionAloneAndOneWithoutCaptionForNothing) {
    CKxPropertySheetBase bare("选项");
    ASSERT_TRUE(bare.Create(Owner()));
    bare.SendMessage(WM_NCLBUTTONDOWN, HTHELP, 0);
    EXPECT_EQ(TipTexts(), "[选项]|这是什么?");
    bare.DestroyWindow();
    // Empty texts put the earlier tip away; otherwise the last check would read the text left by
    // the bare sheet.
    ShowDataTip(0, 0, CString(), CString(), 0, nullptr, TRUE);
    MakeSheet("");
    ClickHelpBand();
    EXPECT_EQ(TipTexts(), "");
}

TEST_F(PropertySheetBaseTest, AModelessWizardKeepsItsButtonsAndAnyOtherModelessSheetHasNone) {
    for (DWORD flags : {DWORD{0}, PSH_WIZARD, PSH_WIZARD97}) {
        MakeSheet("向导", flags);
        const CRect tab = ClientRectOf(sheet_, AFX_IDC_TAB_CONTROL);
        CRect client;
        sheet_.GetClientRect(&client);
        const bool buttons = flags != 0;
        EXPECT_EQ(sheet_.GetDlgItem(IDOK)->IsWindowVisible() != FALSE, buttons) << flags;
        EXPECT_EQ(sheet_.GetDlgItem(IDCANCEL)->IsWindowEnabled() != FALSE, buttons) << flags;
        // Without buttons the sheet is cut short, so the OK button's top lies at or below the
        // bottom of the client area.
        EXPECT_EQ(client.bottom > ClientRectOf(sheet_, IDOK).top, buttons) << flags;
        EXPECT_GE(tab.Height(), 120) << flags;  // the 80 units of the chart page and the tabs
        sheet_.DestroyWindow();
        // MakeSheet only adds flags, so the wizard bit would otherwise carry over into the next
        // round.
        sheet_.m_psh.dwFlags = 0;
        // Removed from the back, so that index 0 still names the first page; the next round adds
        // both again.
        sheet_.RemovePage(1);
        sheet_.RemovePage(0);
    }
}

TEST_F(PropertySheetBaseTest, APageKeepsTheWindowThatMadeIt) {
    CKxPropertyPageBase owned(kQuotePage, Owner());
    EXPECT_EQ(owned.GetOwnerWnd(), Owner());
    EXPECT_EQ(quote_.GetOwnerWnd(), nullptr);
    EXPECT_EQ(chart_.m_psp.dwSize, CZelPropertyPage::kPageDescriptionSize);
}

}  // namespace
}  // namespace widgetstest
