#include "frame/ProgramReleaseApi.h"

#include "disk/offline/SharedDataTables.h"
#include "frame/ExternalProgramApi.h"
#include "frame/InfoMenuCommands.h"
#include "frame/NavigatorBarApi.h"
#include "shell/NewsTickerApi.h"

void ReleaseProgramObjects() {
    FreeSharedDataTables();
    InfoMenuCommands::ReleaseChatLibrary();
    ReleaseInfoPluginLibs();
    DestroyNavigatorBar();
    DestroyNewsTickers();
}
