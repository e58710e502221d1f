/*
 * Drives two modal settings dialogs through scripted user actions and compares what they show with
 * what they leave in the profile. A test first prepares the stored settings, then hands its clicks
 * and checks to Then, and after that opens the dialog. This order matters, because the opening
 * call returns when the script has closed the dialog, so a script given later would not run.
 * IdleScript::Done afterwards shows that the script really ran. One fixture covers a sorted
 * provider list with tick boxes and a current choice, the other covers name and address pairs that
 * are edited, added and removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "info/CKxDlgZiXunSetting.h"
#include "info/CKxIERelationStrSetDlg.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/info/InfoDialogFixture.h"
#include "tests/support/ui/IdleScript.h"

namespace infotest {
namespace {

// Serves twice: SetUp writes it as the value of the current server, and the chosen provider is
// later looked up in the provider section with this same text as the key.
constexpr char kServer[] = "主站";

class ProviderSettingsTest : public InfoDialogTest {
protected:
    void SetUp() override {
        InfoDialogTest::SetUp();
        IniWriteString("行情站点信息", "Socket/Http/Https_Cur_Server", kServer,
                       GetAppPath(kPathSetting) + "Communication.ini");
    }
    // Replaces the whole file, so the section names in the text are the complete provider list of
    // the test. The order of the sections is free, as the dialog sorts them.
    static void WriteInfoPath(const char* text) {
        plat::ReplaceFileContents(static_cast<LPCTSTR>(GetAppPath(kPathSetting) + "infopath.ini"), text);
    }
    // The default of -1 separates a provider that has no stored key from one that is stored as
    // unticked, which reads 0.
    int Ticked(const char* provider) const {
        return static_cast<int>(profile_->GetProfileInt(CKxDlgZiXunSetting::kProviderSection, provider, -1));
    }
    // Reads the state held by the control, while DrawnChecks reads the pixels. The cast relies on
    // the dialog having a CCheckListBox object attached to this handle.
    static std::vector<int> Checks() {
        auto* list = static_cast<CCheckListBox*>(CWnd::FromHandle(Item(CKxDlgZiXunSetting::IDC_PROVIDERS)));
        std::vector<int> checks;
        for (int row = 0; row < list->GetCount(); ++row) checks.push_back(list->GetCheck(row));
        return checks;
    }
    // Whether each row's box shows a tick: black inside the box.
    std::vector<int> DrawnChecks() const {
        const HWND list = Item(CKxDlgZiXunSetting::IDC_PROVIDERS);
        std::vector<int> drawn;
        for (int row = 0; row < static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++row) {
            CRect item;
            ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            // The scan takes the eleven columns from left + 3 to left + 13 and leaves out the
            // first and last pixel row of the item. One black pixel there is enough to count as a
            // tick.
            int ink = 0;
            for (int x = item.left + 3; x < item.left + 14; ++x) {
                for (int y = item.top + 1; y < item.bottom - 1; ++y) ink += ScreenPixel(list, {x, y}) == 0;
            }
            drawn.push_back(ink > 0);
        }
        return drawn;
    }
    // A click on the check box of a row of the provider list.
    void ClickCheckBox(int row) {
        const HWND list = Item(CKxDlgZiXunSetting::IDC_PROVIDERS);
        CRect item;
        ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        // Six pixels from the left lies inside the columns that DrawnChecks samples, so the click
        // and the pixel test look at the same box.
        Click(list, {item.left + 6, item.CenterPoint().y});
    }
};

// Beta alone has a stored value, 0, so in sorted order the ticks start as 1, 0, 1, 1. Clicking
// rows 0 and 1 flips both and gives 0, 1, 1, 1. The file lists the providers in another order, so
// the expected rows also prove the sorting.
TEST_F(ProviderSettingsTest, ListsAreSortedUnstoredProvidersTickedAndOkStoresTicksAndTheChoice) {
    WriteInfoPath("[财经资讯]\nA=1\n[巨潮资讯]\nA=1\n[Beta]\nA=1\n[Alpha]\nA=1\n");
    profile_->WriteProfileInt(CKxDlgZiXunSetting::kProviderSection, "Beta", 0);
    SetInfoProvider("巨潮资讯", FALSE);
    Then([&] {
        const std::vector<std::string> sorted{"Alpha", "Beta", "财经资讯", "巨潮资讯"};
        EXPECT_EQ(ListBoxRows(CKxDlgZiXunSetting::IDC_PROVIDERS), sorted);
        EXPECT_EQ(ComboRows(CKxDlgZiXunSetting::IDC_CURRENT_PROVIDER), sorted);
        EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 1, 1}));
        EXPECT_EQ(DrawnChecks(), (std::vector<int>{1, 0, 1, 1}));
        EXPECT_EQ(ItemText(CKxDlgZiXunSetting::IDC_CURRENT_PROVIDER), "巨潮资讯");
        ClickCheckBox(0);
        ClickCheckBox(1);
        EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 1}));
        // The control's state changes with the click, but the pixels are compared after pending
        // messages, repainting among them, have been handled.
        Pump();
        EXPECT_EQ(DrawnChecks(), (std::vector<int>{0, 1, 1, 1}));
        // Row 2 of the sorted list is 财经资讯, so the choice moves away from 巨潮资讯, which was set
        // before opening.
        ChooseComboRow(CKxDlgZiXunSetting::IDC_CURRENT_PROVIDER, 2);
        ClickItem(IDOK);
    });
    EXPECT_TRUE(ShowInfoProviderSettings(CWnd::FromHandle(owner_)));
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(Ticked("Alpha"), 0);
    EXPECT_EQ(Ticked("Beta"), 1);
    EXPECT_EQ(Ticked("财经资讯"), 1) << "a provider shown ticked by default is stored";
    EXPECT_EQ(GetInfoProvider(), "财经资讯");
    EXPECT_EQ(profile_->GetProfileString(CKxDlgZiXunSetting::kProviderSection, kServer, ""), "财经资讯");
}

// Row 0 is Alpha after sorting, although Beta comes first in the file. The -1 at the end shows
// that no key was written for Alpha, neither its default tick nor the clicked state.
TEST_F(ProviderSettingsTest, CancelStoresNothing) {
    WriteInfoPath("[Beta]\nA=1\n[Alpha]\nA=1\n");
    SetInfoProvider("Beta", FALSE);
    Then([&] {
        ClickCheckBox(0);
        ChooseComboRow(CKxDlgZiXunSetting::IDC_CURRENT_PROVIDER, 0);
        ClickItem(IDCANCEL);
    });
    EXPECT_FALSE(ShowInfoProviderSettings(CWnd::FromHandle(owner_)));
    EXPECT_EQ(Ticked("Alpha"), -1);
    EXPECT_EQ(GetInfoProvider(), "Beta");
    EXPECT_EQ(profile_->GetProfileString(CKxDlgZiXunSetting::kProviderSection, kServer, ""), "");
}

// With no provider to choose from, OK still counts as accepted, but it must not replace the
// current provider with an empty choice.
TEST_F(ProviderSettingsTest, WithoutInfoPathTheListsAreEmptyAndOkKeepsTheCurrentProvider) {
    SetInfoProvider("Beta", FALSE);
    Then([&] {
        EXPECT_TRUE(ListBoxRows(CKxDlgZiXunSetting::IDC_PROVIDERS).empty());
        EXPECT_TRUE(ComboRows(CKxDlgZiXunSetting::IDC_CURRENT_PROVIDER).empty());
        ClickItem(IDOK);
    });
    EXPECT_TRUE(ShowInfoProviderSettings(CWnd::FromHandle(owner_)));
    EXPECT_EQ(GetInfoProvider(), "Beta");
    // Reading the keys of the whole section catches a stray tick as well as a stray choice. It
    // also shows that SetInfoProvider with FALSE left nothing in this section.
    std::vector<CString> stored;
    IniReadSectionKeys(CKxDlgZiXunSetting::kProviderSection, stored, profile_->Path());
    EXPECT_TRUE(stored.empty());
}

class RelationDialogTest : public InfoDialogTest {
protected:
    static constexpr int kName = CKxIERelationStrSetDlg::IDC_RELATION_NAME;
    static constexpr int kUrl = CKxIERelationStrSetDlg::IDC_RELATION_URL;

    // The dialog works on the caller's pair through the pointer, so the pair must outlive this
    // call. Null is accepted and means that no pair is handed over.
    INT_PTR Run(RelationPair* pair) {
        CKxIERelationStrSetDlg dialog(CWnd::FromHandle(owner_));
        dialog.m_pRelation = pair;
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(testsupport::IdleScript::Done());
        return result;
    }
    // The default text tells a missing key from one that is stored with an empty address.
    CString Stored(const char* name) const {
        return profile_->GetProfileString(CKxIERelationStrSetDlg::kRelationSection, name, "<none>");
    }
    void Store(const char* name, const char* url) const {
        profile_->WriteProfileString(CKxIERelationStrSetDlg::kRelationSection, name, url);
    }
    // On the name box this changes the typed text without choosing a list entry, a difference that
    // Remove depends on.
    static void SetText(int id, const char* text) { SetWindowText(Item(id), text); }
    // The focus is in the control or in its edit field.
    static bool HasFocus(int id) { return GetFocus() == Item(id) || GetParent(GetFocus()) == Item(id); }
};

// The script cancels, yet the pair is in the profile afterwards, so the storing happens at
// opening. What was typed before the cancel reaches neither the profile nor the pair.
TEST_F(RelationDialogTest, TheCallersPairIsShownAndStoredOnOpeningEvenWhenCancelled) {
    RelationPair pair{"新浪", "http://finance.example.com/q?s=%s"};
    Then([&] {
        EXPECT_EQ(ItemText(kName), "新浪");
        EXPECT_EQ(ItemText(kUrl), "http://finance.example.com/q?s=%s");
        EXPECT_EQ(ComboRows(kName), std::vector<std::string>{"新浪"});
        SetText(kName, "其他");
        SetText(kUrl, "http://other.example.com/%s");
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Run(&pair), IDCANCEL);
    EXPECT_EQ(Stored("新浪"), "http://finance.example.com/q?s=%s");
    EXPECT_EQ(Stored("其他"), "<none>");
    EXPECT_EQ(pair.strName, "新浪") << "cancel leaves the caller's pair";
    EXPECT_EQ(pair.strUrl, "http://finance.example.com/q?s=%s");
}

// OK stores the typed pair by itself; Add need not be pressed first.
TEST_F(RelationDialogTest, OkHandsTheFieldsToTheCallerAndStoresThem) {
    RelationPair pair;
    Then([&] {
        SetText(kName, "和讯");
        SetText(kUrl, "http://hexun.example.com/%s");
        ClickItem(IDOK);
    });
    EXPECT_EQ(Run(&pair), IDOK);
    EXPECT_EQ(pair.strName, "和讯");
    EXPECT_EQ(pair.strUrl, "http://hexun.example.com/%s");
    EXPECT_EQ(Stored("和讯"), "http://hexun.example.com/%s");
}

// Both fields are empty at the first click and the complaint is about the name, so the name is
// checked before the address. A refused click puts the focus in the field that needs filling.
TEST_F(RelationDialogTest, AddRefusesEmptyFieldsAndListsANewNameOnlyAtTheNextOpening) {
    Then([&] {
        ClickItem(CKxIERelationStrSetDlg::IDC_ADD);
        EXPECT_TRUE(HasFocus(kName));
        SetText(kName, "和讯");
        ClickItem(CKxIERelationStrSetDlg::IDC_ADD);
        EXPECT_TRUE(HasFocus(kUrl));
        SetText(kUrl, "http://hexun.example.com/%s");
        ClickItem(CKxIERelationStrSetDlg::IDC_ADD);
        EXPECT_TRUE(ComboRows(kName).empty());
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Run(nullptr), IDCANCEL);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"\"关联名称\"不能为空!", "\"关联字串\"不能为空!", "加入成功!"}));
    EXPECT_EQ(Stored("和讯"), "http://hexun.example.com/%s");

    // The first script is used up, so the second opening needs its own. The new name comes from
    // the profile, where Add had put it despite the cancel.
    Then([&] {
        EXPECT_EQ(ComboRows(kName), std::vector<std::string>{"和讯"});
        ClickItem(IDCANCEL);
    });
    Run(nullptr);
}

TEST_F(RelationDialogTest, ChoosingANameShowsItsTemplateAndRemoveDeletesOnlyAChosenOne) {
    Store("和讯", "http://hexun.example.com/%s");
    Store("新浪", "http://sina.example.com/%s");
    Then([&] {
        EXPECT_EQ(ComboRows(kName), (std::vector<std::string>{"和讯", "新浪"}));
        // Row 1 is 新浪, so the removal below must leave 和讯 as the remaining row.
        ChooseComboRow(kName, 1);
        EXPECT_EQ(ItemText(kUrl), "http://sina.example.com/%s");
        ClickItem(CKxIERelationStrSetDlg::IDC_REMOVE);
        EXPECT_EQ(ComboRows(kName), std::vector<std::string>{"和讯"});
        EXPECT_EQ(ItemText(kName), "");
        EXPECT_EQ(ItemText(kUrl), "");

        // The typed name equals a listed one, but no row is chosen after the removal, so Remove
        // must not take the text for a choice.
        SetText(kName, "和讯");
        SetText(kUrl, "typed");
        ClickItem(CKxIERelationStrSetDlg::IDC_REMOVE);
        EXPECT_EQ(ItemText(kName), "") << "without a chosen entry only the fields clear";
        EXPECT_EQ(ItemText(kUrl), "");
        EXPECT_EQ(ComboRows(kName), std::vector<std::string>{"和讯"});

        // Writing null deletes the key while the open dialog still lists the name. Choosing that
        // row must then clear the address field, not leave the stale text standing.
        profile_->WriteProfileString(CKxIERelationStrSetDlg::kRelationSection, "和讯", nullptr);
        SetText(kUrl, "stale");
        ChooseComboRow(kName, 0);
        EXPECT_EQ(ItemText(kUrl), "") << "a name whose key has gone";
        ClickItem(IDCANCEL);
    });
    Run(nullptr);
    EXPECT_EQ(Stored("新浪"), "<none>");
}

}  // namespace
}  // namespace infotest
