/*
 * These tests drive a ComboBoxEx through messages and simulated input, and check its stored items,
 * its drawing, its drop-down and how editing ends. The fixture keeps two records: notices_, filled
 * by its own WM_NOTIFY handler on the parent, and the notification log that Codes() filters for
 * the CBN_ codes. MakeComboEx fills the control from the parent window and image list made in
 * SetUp, then empties both records, so a test sees just what it causes itself. Through endAnswer_
 * a test picks the reply the parent gives when editing ends.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ComboBoxExConstants.h"
#include "platform/controls/ComboBoxExStructs.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/SolidImages.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kComboExId = 41;
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

// What the parent heard in WM_NOTIFY: the code, and the item or the end
// of editing it carried.
struct ExNotice {
    UINT code;
    // Filled for CBEN_INSERTITEM and CBEN_DELETEITEM; any other code leaves -1 here.
    int item;
    // This and the fields below it are filled for CBEN_ENDEDIT alone, so a CBEN_BEGINEDIT notice
    // carries 0, an empty text, 0 and FALSE.
    int why;
    std::string text;
    int newSelection;
    BOOL changed;
};

// A ComboBoxEx 160 wide at (10, 10) of a recording window, its list 120
// high, holding "apple" (image 0), "banana" (image 1, selected image 2,
// indented once) and "cherry" (no image); 16-pixel images red, green, blue.
class ComboBoxExTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        images_ = testsupport::SolidImages(16, {kRed, kGreen, kBlue});
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // An empty optional leaves a notice from another control without an answer from this
            // handler and keeps it out of notices_.
            if (header->idFrom != kComboExId) return std::nullopt;
            ExNotice notice{header->code, -1, 0, {}, 0, FALSE};
            if (header->code == CBEN_INSERTITEM || header->code == CBEN_DELETEITEM) {
                notice.item = static_cast<int>(reinterpret_cast<const NMCOMBOBOXEX*>(lParam)->ceItem.iItem);
            } else if (header->code == CBEN_ENDEDIT) {
                const auto* end = reinterpret_cast<const NMCBEENDEDIT*>(lParam);
                notice.why = end->iWhy;
                // Copied into a string because the structure behind lParam belongs to the sender
                // and need not outlive the message.
                notice.text = end->szText;
                notice.newSelection = end->iNewSelection;
                notice.changed = end->fChanged;
            }
            notices_.push_back(notice);
            // The same answer goes back for each code from the combo, but the tests set it for
            // CBEN_ENDEDIT, where TRUE refuses the change of selection.
            return endAnswer_;
        });
        Pump();
    }

    void TearDown() override {
        UiTest::TearDown();
        // The fixture made the image list, so it destroys it, and does so after the base teardown
        // to keep it valid until then.
        ImageList_Destroy(images_);
    }

    HWND MakeComboEx(DWORD style) {
        // The rectangle's 120 pixels of height cover the field and the dropped list together, so
        // the list gets what the field leaves over.
        const HWND combo = MakeControl(WC_COMBOBOXEX, "", style, {10, 10, 170, 130}, parent_, kComboExId);
        SendMessage(combo, CBEM_SETIMAGELIST, 0, static_cast<LPARAM>(images_.value));
        // An index of -1 appends. Insert stores 100 + image as item data, so "apple" carries 100
        // and "banana" 101.
        Insert(combo, -1, "apple", 0, -1, 0);
        Insert(combo, -1, "banana", 1, 2, 1);
        COMBOBOXEXITEM plain;
        // Without the image flags in the mask the image fields are not read, which is how "cherry"
        // comes to have no image. Its data of 300 stands apart from the 100 + image values.
        plain.mask = CBEIF_TEXT | CBEIF_LPARAM;
        plain.iItem = -1;
        plain.pszText = const_cast<char*>("cherry");
        plain.lParam = 300;
        SendMessage(combo, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&plain));
        // Pumping comes before clearing, so that messages still queued from creation and the three
        // insertions don't turn up in a test's expectations.
        Pump();
        ClearLog();
        notices_.clear();
        return combo;
    }

    // Inserts an item and returns the index it got, or -1 if the control refused it. A negative
    // selectedImage leaves CBEIF_SELECTEDIMAGE out of the mask, so the item falls back on its
    // ordinary image.
    static LRESULT Insert(HWND combo, INT_PTR at, const char* text, int image, int selectedImage, int indent) {
        COMBOBOXEXITEM item;
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT | CBEIF_LPARAM | (selectedImage >= 0 ? CBEIF_SELECTEDIMAGE : 0);
        item.iItem = at;
        // The structure's text pointer is not const because CBEM_GETITEM writes through it; an
        // insertion just reads the text.
        item.pszText = const_cast<char*>(text);
        item.iImage = image;
        item.iSelectedImage = selectedImage;
        item.iIndent = indent;
        item.lParam = 100 + image;
        return SendMessage(combo, CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }

    // Keeps the order of arrival, which the tests compare exactly, and drops notifications logged
    // for other control ids.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) {
            if (notification.id == kComboExId) codes.push_back(notification.code);
        }
        return codes;
    }

    static std::string TextOf(HWND hwnd) {
        char text[64] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    // The ComboBoxEx wraps an ordinary combo box as a child window. Its handle comes back as a
    // message result and is rebuilt from the low 32 bits.
    static HWND Inner(HWND combo) { return HWND(static_cast<DWORD>(SendMessage(combo, CBEM_GETCOMBOCONTROL, 0, 0))); }
    static LRESULT CurSel(HWND combo) { return SendMessage(combo, CB_GETCURSEL, 0, 0); }

    // The dropped list's client point in the middle of an item's row, x
    // pixels in.
    static POINT ItemPoint(HWND list, int index, int x) {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return {x, (rect.top + rect.bottom) / 2};
    }

    HWND parent_;
    HIMAGELIST images_;
    std::vector<ExNotice> notices_;
    LRESULT endAnswer_ = 0;
};

TEST_F(ComboBoxExTest, ItemsKeepTheirTextsImagesIndentsAndData) {
    const HWND combo = MakeComboEx(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Insert(combo, 1, "avocado", 2, -1, 0), 1);
    // With four items in the list the next free index is 4, so the 9 asked for turns into 4. A
    // negative index other than -1 is refused instead.
    EXPECT_EQ(Insert(combo, 9, "zucchini", 0, -1, 0), 4);  // past the end: appended
    EXPECT_EQ(Insert(combo, -2, "none", 0, -1, 0), -1);

    char text[8] = {};
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    // The list now reads apple, avocado, banana, cherry, zucchini, so "banana" has moved from
    // index 1 to 2 and "cherry" to 3.
    item.iItem = 2;
    item.pszText = text;
    // The size includes the terminating null: "banana" needs 7 of the 8 bytes.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "banana");
    EXPECT_EQ(item.iImage, 1);
    EXPECT_EQ(item.iSelectedImage, 2);
    EXPECT_EQ(item.iIndent, 1);
    EXPECT_EQ(item.lParam, 101);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 3, 0), 300);
    item.iItem = 1;  // without a selected image of its own it shows its image
    SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iSelectedImage, 2);
    item.iItem = 5;
    EXPECT_FALSE(SendMessage(combo, CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));

    // The result is the number of items left: five less one gives 4.
    EXPECT_EQ(SendMessage(combo, CBEM_DELETEITEM, 0, 0), 4);
    EXPECT_EQ(SendMessage(combo, CBEM_DELETEITEM, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 101);  // data moved with its item
    // Clearing the list still reports a deletion for each of the four remaining items, numbered 0
    // to 3.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);

    std::vector<std::pair<UINT, int>> heard;
    for (const auto& notice : notices_) heard.emplace_back(notice.code, notice.item);
    // The refused insertion at -2 and the refused deletion of 7 leave no notice. The first
    // deletion of 0 is the explicit CBEM_DELETEITEM, the second begins the reset.
    EXPECT_EQ(heard, (std::vector<std::pair<UINT, int>>{{CBEN_INSERTITEM, 1},
                                                         {CBEN_INSERTITEM, 4},
                                                         {CBEN_DELETEITEM, 0},
                                                         {CBEN_DELETEITEM, 0},
                                                         {CBEN_DELETEITEM, 1},
                                                         {CBEN_DELETEITEM, 2},
                                                         {CBEN_DELETEITEM, 3}}));
}

TEST_F(ComboBoxExTest, ADroppedListShowsImagesAndIndentsAndAChoiceReachesTheParent) {
    const HWND combo = MakeComboEx(CBS_DROPDOWNLIST);
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_GE(window.bottom - window.top, 16 + 2);  // as high as the field with an image
    EXPECT_LT(window.bottom - window.top, 40);

    Click(combo, {40, 5});
    // The dropped list holds the mouse capture while it is open, which gives the test its handle.
    const HWND list = GetCapture();
    ASSERT_TRUE(IsWindowVisible(list));
    RECT dropped{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.top, window.bottom);
    EXPECT_EQ(dropped.bottom - dropped.top, 120 - (window.bottom - window.top));
    // Images are 16 pixels wide, so 8 pixels in falls inside an image that is not indented. One
    // indent moves the image right far enough to uncover x = 8 while still covering x = 18.
    EXPECT_EQ(ScreenPixel(list, ItemPoint(list, 0, 8)), kRed);
    EXPECT_EQ(ScreenPixel(list, ItemPoint(list, 1, 8)), GetSysColor(COLOR_WINDOW));  // indented
    EXPECT_EQ(ScreenPixel(list, ItemPoint(list, 1, 18)), kGreen);
    EXPECT_EQ(ScreenPixel(list, ItemPoint(list, 2, 8)), GetSysColor(COLOR_WINDOW));

    // The highlighted item shows its selected image.
    POINT over = ItemPoint(list, 1, 60);
    // ItemPoint gives client coordinates of the list, while the simulated pointer is moved in
    // screen coordinates.
    ClientToScreen(list, &over);
    backend_->MouseMove(over);
    Pump();
    EXPECT_EQ(ScreenPixel(list, ItemPoint(list, 1, 18)), kBlue);

    Click(list, ItemPoint(list, 1, 60));
    EXPECT_EQ(CurSel(combo), 1);
    EXPECT_EQ(TextOf(combo), "banana");
    EXPECT_EQ(Codes(), (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // The parent must see the ComboBoxEx as the sender, not the inner combo box that it wraps.
    for (const auto& notification : Notifications(parent_)) EXPECT_EQ(notification.from, combo);
    // The field shows the selected item's image, not indented.
    EXPECT_EQ(ScreenPixel(combo, {10, 10}), kBlue);

    // A mask of 0 in wParam applies the whole style value given in lParam.
    SendMessage(combo, CBEM_SETEXTENDEDSTYLE, 0, CBES_EX_NOEDITIMAGE);
    Pump();
    EXPECT_NE(ScreenPixel(combo, {10, 10}), kBlue);
}

TEST_F(ComboBoxExTest, EditingEndsWithEnterEscOrLeavingAndTellsWhy) {
    const HWND combo = MakeComboEx(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    const HWND edit = HWND(static_cast<DWORD>(SendMessage(combo, CBEM_GETEDITCONTROL, 0, 0)));
    ASSERT_TRUE(IsWindow(edit));
    EXPECT_EQ(GetParent(edit), Inner(combo));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // Focus given to the outer control passes down to the edit, and that arrival is what sends
    // CBEN_BEGINEDIT.
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), edit);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, CBEN_BEGINEDIT);
    notices_.clear();

    // The range 0 to -1 selects the whole text, so the typing replaces "apple" instead of adding
    // to it.
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Type("cherry");
    EXPECT_TRUE(SendMessage(combo, CBEM_HASEDITCHANGED, 0, 0));
    EXPECT_EQ(Codes().back(), static_cast<UINT>(CBN_EDITCHANGE));
    // Enter looks the typed text up among the items, here finding "cherry" at index 2, and reports
    // it before the selection is made. It also resets the changed flag.
    PressKey(VK_RETURN);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].why, CBENF_RETURN);
    EXPECT_EQ(notices_[0].text, "cherry");
    EXPECT_EQ(notices_[0].newSelection, 2);
    EXPECT_TRUE(notices_[0].changed);
    EXPECT_EQ(CurSel(combo), 2);  // the item of the text typed
    EXPECT_FALSE(SendMessage(combo, CBEM_HASEDITCHANGED, 0, 0));

    // Esc puts the selection's text back.
    notices_.clear();
    // The focus has not left the edit, so no second CBEN_BEGINEDIT comes and the one notice
    // expected is the end by Esc.
    Type("x");
    PressKey(VK_ESCAPE);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].why, CBENF_ESCAPE);
    EXPECT_EQ(TextOf(combo), "cherry");

    EXPECT_EQ(CurSel(combo), 2);

    // A parent answering TRUE keeps the selection as it is (typing cleared
    // it); leaving after a change ends editing too.
    notices_.clear();
    endAnswer_ = TRUE;
    SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    Type("apple");
    PressKey(VK_RETURN);
    // "apple" matches item 0, but the TRUE answer stops it from being selected, and the typing had
    // already cleared the old selection.
    EXPECT_EQ(CurSel(combo), CB_ERR);
    // The refused Enter left "apple" in the edit with the caret behind it, so this makes "apples",
    // which matches no item and gives CB_ERR below.
    Type("s");
    SetFocus(parent_);
    ASSERT_EQ(notices_.size(), 2u);
    EXPECT_EQ(notices_[1].why, CBENF_KILLFOCUS);
    EXPECT_EQ(notices_[1].text, "apples");
    EXPECT_EQ(notices_[1].newSelection, CB_ERR);
}

TEST_F(ComboBoxExTest, AnItemsNewTextShowsInTheFieldWhenSelected) {
    const HWND combo = MakeComboEx(CBS_DROPDOWN);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    COMBOBOXEXITEM item;
    // Only the text is in the mask, so the item's data must still be 101 after the change.
    item.mask = CBEIF_TEXT;
    item.iItem = 1;
    item.pszText = const_cast<char*>("香蕉");
    EXPECT_TRUE(SendMessage(combo, CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(CurSel(combo), 1);
    EXPECT_EQ(TextOf(combo), "香蕉");
    // A start index of -1 searches from the first item, and finding the new text at 1 shows that
    // the list changed along with the field.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("香蕉")), 1);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 101);
    item.iItem = -1;  // the field alone
    item.pszText = const_cast<char*>("http://a");
    SendMessage(combo, CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(TextOf(combo), "http://a");
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
}

}  // namespace
}  // namespace controlstest
