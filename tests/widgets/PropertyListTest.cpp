/*
 * Exercises the owner-drawn settings list by clicking and typing on rows of its various kinds and
 * checking where each change ends up. AddRow fills an item and the list keeps a record for it;
 * clicks on the swatch or the label, or keys on a focused row, then lead to the palette, the font
 * dialog, the public settings or the host. RecordingHost stands in for the surrounding frames and
 * must be registered in the widget services before a row acts. The settings are shared by the
 * whole process, so the fixture saves and restores the colour and flag word that it touches. The
 * last two tests cover the popup form, which has its own rules about focus and lifetime.
 */
#include <cstring>
#include <optional>
#include <vector>

#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/FontDialogApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/InputApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CFODropColorPaletteWnd.h"
#include "widgets/CPropertyListBox.h"
#include "widgets/PropertyListHost.h"
#include "widgets/WidgetServices.h"

namespace widgetstest {
namespace {

constexpr std::int16_t kBackgroundColour = 4;  // "背景", not a line
constexpr std::int16_t kInfoFont = 2009;        // "资讯浏览"
constexpr std::int16_t kHighlightOption = 4002; // chart flag 0x1

// Counts what the list asks of the frames above it.
class RecordingHost : public PropertyListHost {
public:
    void BroadcastSettingsChanged() override { ++broadcasts; }
    // Reports success without opening a dialog, so a row that calls it cannot block the test.
    BOOL EditLineStyle(ColorItem&, CWnd*) override { return TRUE; }
    int EditOption(OptionItem&, CWnd*) override { return 1; }
    void SendChartCommand(UINT nCommand) override { commands.push_back(nCommand); }
    void ForwardKey(UINT nChar) override { keys.push_back(nChar); }
    void HandOverText(const CString& text) override { texts.push_back(text); }

    int broadcasts = 0;
    std::vector<UINT> commands;
    std::vector<UINT> keys;
    std::vector<CString> texts;
};

class PropertyListTest : public WidgetTest {
protected:
    // The local static makes the default items load once in the process, even if the suite is set
    // up again in a repeated run.
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 410, 310});
        parentWnd_.SubclassWindow(parent_);
        // The host is a member of the fixture, so TearDown has to take this pointer out again
        // before the object dies.
        GetWidgetServices().propertyListHost = &host_;
        CPublicData& settings = *GetPublicData();
        savedColour_ = settings.GetColorItem(kBackgroundColour)->colour;
        savedFlags_ = settings.ChartFlags()[0];
    }
    void TearDown() override {
        // The list goes first, while its parent window and the host it reports to still exist.
        list_.DestroyWindow();
        GetWidgetServices().propertyListHost = nullptr;
        GetPublicData()->GetColorItem(kBackgroundColour)->colour = savedColour_;
        GetPublicData()->ChartFlags()[0] = savedFlags_;
        parentWnd_.UnsubclassWindow();
        WidgetTest::TearDown();
    }
    void MakeList(UINT id = 900) {
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(10, 10, 390, 290),
                                 &parentWnd_, id));
    }
    // Appends a row (index -1) and returns the index it got. The item is a local that dies on
    // return, so later checks must read the list's own record through GetItemRecord.
    int AddRow(BYTE kind, std::uint32_t value, std::uint32_t extra, const char* text, BYTE flags = 0) {
        PropertyListItem item;
        item.kind = kind;
        item.flags = flags;
        item.value = value;
        item.extra = extra;
        item.text = text;
        return list_.InsertItem(-1, &item);
    }
    // A point 8 pixels in from the left edge, at half the row's height, falls on the swatch or
    // check box, the part that opens an editor or toggles.
    CPoint SwatchPoint(int row) {
        CRect rect;
        list_.GetItemRect(row, &rect);
        return CPoint(rect.left + 8, rect.CenterPoint().y);
    }
    // A point 20 pixels in from the right edge falls on the label, which only selects the row.
    CPoint LabelPoint(int row) {
        CRect rect;
        list_.GetItemRect(row, &rect);
        return CPoint(rect.right - 20, rect.CenterPoint().y);
    }
    // Collects the wParam of each selection notice in the order sent; it holds the address of the
    // selected row's record.
    static std::vector<WPARAM> SelectionNotices() {
        std::vector<WPARAM> notices;
        for (const auto& record : Records(CPropertyListBox::kMsgSelChanged)) notices.push_back(record.wParam);
        return notices;
    }

    HWND parent_;
    CWnd parentWnd_;
    CPropertyListBox list_;
    RecordingHost host_;
    COLORREF savedColour_ = 0;
    std::uint32_t savedFlags_ = 0;
};

TEST_F(PropertyListTest, AColourPickedInThePaletteGoesToTheSettingsAndEveryWindowRereadsIt) {
    MakeList();
    const COLORREF before = GetPublicData()->GetColorItem(kBackgroundColour)->GetColor();
    AddRow(PropertyListItem::kColor, kBackgroundColour, before, "背景");
    Click(list_, SwatchPoint(0));
    ASSERT_EQ(SelectionNotices(), std::vector<WPARAM>{reinterpret_cast<WPARAM>(list_.GetItemRecord(0))});
    CFODropColorPaletteWnd* palette = list_.GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->IsWindowVisible());
    EXPECT_EQ(palette->GetCurrentColor(), before);
    EXPECT_FALSE(palette->GetControl()->IsLineStyleShown());

    // Cell 17 holds pure red, so the value expected in the settings and in the row's record is
    // RGB(255, 0, 0).
    Click(*palette, palette->GetControl()->GetCell(17).GetRect().CenterPoint());
    Pump();
    EXPECT_EQ(GetPublicData()->GetColorItem(kBackgroundColour)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(list_.GetItemRecord(0)->extra, RGB(255, 0, 0));
    // At least one broadcast is required; the exact number is left open, unlike in the font test.
    EXPECT_GE(host_.broadcasts, 1);
    EXPECT_FALSE(palette->IsWindowVisible());
}

TEST_F(PropertyListTest, ClickingALabelOnlySelectsTheRowAndTellsTheParent) {
    MakeList();
    AddRow(PropertyListItem::kColor, kBackgroundColour, 0, "背景");
    AddRow(PropertyListItem::kFont, kInfoFont, 0, "资讯浏览");
    std::optional<plat::ModalKind> opened;
    // Notes the kind of any modal dialog and cancels it, so one opened by mistake neither blocks
    // the run nor goes unnoticed.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        opened = request.kind;
        return IDCANCEL;
    });
    Click(list_, LabelPoint(0));
    Click(list_, LabelPoint(1));
    EXPECT_EQ(SelectionNotices().size(), 2U);
    EXPECT_EQ(list_.GetPalette(), nullptr);
    EXPECT_FALSE(opened);
    EXPECT_EQ(host_.broadcasts, 0);
}

TEST_F(PropertyListTest, AFontChosenInTheFontDialogReplacesTheItemsFontAndLabel) {
    MakeList();
    AddRow(PropertyListItem::kFont, kInfoFont, 0, "资讯浏览");
    // Kept only for its address: after the dialog the item must point to a different font object,
    // and this one is not used again.
    CFont* before = GetPublicData()->GetFontItem(kInfoFont)->GetFont();
    plat::ModalHook::Scope hook([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::FontDialog) return std::nullopt;
        // The hook plays the user: it writes into the dialog's own LOGFONT and answers IDOK, so
        // the list reads the choice back as it would from a real dialog.
        auto* choice = static_cast<CHOOSEFONT*>(request.record);
        std::strcpy(choice->lpLogFont->lfFaceName, "黑体");
        // A negative height asks for the character height rather than the cell height, and it
        // appears unchanged as "-20." in the row's label.
        choice->lpLogFont->lfHeight = -20;
        return IDOK;
    });
    Click(list_, SwatchPoint(0));
    FontItem* item = GetPublicData()->GetFontItem(kInfoFont);
    ASSERT_NE(item->GetFont(), before);
    LOGFONT chosen{};
    item->GetFont()->GetLogFont(&chosen);
    EXPECT_STREQ(chosen.lfFaceName, "黑体");
    EXPECT_EQ(list_.GetItemRecord(0)->text, " 资讯浏览 ( 黑体,-20. ) ");
    EXPECT_EQ(host_.broadcasts, 1);
}

TEST_F(PropertyListTest, TogglingAnOptionRowTwiceRestoresTheFlagAndTheRow) {
    MakeList();
    const OptionItem* option = GetPublicData()->GetOptionById(kHighlightOption);
    ASSERT_NE(option, nullptr);
    const auto mask = static_cast<std::uint32_t>(option->key);
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    // Starts from a known state whatever the settings held; TearDown puts the saved word back.
    // With the mask 0x1, the bit then goes 0, 1, 0 over the two clicks, and the record's extra
    // follows it.
    flags &= ~mask;
    AddRow(PropertyListItem::kOption, kHighlightOption, 0, "最大最小值加亮", PropertyListItem::kCheckRow);
    AddRow(PropertyListItem::kPlain, 0, 0, "其他");
    Click(list_, SwatchPoint(0));
    EXPECT_EQ(flags & mask, mask);
    EXPECT_EQ(list_.GetItemRecord(0)->extra, mask);
    // Selecting another row in between makes the second click on row 0 a fresh selection. This
    // click must leave the flag as it is.
    Click(list_, LabelPoint(1));
    Click(list_, SwatchPoint(0));
    EXPECT_EQ(flags & mask, 0U);
    EXPECT_EQ(list_.GetItemRecord(0)->extra, 0U);
    EXPECT_EQ(host_.broadcasts, 0);
}

TEST_F(PropertyListTest, KeysOnLinkRowsRunTheirCommandReportTheirValueOrGoToThePageView) {
    MakeList();
    AddRow(PropertyListItem::kCommandLink, 0, 0, "指标用法");
    AddRow(PropertyListItem::kValueLink, 26237, 0, "自选股");
    list_.SetFocus();
    list_.SetCurSel(0);
    PressKey(VK_RETURN);
    // The row has no use for a letter, so it is passed on through ForwardKey. Return is used up by
    // the row, which is why keys holds 'A' alone.
    PressKey('A');
    EXPECT_EQ(host_.commands, std::vector<UINT>{CPropertyListBox::kLinkCommand});
    EXPECT_EQ(host_.keys, std::vector<UINT>{'A'});
    list_.SetCurSel(1);
    PressKey(VK_RETURN);
    const auto reports = Records(g_msgCommData);
    ASSERT_EQ(reports.size(), 1U);
    // The report goes past the direct parent to the window above it, with the list's handle in
    // wParam and the row's value in lParam.
    EXPECT_EQ(reports[0].hwnd, owner_);
    EXPECT_EQ(reports[0].wParam, list_.GetSafeHwnd().value);
    EXPECT_EQ(reports[0].lParam, 26237);
}

TEST_F(PropertyListTest, AnEmptySettingsListShowsAPlainAreaInThePanelBackground) {
    // The control id picks the behaviour here: under this id an empty list is filled with the
    // panel colour, item 120 of the settings.
    MakeList(CPropertyListBox::kSettingsListId);
    Pump();
    const COLORREF panel = GetPublicData()->GetColorItem(120)->GetColor();
    // One point lies well inside and one near the corner, so a leftover border or row would show
    // at one of them.
    EXPECT_EQ(ScreenPixel(list_, {100, 100}), panel);
    EXPECT_EQ(ScreenPixel(list_, {5, 5}), panel);
}

TEST_F(PropertyListTest, DeletingARowFreesItsOwnRecordWhereverItWasInserted) {
    MakeList();
    AddRow(PropertyListItem::kPlain, 0, 0, "第一");
    PropertyListItem front;
    front.kind = PropertyListItem::kPlain;
    front.text = "最前";
    // Inserting at the front moves the first row to index 1, so records must follow their rows and
    // not the order of insertion. Deleting row 0 then has to free this newer record and leave the
    // other one whole.
    ASSERT_EQ(list_.InsertItem(0, &front), 0);
    list_.DeleteItem(0);
    ASSERT_EQ(list_.GetCount(), 1);
    ASSERT_NE(list_.GetItemRecord(0), nullptr);
    EXPECT_EQ(list_.GetItemRecord(0)->text, "第一");
    // Freed records leave the rows without data until the list is reset.
    list_.SendMessage(CPropertyListBox::kMsgFreeItems);
    EXPECT_EQ(list_.GetItemRecord(0), nullptr);
    // Forces the row to be drawn while it has no record; drawing has to cope with the null data.
    list_.Invalidate();
    Pump();
}

TEST_F(PropertyListTest, ThePopupFormKeepsEscapeAndGoesWhenTheFocusLeaves) {
    CPropertyListBox* popup = new CPropertyListBox;
    // Create gets the address of slot, and slot turning null is how the test learns that the popup
    // has gone. The test never deletes the object itself.
    CPropertyListBox* slot = popup;
    ASSERT_TRUE(popup->Create(&slot, WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(50, 50, 250, 250),
                              Owner(), 901));
    EXPECT_EQ(popup->GetParent(), Owner());
    // The popup is a top-level window with an owner, so GetParent still names the owner although
    // WS_CHILD is missing.
    EXPECT_FALSE(popup->GetStyle() & WS_CHILD);
    PropertyListItem item;
    item.kind = PropertyListItem::kPlain;
    item.text = "日线";
    popup->InsertItem(-1, &item);
    popup->SetCurSel(0);
    popup->SetFocus();
    PressKey(VK_ESCAPE);
    // Escape must not close the popup; the keys below still need it.
    ASSERT_EQ(slot, popup);
    PressKey(VK_RETURN);
    EXPECT_EQ(host_.texts, std::vector<CString>{"日线"});
    ::SetFocus(owner_);
    Pump();
    // Losing the focus to the owner destroys the popup, and its slot is cleared with it.
    EXPECT_EQ(slot, nullptr);
}

TEST_F(PropertyListTest, ThePopupFormStaysWhileItsOwnPaletteHasTheFocus) {
    CPropertyListBox* popup = new CPropertyListBox;
    CPropertyListBox* slot = popup;
    // Its owner reflects its notices, as a page view does.
    ASSERT_TRUE(popup->Create(&slot, WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(50, 50, 250, 250),
                              &parentWnd_, 902));
    PropertyListItem item;
    item.kind = PropertyListItem::kColor;
    item.value = kBackgroundColour;
    item.text = "背景";
    popup->InsertItem(-1, &item);
    popup->SetFocus();
    CRect row;
    popup->GetItemRect(0, &row);
    Click(*popup, {row.left + 8, row.CenterPoint().y});
    EXPECT_EQ(slot, popup);
    EXPECT_NE(popup->GetPalette(), nullptr);
    // The palette has taken the focus from the popup, which would normally end it as in the test
    // above; the palette it opened itself is the exception.
    EXPECT_EQ(CWnd::GetFocus(), popup->GetPalette());
    popup->DestroyWindow();
    // An explicit destroy clears the slot in the same way as a loss of focus.
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
}  // namespace widgetstest
