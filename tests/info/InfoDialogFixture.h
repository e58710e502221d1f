#pragma once
// The information settings dialogs' tests: a headless screen with an
// application object, the application profile in the settings folder and
// an owner window whose idle steps drive the dialogs from inside their
// modal loops; message boxes are noted and confirmed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/base/CString.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/ModalHook.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/UiTest.h"

namespace infotest {

class InfoDialogTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Then(std::function<void()> step);
    static HWND Item(int id) { return testsupport::ActiveDialogItem(id); }
    static CString ItemText(int id) { return testsupport::ActiveDialogItemText(id); }
    void ClickItem(int id);
    static std::vector<std::string> ListBoxRows(int id) { return testsupport::ActiveDialogListBoxRows(id); }
    static std::vector<std::string> ComboRows(int id) { return testsupport::ActiveDialogComboRows(id); }
    // Chooses a row of a combo box's list as the user does: the parent
    // hears of it.
    static void ChooseComboRow(int id, int row);

    std::unique_ptr<CWinApp> app_;
    std::optional<plat::AppProfile> profile_;
    HWND owner_;
    std::vector<std::string> boxes_;
    std::optional<plat::ModalHook::Scope> hook_;
};

}  // namespace infotest
