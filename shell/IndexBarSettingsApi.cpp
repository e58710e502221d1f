#include "shell/IndexBarSettingsApi.h"

#include "platform/controls/DialogConstants.h"

namespace {

IndexBarSettingsRunner& InstalledIndexBarRunner() {
    static IndexBarSettingsRunner runner = nullptr;
    return runner;
}

}  // namespace

void SetIndexBarSettingsRunner(IndexBarSettingsRunner runner) { InstalledIndexBarRunner() = runner; }

INT_PTR RunIndexBarSettings(CWnd* pParent, IndexBarSettingsRequest& request) {
    IndexBarSettingsRunner runner = InstalledIndexBarRunner();
    return runner != nullptr ? runner(pParent, request) : IDCANCEL;
}
