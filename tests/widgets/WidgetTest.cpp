/*
 * Implements the fixture and the test dialog that the widget tests share. SetUp makes the owner
 * window for the dialogs, Then queues steps for the idle script, and the file helpers work in the
 * settings folder. CTestDialog counts its live instances in a static, which SetUp resets for each
 * test.
 */
#include "tests/widgets/WidgetTest.h"

#include "foundation/AppPath.h"
#include "platform/sys/CFile.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/IdleScript.h"
#include "widgets/CZelBaseDialog.h"

namespace widgetstest {

int CTestDialog::s_alive = 0;

CTestDialog::CTestDialog(UINT nIDTemplate, CWnd* pParent) : CZelBaseDialog(nIDTemplate, pParent) { ++s_alive; }

CTestDialog::~CTestDialog() { --s_alive; }

// Shows the dialog only if it could be created.
BOOL CTestDialog::CreateModeless() { return Create(m_nIDHelp) && AnimateShowWindow(SW_SHOW); }

void CTestDialog::DoDataExchange(CDataExchange* pDX) {
    // The Apply button is bound for the options template alone.
    if (m_nIDHelp == kOptionsDialog) DDX_ControlEx(pDX, kApply, m_apply);
}

void CTestDialog::OnCancelHook() { ++m_cancelHooks; }

void WidgetTest::SetUp() {
    UiTest::SetUp();
    CTestDialog::s_alive = 0;
    owner_ = MakeDialogOwner(EndOpenDialog, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 1000, 700});
}

void WidgetTest::TearDown() {
    // The modal hook ends before the base fixture is taken down.
    hook_.reset();
    UiTest::TearDown();
}

void WidgetTest::Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }

CString WidgetTest::SettingsFile(const char* name) { return GetAppPath(kPathSetting) + name; }

void WidgetTest::WriteSettingsFile(const char* name, const std::string& bytes) {
    CFile file(SettingsFile(name), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::string WidgetTest::ReadSettingsFile(const char* name) {
    CFile file;
    // A file that cannot be opened reads as empty, the same as an empty one.
    if (!file.Open(SettingsFile(name), CFile::modeRead | CFile::typeBinary)) return std::string();
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    // Trimmed to the bytes really read.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

POINT WidgetTest::ScreenPoint(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

}  // namespace widgetstest
