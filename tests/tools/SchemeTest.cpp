/*
 * Sets up and clears away what the scheme tests share, and gives them short ways to the settings'
 * files, items and list rows. Setting up makes the owner window first and then installs a profile
 * on a settings file; tearing down goes the other way and puts the program-wide colours, fonts,
 * flags and zoom back to their defaults. The files are reached through one path function, so tests
 * and tested code meet in the same directory.
 */
#include "tests/tools/SchemeTest.h"

#include <memory>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinStyles.h"
#include "tests/support/ui/IdleScript.h"
#include "tools/settings/SchemeTemplApi.h"

namespace toolstest {

// Gives the live item, so writing through the reference changes the settings at once. The id must
// be registered.
ColorItem& Colour(int id) { return *GetPublicData()->GetColorItem(id); }
OptionItem& Option(int id) { return *GetPublicData()->GetOptionById(id); }
// The first word of the chart flags, by reference, so that tests can set and clear bits in place.
std::uint32_t& Flags() { return GetPublicData()->ChartFlags()[0]; }

// The function's static runs the registration on the first call only, however many test suites ask
// for it.
void RegisterDefaultItems() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }

void SchemeTest::SetUpTestSuite() { RegisterDefaultItems(); }

void SchemeTest::SetUp() {
    UiTest::SetUp();
    owner_ = MakeDialogOwner(EndOpenDialog, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 900, 700});
    ownerWnd_.SubclassWindow(owner_);
    profile_.emplace(SettingsFile("JolenStar.ini"));
    SetApplicationProfile(&*profile_);
}

void SchemeTest::TearDown() {
    hook_.reset();
    // The list is a child of the owner window and goes first; a test that never called MakeList
    // has none to destroy.
    if (list_.GetSafeHwnd()) list_.DestroyWindow();
    ownerWnd_.UnsubclassWindow();
    // The pointer set in SetUp leads into this fixture, which ends with the test, so it is
    // withdrawn here.
    SetApplicationProfile(nullptr);
    RestoreDefaultColours();
    RestoreDefaultFonts();
    GetPublicData()->ChartFlags() = DefaultChartFlags();
    GetPublicData()->StepFontZoom(0);
    UiTest::TearDown();
}

CString SchemeTest::SettingsFile(const char* name) { return GetAppPath(kPathSetting) + name; }

void SchemeTest::WriteSettingsFile(const char* name, const std::string& bytes) {
    plat::ReplaceFileContents(SettingsFile(name).str(), bytes);
}

std::string SchemeTest::ReadSettingsFile(const char* name) {
    // The marker tells a file that was never made from one that is empty.
    return plat::ReadFileContents(SettingsFile(name).str()).value_or("<missing>");
}

void SchemeTest::Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }

int SchemeTest::RowOf(CDlgColorSetting& page, int id) {
    CPropertyListBox& list = page.GetPropertyList();
    for (int row = 0; row < list.GetCount(); ++row) {
        if (list.GetItemRecord(row)->ItemId() == id) return row;
    }
    return -1;
}

void SchemeTest::PickColour(CDlgColorSetting& page, int id, COLORREF colour) {
    // The message carries the colour alone, so the item's row must be selected before it is sent.
    page.GetPropertyList().SetCurSel(RowOf(page, id));
    page.SendMessage(CDlgColorSetting::kMsgColourPicked, colour, 0);
}

void SchemeTest::MakeList() {
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOTIFY, CRect(10, 10, 400, 300),
                             &ownerWnd_, 900));
}

void SchemeTest::AddRow(BYTE kind, int id, std::uint32_t extra) {
    PropertyListItem row;
    row.kind = kind;
    row.value = static_cast<std::uint32_t>(id);
    row.extra = extra;
    // The index -1 appends, so rows stand in the order of the calls. MakeList must have run
    // before.
    list_.InsertItem(-1, &row);
}

void SchemeTest::AddTechnicalFormula(const char* name, const char* description) {
    auto formula = std::make_unique<CExpression>();
    formula->SetName(name);
    formula->SetKind(CExpression::kTechnical);
    formula->SetDescription(description);
    // The key is taken while the formula is still held here; the move below leaves the pointer
    // empty.
    const CString key = formula->GetKeyName();
    auto entry = std::make_unique<CExpValue>();
    entry->SetExpression(std::move(formula));
    GetPublicFormulaObjects().GetFormulaTable(0)->Set(key, std::move(entry));
}

}  // namespace toolstest
