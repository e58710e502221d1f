/*
 * Supplies the default functions for the shell's service entries and reports which entries still
 * hold them. GetShellServices hands out the one shared struct, and EmptyEntries compares its
 * pointers with those of a newly built one.
 */
#include "shell/ShellServices.h"

#include "platform/controls/DialogConstants.h"

namespace shellservices {

// IDCANCEL makes a missing dialog look like one the user cancelled, so callers need no separate
// case.
INT_PTR NoIndexBarSettings(CWnd*, IndexBarSettingsRequest&) { return IDCANCEL; }

INT_PTR NoSystemSettings(CWnd*, int) { return IDCANCEL; }

bool NoSubMarketMenu(CMenu*, WORD, WORD, const std::vector<DWORD>*) { return false; }

int NoBlockMenu(ViewParamBlock*, CMenu*, int, std::vector<std::unique_ptr<CMenu>>*, int, BOOL, LPCTSTR, LPCTSTR,
                LPCTSTR) {
    return 0;
}

void NoStep() {}

void NoPromptList(CWnd*) {}

CWnd* NoNewsTicker(CWnd*, CWnd*, const NewsTickerCaptionPainter&) { return nullptr; }

CControlBar* NoDockingBar(CFrameWnd*, UINT) { return nullptr; }

std::unique_ptr<CTreeCtrl> PlainTree() { return std::make_unique<CTreeCtrl>(); }

}  // namespace shellservices

std::vector<const char*> ShellServices::EmptyEntries() const {
    // The reference values come from the struct's own initialisers, so a changed default needs no
    // edit here. A new entry does need its own note line, or it is never reported.
    const ShellServices defaults;
    std::vector<const char*> empty;
    const auto note = [&empty](bool atDefault, const char* name) {
        // The names are string literals, so the returned pointers outlive this call.
        if (atDefault) empty.push_back(name);
    };
    note(runIndexBarSettings == defaults.runIndexBarSettings, "runIndexBarSettings");
    note(runSystemSettings == defaults.runSystemSettings, "runSystemSettings");
    note(buildSubMarketMenu == defaults.buildSubMarketMenu, "buildSubMarketMenu");
    note(buildBlockMenu == defaults.buildBlockMenu, "buildBlockMenu");
    note(applyStartSchemes == defaults.applyStartSchemes, "applyStartSchemes");
    note(sendStatusIndexRequests == defaults.sendStatusIndexRequests, "sendStatusIndexRequests");
    note(runPromptList == defaults.runPromptList, "runPromptList");
    note(createNewsTicker == defaults.createNewsTicker, "createNewsTicker");
    note(destroyNewsTickers == defaults.destroyNewsTickers, "destroyNewsTickers");
    // This default is DestroyNewsTickers and not an idle step, so a listed entry can still do
    // work.
    note(releaseProgramObjects == defaults.releaseProgramObjects, "releaseProgramObjects");
    note(freeContentMenu == defaults.freeContentMenu, "freeContentMenu");
    note(makeDockingBar == defaults.makeDockingBar, "makeDockingBar");
    note(startHistoryDownload == defaults.startHistoryDownload, "startHistoryDownload");
    note(makeNavigatorTree == defaults.makeNavigatorTree, "makeNavigatorTree");
    return empty;
}

ShellServices& GetShellServices() {
    // Built on the first call, so use during static initialisation is possible.
    static ShellServices services;
    return services;
}
