#pragma once
// The scheme tests: the user-interface fixture with the display settings'
// items registered (put back to their defaults after each test), the
// application profile on "JolenStar.ini", an owner window whose idle
// messages drive modal loops, and a property list to fill with rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/ColorItem.h"
#include "foundation/OptionItem.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/SystemSettingsApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"
#include "tools/settings/CDlgColorSetting.h"
#include "tools/settings/CSystemSetProSheet.h"
#include "widgets/CPropertyListBox.h"
#include "widgets/PropertyListHost.h"

namespace toolstest {

// Items of the display settings the tests edit.
inline constexpr int kBackground = 4;      // "背景"
inline constexpr int kRise = 9;            // "上涨"
inline constexpr int kGridLine = 19;       // "分时图，网格横线", a line
inline constexpr int kHighlight = 4002;    // chart flag 0x1
inline constexpr int kDayCount = 4024;     // "多日线天数", a value
inline constexpr int kFixedTextFont = 2003;

ColorItem& Colour(int id);
OptionItem& Option(int id);
std::uint32_t& Flags();

// A host that counts the broadcasts of changed settings.
class CountingHost : public PropertyListHost {
public:
    void BroadcastSettingsChanged() override { ++broadcasts; }
    BOOL EditLineStyle(ColorItem&, CWnd*) override { return FALSE; }
    int EditOption(OptionItem&, CWnd*) override { return 0; }
    void SendChartCommand(UINT) override {}
    void ForwardKey(UINT) override {}
    void HandOverText(const CString&) override {}

    int broadcasts = 0;
};

// The settings' default items, registered once for the test program.
void RegisterDefaultItems();

class SchemeTest : public testsupport::UiTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static CString SettingsFile(const char* name);
    static void WriteSettingsFile(const char* name, const std::string& bytes);
    // "<missing>" when there is no such file.
    static std::string ReadSettingsFile(const char* name);
    static void Then(std::function<void()> step);

    // The row of the item id on the page's list; -1 when none.
    static int RowOf(CDlgColorSetting& page, int id);
    // Picks the colour for the item's row as the palette does.
    static void PickColour(CDlgColorSetting& page, int id, COLORREF colour);

    // A technical indicator of the name and full name in the settings'
    // formula table.
    static void AddTechnicalFormula(const char* name, const char* description);

    // Runs the settings on the page of the class, with the steps given on
    // it, then closes the sheet with OK.
    template <class Page>
    void OnSettingsPage(std::function<void(Page&)> steps) {
        Then([steps] {
            auto* sheet = dynamic_cast<CSystemSetProSheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(sheet, nullptr);
            auto* page = dynamic_cast<Page*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            steps(*page);
            sheet->SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_EQ(RunSystemSettings(&ownerWnd_, Page::IDD), IDOK);
        EXPECT_TRUE(testsupport::IdleScript::Done());
    }

    // A property list in the owner window; rows appended to it.
    void MakeList();
    void AddRow(BYTE kind, int id, std::uint32_t extra = 0);

    HWND owner_;
    CWnd ownerWnd_;
    CPropertyListBox list_;
    std::optional<plat::AppProfile> profile_;
    std::optional<plat::ModalHook::Scope> hook_;
};

}  // namespace toolstest
