#pragma once
// The widget library's tests: the user-interface fixture with an owner
// window whose idle messages drive modal loops (IdleScript), the dialogs
// of fixtures/dialogs.txt and the settings files the widgets read.

#include <functional>
#include <optional>
#include <string>

#include "platform/win/ModalHook.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelShadeButton.h"

namespace widgetstest {

// Templates of fixtures/dialogs.txt.
constexpr UINT kOptionsDialog = 61000;
constexpr int kApply = 61001;
constexpr int kAutoSave = 61002;
constexpr int kDayBars = 61003;
constexpr int kGroup = 61004;
constexpr int kFlat = 61005;
constexpr int kUserButton = 61006;
constexpr int kOwnerDrawn = 61007;
constexpr UINT kConfirmDialog = 61100;

// A dialog of the fixtures' templates that binds Apply itself, counts the
// dialogs alive and can run modelessly.
class CTestDialog : public CZelBaseDialog {
public:
    CTestDialog(UINT nIDTemplate, CWnd* pParent);
    ~CTestDialog() override;

    BOOL CreateModeless() override;
    using CZelBaseDialog::m_hAccel;
    using CZelBaseDialog::m_nShowState;

    static int s_alive;
    int m_cancelHooks = 0;
    CZelShadeButton m_apply;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancelHook() override;
};

class WidgetTest : public testsupport::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CWnd* Owner() const { return CWnd::FromHandle(owner_); }
    static void Then(std::function<void()> step);
    // The settings folder's file, and whole text files there.
    static CString SettingsFile(const char* name);
    static void WriteSettingsFile(const char* name, const std::string& bytes);
    static std::string ReadSettingsFile(const char* name);
    // A screen point of a window's client point.
    static POINT ScreenPoint(HWND hwnd, POINT client);

    HWND owner_;
    std::optional<plat::ModalHook::Scope> hook_;
};

}  // namespace widgetstest
