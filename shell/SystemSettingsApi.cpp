#include "shell/SystemSettingsApi.h"

#include "platform/controls/DialogConstants.h"

namespace {

SystemSettingsRunner& InstalledSystemSettingsRunner() {
    static SystemSettingsRunner runner = nullptr;
    return runner;
}

}  // namespace

void SetSystemSettingsRunner(SystemSettingsRunner runner) { InstalledSystemSettingsRunner() = runner; }

INT_PTR RunSystemSettings(CWnd* pParent, int nStart) {
    SystemSettingsRunner runner = InstalledSystemSettingsRunner();
    return runner != nullptr ? runner(pParent, nStart) : IDCANCEL;
}
