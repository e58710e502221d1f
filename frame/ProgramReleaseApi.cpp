/*
 * Takes down the program-wide objects in one fixed sequence, leaving most of the work to each
 * module's own release function.
 */
#include "frame/ProgramReleaseApi.h"

#include "comm/MarketTables.h"
#include "disk/offline/SharedDataTables.h"
#include "frame/ExternalProgramApi.h"
#include "frame/InfoCommandApi.h"
#include "frame/InfoMenuCommands.h"
#include "frame/NamedDialogApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/ProgramInitApi.h"
#include "frame/TransferProgress.h"
#include "platform/afx/CWnd.h"
#include "shell/CCompManLib.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"
#include "widgets/HistoryWindowApi.h"

namespace {

void DestroyProgramStatusWindow() {
    CWnd*& status = ProgramStatusWindow();
    if (status == nullptr) return;
    CWnd* const going = status;
    // The shared pointer is cleared before the window is destroyed, so code that runs during the
    // destruction finds no status window, and a second call returns early.
    status = nullptr;
    going->DestroyWindow();
}

void ReleaseCompManLib() {
    CCompManLib* lib = GetCompManLib();
    // The close call needs the library's code, so it comes before the unloading.
    lib->CloseCompile(0);
    lib->Unload();
}

}  // namespace

void ReleaseProgramObjects() {
    DestroyAllMarketTables();
    DestroyProgramStatusWindow();
    FreeSharedDataTables();
    ReleaseCompManLib();
    ReleaseInfoDownloadLib();
    InfoMenuCommands::ReleaseChatLibrary();
    ReleaseInfoPluginLibs();
    DestroyNavigatorBar();
    DestroyHistoryWindow();
    ReleaseNamedSingletons();
    ReleaseOfflineProvider();
    TransferProgress::Close();
    DestroyNewsTickers();
}
