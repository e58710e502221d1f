/*
 * Opens one property page at a time in a real sheet and follows its data both ways. A test first
 * sets the page's public members, then opens the sheet so the controls take them over, then
 * changes controls and calls OnApply to have them read back. Members set after opening would not
 * test the initial display. The style page may refuse to apply and must then keep its pen, while
 * the level page turns unusable input into zero.
 */
#include <memory>
#include <string>

#include "platform/afx/CPropertySheet.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CLineStatPage.h"
#include "widgets/CLineStylePage.h"

namespace widgetstest {
namespace {

class LinePropertyPagesTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ownerWnd_.SubclassWindow(owner_);
    }
    // The sheet may be missing or have no window if a test stopped early. Its window is destroyed
    // before the object, and the owner is released last.
    void TearDown() override {
        if (sheet_ && sheet_->GetSafeHwnd()) sheet_->DestroyWindow();
        sheet_.reset();
        ownerWnd_.UnsubclassWindow();
        WidgetTest::TearDown();
    }
    // Set the page's members before calling this. A failed ASSERT leaves just this helper.
    void OpenSheet(CPropertyPage& page) {
        sheet_ = std::make_unique<CPropertySheet>("属性", &ownerWnd_);
        sheet_->AddPage(&page);
        ASSERT_TRUE(sheet_->Create(&ownerWnd_));
        Pump();
    }
    static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    static std::string ItemText(CWnd& page, int id) {
        CString text;
        page.GetDlgItemText(id, text);
        return text.str();
    }
    // BM_CLICK toggles the box and notifies the page as a user's click does; setting the check
    // state directly would skip the page's handler.
    static void ClickCheck(CWnd& page, int id) {
        page.GetDlgItem(id)->SendMessage(BM_CLICK, 0, 0);
        Pump();
    }

    CWnd ownerWnd_;
    // The pages outlive the sheet, as a sheet's pages do.
    CLineStylePage stylePage_;
    CLineStatPage statPage_;
    // Declared after the pages, so it is destroyed before them even if TearDown did not reset it.
    std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(LinePropertyPagesTest, TheStylePageRefusesUntilAPenOutsideTheListsIsChosenAgain) {
    CLineStylePage& page = stylePage_;
    // Width 9 is outside the list of 1 to 7 and the colour is in no list, while PS_DOT is found at
    // index 1. A LOGPEN keeps its width in x alone.
    page.m_pen = LOGPEN{PS_DOT, {9, 0}, 0x123456};
    page.m_bExtensionEnabled = FALSE;
    OpenSheet(page);
    EXPECT_EQ(page.m_styleCombo.GetCurSel(), 1);
    EXPECT_EQ(page.m_widthCombo.GetCurSel(), -1);
    EXPECT_EQ(page.m_colourCombo.GetCurSel(), -1);
    for (int id : {CLineStylePage::kLeftOpenCheck, CLineStylePage::kRightOpenCheck, CLineStylePage::kExtensionLabel,
                   CLineStylePage::kTextEdit, CLineStylePage::kTextLabel}) {
        EXPECT_FALSE(Enabled(page, id)) << id;
    }
    EXPECT_FALSE(page.OnApply());
    // A refused apply leaves the pen as it was, including the values the lists could not show.
    EXPECT_EQ(page.m_pen.lopnWidth.x, 9);
    EXPECT_EQ(page.m_pen.lopnColor, 0x123456u);

    page.m_colourCombo.SetCurSel(5);
    EXPECT_FALSE(page.OnApply()) << "the width is still unchosen";
    // Index 2 means width 3, since the widths start at 1; in the style list index 2 is PS_DASH.
    page.m_widthCombo.SetCurSel(2);
    page.m_styleCombo.SetCurSel(2);
    EXPECT_TRUE(page.OnApply());
    EXPECT_EQ(page.m_pen.lopnWidth.x, 3);
    EXPECT_EQ(page.m_pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(page.m_pen.lopnStyle, static_cast<UINT>(PS_DASH));
}

TEST_F(LinePropertyPagesTest, TheStylePageShowsItsTextAndExtensionWhenEnabled) {
    CLineStylePage& page = stylePage_;
    page.m_bTextEnabled = TRUE;
    page.m_strText = "注释";
    OpenSheet(page);
    EXPECT_TRUE(Enabled(page, CLineStylePage::kLeftOpenCheck));
    EXPECT_TRUE(Enabled(page, CLineStylePage::kTextEdit));
    EXPECT_EQ(ItemText(page, CLineStylePage::kTextEdit), "注释");
    EXPECT_EQ(page.m_colourCombo.GetCurSel(), 5) << "red, the pen's colour";
    ClickCheck(page, CLineStylePage::kRightOpenCheck);
    page.SetDlgItemText(CLineStylePage::kTextEdit, "改");
    ASSERT_TRUE(page.OnApply());
    // The left box was never clicked, so it reads 0 next to the clicked right one.
    EXPECT_EQ(page.m_nLeftOpen, 0);
    EXPECT_EQ(page.m_nRightOpen, 1);
    EXPECT_EQ(page.m_strText, "改");
}

TEST_F(LinePropertyPagesTest, TheLevelPageShowsPositiveLevelsAndReadsNegativeOnesAsZero) {
    CLineStatPage& page = statPage_;
    page.m_levels = {0.5, 0, 0.25};
    OpenSheet(page);
    const int first = CLineStatPage::kFirstEdit;
    const int offset = CLineStatPage::kCheckOffset;
    // Row i has its edit at first + i and its check box at first + i - offset. Level 0.5 is shown
    // with six decimals and ticked, while level 0 leaves the edit empty, disabled and unticked.
    EXPECT_EQ(ItemText(page, first), "0.500000");
    EXPECT_EQ(page.IsDlgButtonChecked(first - offset), 1u);
    EXPECT_EQ(ItemText(page, first + 1), "");
    EXPECT_EQ(page.IsDlgButtonChecked(first + 1 - offset), 0u);
    EXPECT_FALSE(Enabled(page, first + 1));
    EXPECT_TRUE(Enabled(page, first + 2));

    ClickCheck(page, first + 1 - offset);
    EXPECT_TRUE(Enabled(page, first + 1));
    // Ticking the box also moves the focus into the edit it has just enabled.
    EXPECT_EQ(::GetFocus(), page.GetDlgItem(first + 1)->GetSafeHwnd());
    page.SetDlgItemText(first + 1, "-3");
    ClickCheck(page, first + 2 - offset);
    EXPECT_FALSE(Enabled(page, first + 2));
    EXPECT_EQ(ItemText(page, first + 2), "") << "unchecking empties the edit";
    page.SetDlgItemText(first + 3, "abc");

    // Apply succeeds despite the bad input: "-3" reads as 0, the edit emptied by unticking reads
    // as 0, and so does the row holding "abc", whose box was never ticked.
    ASSERT_TRUE(page.OnApply());
    EXPECT_DOUBLE_EQ(page.m_levels[0], 0.5);
    EXPECT_DOUBLE_EQ(page.m_levels[1], 0.0);
    EXPECT_DOUBLE_EQ(page.m_levels[2], 0.0);
    EXPECT_DOUBLE_EQ(page.m_levels[3], 0.0);
}

}  // namespace
}  // namespace widgetstest
