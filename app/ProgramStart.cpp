#include "app/ProgramStart.h"

#include <vector>

#include "app/ProgramWiringApi.h"
#include "data/update/UpdateJournal.h"
#include "data/update/UpdaterProgram.h"
#include "disk/files/FolderRollback.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "messages/StartupCatalogue.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/ModuleVersion.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileBatch.h"
#include "resources/ShippedSettings.h"
#include "sample/SampleDataFolders.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "tools/settings/KeyboardLayoutApi.h"

ProgramStart::ProgramStart(std::span<const ShippedPage> pages) {
    StartupCatalogue::Program().Run();
    // An update killed half way is undone before anything reads its files.
    UpdateJournal::Recover(GetAppFolder());
    UpdateJournal::Recover(GetAppPath(kPathSetting));
    FillProgramServices();
    mainLink_.emplace();
    // The program folder holds the module files with their version records.
    plat::ModuleVersion::InstallModuleFiles();
    // The update check starts the updater built beside the program.
    UpdaterProgram::InstallUpdaters(plat::RealModulePath().parent_path() / "jolenstar-update");
    InstallSettings();
    InstallPages(pages);
    WriteStartupCheck();
}

void ProgramStart::InstallSettings() {
    InstallShippedSettings(GetAppPath(kPathSetting).str());
    InstallShippedKeyboardLayout();
}

void ProgramStart::InstallPages(std::span<const ShippedPage> pages) {
    // On a fresh folder every page adds a section and a page file: one
    // write of the registry for all the sections, and one wait for the
    // disk for all the files, instead of a synced write for each.
    plat::ProfileBatch sections;
    std::vector<plat::NewFile> files;
    files.reserve(pages.size());
    for (const ShippedPage& page : pages) {
        PageEntry entry;
        entry.name = CString(page.name);
        GetPageRegistry()->InstallSection(entry.name, page.section);
        files.push_back({GetPageRegistry()->GetPageFilePath(entry).str(), page.file});
    }
    sections.Commit();
    plat::CreateMissingFiles(files);
}

void ProgramStart::UndoKilledSession() {
    const FolderRollback session(SampleDataFolders::SessionEntries());
    if (session.Recover().state == FolderRollback::Holder::State::kUnrecovered) {
        WriteRunLog("上次行情服务中途停止留下的数据未能还原,下次启动时再还原");
    }
}
