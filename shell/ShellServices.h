#pragma once
// What the shell asks of the layers above it, one entry each, with a
// default that does what the shell does without it (opens no dialog,
// builds no menu, sends nothing). The program fills the entries once as it
// starts (app/ProgramWiring.cpp) and its start-up check names every entry
// still at its default. A test sets the entries it needs and puts the
// defaults back when it ends.

#include <memory>
#include <vector>

#include "platform/afx/CTreeCtrl.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/MenuBuilderApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/PromptListApi.h"
#include "shell/StartSchemesApi.h"
#include "shell/StatusIndexRequestApi.h"
#include "shell/SystemSettingsApi.h"

namespace shellservices {

INT_PTR NoIndexBarSettings(CWnd* pParent, IndexBarSettingsRequest& request);
INT_PTR NoSystemSettings(CWnd* pParent, int nStart);
bool NoSubMarketMenu(CMenu* menu, WORD marketType, WORD marked, const std::vector<DWORD>* exclude);
int NoBlockMenu(ViewParamBlock* record, CMenu* menu, int baseCommand, std::vector<std::unique_ptr<CMenu>>* subMenus,
                int listKind, BOOL alternate, LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName);
void NoStep();
void NoPromptList(CWnd* pParent);
CWnd* NoNewsTicker(CWnd* owner, CWnd* mainWindow, const NewsTickerCaptionPainter& painter);
CControlBar* NoDockingBar(CFrameWnd* frame, UINT barId);
std::unique_ptr<CTreeCtrl> PlainTree();

}  // namespace shellservices

struct ShellServices {
    IndexBarSettingsRunner runIndexBarSettings = &shellservices::NoIndexBarSettings;
    SystemSettingsRunner runSystemSettings = &shellservices::NoSystemSettings;
    SubMarketMenuBuilder buildSubMarketMenu = &shellservices::NoSubMarketMenu;
    BlockMenuBuilder buildBlockMenu = &shellservices::NoBlockMenu;
    StartSchemesStep applyStartSchemes = &shellservices::NoStep;
    StatusIndexRequestSender sendStatusIndexRequests = &shellservices::NoStep;
    PromptListRunner runPromptList = &shellservices::NoPromptList;
    NewsTickerMaker createNewsTicker = &shellservices::NoNewsTicker;
    // Saves the tickers' shared settings and destroys every ticker.
    void (*destroyNewsTickers)() = &shellservices::NoStep;
    // Releases what the page frames share for the whole program, the news
    // tickers last, as the main frame closes.
    void (*releaseProgramObjects)() = &DestroyNewsTickers;
    // Frees the content menu of the split pages as the main frame closes.
    void (*freeContentMenu)() = &shellservices::NoStep;
    DockingBarMaker makeDockingBar = &shellservices::NoDockingBar;
    // The history download the main frame starts a second after the
    // first main frame opens.
    void (*startHistoryDownload)() = &shellservices::NoStep;
    // The navigator's page trees: the information layer's tree control
    // in menu mode, else plain trees.
    std::unique_ptr<CTreeCtrl> (*makeNavigatorTree)() = &shellservices::PlainTree;

    // The names of the entries still at their defaults.
    std::vector<const char*> EmptyEntries() const;
};

ShellServices& GetShellServices();
