/*
 * Drives the updater: it chooses what to update from the name the program runs under, installs the
 * listed files and starts the terminal again. ModeOf gives the mode, which in Install selects both
 * the ini section and the target folder. ProgramFileOf extracts from an argument the file name
 * that RestartTerminal tries first. InstallUpdaters is separate: it writes the built updater into
 * the program folder under two names, so that one program serves both modes.
 */
#include "data/update/UpdaterProgram.h"

#include <cctype>
#include <optional>
#include <string>

#include "data/update/UpdateFileList.h"
#include "data/update/UpdateInstaller.h"
#include "foundation/AppPath.h"
#include "platform/core/ModuleVersion.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kUpdateConfigFile[] = "UpdateConfig.ini";
constexpr char kProgramFilesSection[] = "UpdateFiles";
constexpr char kSettingsFilesSection[] = "FileConfig";
// Kept in lower case because ModeOf lowers the running name before comparing.
constexpr std::string_view kSettingsUpdaterName = "configupdate.exe";
constexpr const char* kUpdaterNames[] = {"AutoUpdate.exe", "ConfigUpdate.exe"};

// A copy is the built program followed by the version record of its name
// (the version list reads a file's last record), with the modification
// time of the built program.
std::string RecordOf(const char* name) { return plat::ModuleVersion::Encode(plat::ModuleVersion::ProgramRecord(name)); }

// Decides from size and time without reading either file: a source of 1000 bytes with a record of
// 200 needs a copy of 1200 bytes and the same modification time. For a missing copy file_size
// gives the largest value, which does not match, so the copy is written.
bool IsCurrentCopy(const std::filesystem::path& source, const std::filesystem::path& copy, const char* name) {
    std::error_code error;
    return std::filesystem::file_size(source, error) + RecordOf(name).size() == std::filesystem::file_size(copy, error) &&
           std::filesystem::last_write_time(source, error) == std::filesystem::last_write_time(copy, error) && !error;
}

bool WriteCopy(const std::string& program, const std::filesystem::path& source, const CString& target,
               const char* name) {
    const std::string path = static_cast<LPCTSTR>(target);
    if (!plat::ReplaceFileContents(path, program + RecordOf(name)) || !plat::SetExecutable(path)) return false;
    std::error_code error;
    // Comes after the write, which gives the file a new time. IsCurrentCopy relies on the time set
    // here; without it the copy would be written again on each run.
    std::filesystem::last_write_time(plat::HostPath(path), std::filesystem::last_write_time(source, error), error);
    return !error;
}

}  // namespace

UpdaterProgram::Mode UpdaterProgram::ModeOf(std::string_view programName) {
    // Either kind of slash ends the folder part, so "C:\T\ConfigUpdate.exe" becomes
    // "configupdate.exe" and selects Settings. Every other name selects Program.
    const std::size_t slash = programName.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? programName : programName.substr(slash + 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == kSettingsUpdaterName ? Mode::Settings : Mode::Program;
}

CString UpdaterProgram::ProgramFileOf(std::string_view argument) {
    if (argument.empty() || argument.front() != '/') return CString();
    argument.remove_prefix(1);
    // "/a.exe/x" gives "a.exe"; without a second slash the whole rest is the name. A name that is
    // not bare becomes the empty string, which RestartTerminal takes as no program file.
    const std::string name(argument.substr(0, argument.find('/')));
    return UpdateFileList::IsBareFileName(name) ? CString(name.c_str()) : CString();
}

bool UpdaterProgram::Install(Mode mode) {
    const bool settings = mode == Mode::Settings;
    const CString config = GetAppPath(kPathSetting) + kUpdateConfigFile;
    // Both modes read the same ini file from the settings folder; only the section differs. When
    // the list is rejected, Read has already put the reason in m_error.
    const auto files = UpdateFileList::Read(config, settings ? kSettingsFilesSection : kProgramFilesSection, m_error);
    if (!files) return false;
    UpdateInstaller installer(settings ? GetAppPath(kPathSetting) : GetAppFolder());
    if (installer.Install(*files)) return true;
    // The installer is local to this call, so its reason is copied before it goes.
    m_error = installer.Error();
    return false;
}

bool UpdaterProgram::RestartTerminal(const CString& programFile, const std::string& ranFrom) {
    const CString installed = GetAppFolder() + programFile;
    if (!programFile.IsEmpty() && plat::IsExecutableFile(static_cast<LPCTSTR>(installed))) {
        // Once the installed file can be run, its start alone decides the result; ranFrom serves
        // only when the name is empty or the file is not executable.
        return plat::StartProgram(static_cast<LPCTSTR>(installed), {}, static_cast<LPCTSTR>(GetAppFolder())).has_value();
    }
    if (ranFrom.empty()) return false;
    return plat::StartProgram(plat::ProgramPathOfHost(ranFrom), {}, {}).has_value();
}

bool UpdaterProgram::InstallUpdaters(const std::filesystem::path& builtUpdater) {
    std::error_code error;
    // Without a built updater there is nothing to copy, which counts as success.
    if (!std::filesystem::is_regular_file(builtUpdater, error)) return true;
    std::optional<std::string> program;
    bool installed = true;
    for (const char* name : kUpdaterNames) {
        const CString target = GetAppFolder() + name;
        if (IsCurrentCopy(builtUpdater, plat::HostPath(static_cast<LPCTSTR>(target)), name)) continue;
        // Read at the first outdated copy and reused for the next, so nothing is read when both
        // copies are current.
        if (!program) program = plat::ReadFileContents(plat::ProgramPathOfHost(builtUpdater));
        // The earlier result stands last, so a failure with the first name does not keep the
        // second from being written, yet still makes the whole call false.
        installed = program && WriteCopy(*program, builtUpdater, target, name) && installed;
    }
    return installed;
}
