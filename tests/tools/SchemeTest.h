#pragma once
// The scheme tests: the user-interface fixture with the display settings'
// items registered (put back to their defaults after each test), the
// application profile on "JolenStar.ini", an owner window whose idle
// messages drive modal loops, and a property list to fill with rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/afx/CWnd.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/ModalHook.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/CPropertyListBox.h"

namespace toolstest {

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
