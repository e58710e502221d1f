#include "app/ProgramStart.h"

#include <string>
#include <utility>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "foundation/AppPath.h"
#include "frame/RequestSenderApi.h"
#include "info/PageLinkPickerApi.h"
#include "messages/StartupCatalogue.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/ModuleVersion.h"
#include "resources/ShippedSettings.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/SystemSettingsApi.h"
#include "tools/CDlgIndexUserDef.h"
#include "tools/CDlgSelectStock.h"
#include "tools/CSystemSetProSheet.h"
#include "tools/SchemeTemplApi.h"
#include "tools/SettingsListHost.h"

namespace {

// The main-menu page's links pick their stock or category with "选择股票".
BOOL PickForPageLink(CWnd* pOwner, WORD mode, ViewParamBlock& record) {
    CDlgSelectStock picker(pOwner);
    picker.m_wOptions = mode;
    picker.m_pCallerRecord = &record;
    return picker.DoModal() == IDOK;
}

// The page frames' own request lists go through the request dispatcher.
void SendThroughDispatcher(int requestIndex, std::vector<std::string>& packets, UINT flags) {
    RequestList list;
    list.requestIndex = requestIndex;
    list.packets = std::move(packets);
    list.flags = flags;
    SendRequestPackets(list);
    packets.clear();
}

}  // namespace

ProgramStart::ProgramStart() {
    StartupCatalogue::Program().Run();
    // The saved colour and font schemes are applied as the application starts.
    InstallStartSchemes();
    SetIndexBarSettingsRunner(&CDlgIndexUserDef::RunSettings);
    SetSystemSettingsRunner(&CSystemSetProSheet::RunSettings);
    SettingsListHost::Install();
    SetPageLinkPicker(&PickForPageLink);
    SetRequestListSender(&SendThroughDispatcher);
    mainLink_.emplace();
    // The program folder holds the module files with their version records.
    plat::ModuleVersion::InstallModuleFiles();
    // Settings files the program ships, where the user has none.
    InstallShippedSettings(GetAppPath(kPathSetting).str());
}
