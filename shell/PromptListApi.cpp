#include "shell/PromptListApi.h"

namespace {

PromptListRunner& InstalledPromptListRunner() {
    static PromptListRunner runner = nullptr;
    return runner;
}

}  // namespace

void SetPromptListRunner(PromptListRunner runner) { InstalledPromptListRunner() = runner; }

void RunPromptList(CWnd* pParent) {
    if (PromptListRunner runner = InstalledPromptListRunner()) runner(pParent);
}
