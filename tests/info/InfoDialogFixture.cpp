/*
 * Builds what a dialog test needs in order (application object, profile, owner window, message box
 * hook) and takes it down again. A dialog's modal loop sends WM_ENTERIDLE to its owner, whose
 * handler runs the steps queued through Then, so a test can act while the dialog blocks it.
 */
#include "tests/info/InfoDialogFixture.h"

#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/base/CRect.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/IdleScript.h"

namespace infotest {

void InfoDialogTest::SetUp() {
    UiTest::SetUp();
    app_ = std::make_unique<CWinApp>();
    profile_.emplace(GetAppPath(kPathSetting) + "JolenStar.ini");
    SetApplicationProfile(&*profile_);
    ResetInfoProvider();
    owner_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 900, 700});
    Pump();
    Handle(owner_, WM_ENTERIDLE, testsupport::IdleScript::OnEnterIdle);
    testsupport::IdleScript::Reset([] { EndOpenDialog(); });
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // An empty result leaves other modal requests unanswered by this hook.
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes_.emplace_back(request.text.GetString());
        return IDOK;
    });
}

void InfoDialogTest::TearDown() {
    // The hook's lambda writes to boxes_ through this, so it goes first.
    hook_.reset();
    ResetInfoProvider();
    // The registered pointer leads into profile_ and must not outlast it.
    SetApplicationProfile(nullptr);
    app_.reset();
    UiTest::TearDown();
}

void InfoDialogTest::Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }

void InfoDialogTest::ClickItem(int id) {
    CRect client;
    GetClientRect(Item(id), &client);
    Click(Item(id), client.CenterPoint());
}

void InfoDialogTest::ChooseComboRow(int id, int row) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand.
    const HWND combo = Item(id);
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(combo.value));
}

}  // namespace infotest
