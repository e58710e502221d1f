#include "data/update/UpdaterProgram.h"

#include <cctype>

#include "data/update/UpdateFileList.h"
#include "data/update/UpdateInstaller.h"
#include "foundation/AppPath.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kUpdateConfigFile[] = "UpdateConfig.ini";
constexpr char kProgramFilesSection[] = "UpdateFiles";
constexpr char kSettingsFilesSection[] = "FileConfig";
constexpr std::string_view kSettingsUpdaterName = "configupdate.exe";
constexpr const char* kUpdaterNames[] = {"AutoUpdate.exe", "ConfigUpdate.exe"};

// A copy keeps the size and the modification time of its source.
bool IsSameFile(const std::filesystem::path& source, const std::filesystem::path& copy) {
    std::error_code error;
    return std::filesystem::file_size(source, error) == std::filesystem::file_size(copy, error) &&
           std::filesystem::last_write_time(source, error) == std::filesystem::last_write_time(copy, error) && !error;
}

}  // namespace

UpdaterProgram::Mode UpdaterProgram::ModeOf(std::string_view programName) {
    const std::size_t slash = programName.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? programName : programName.substr(slash + 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == kSettingsUpdaterName ? Mode::Settings : Mode::Program;
}

CString UpdaterProgram::ProgramFileOf(std::string_view argument) {
    if (argument.empty() || argument.front() != '/') return CString();
    argument.remove_prefix(1);
    const std::string name(argument.substr(0, argument.find('/')));
    return UpdateFileList::IsBareFileName(name) ? CString(name.c_str()) : CString();
}

bool UpdaterProgram::Install(Mode mode) {
    const bool settings = mode == Mode::Settings;
    const CString config = GetAppPath(kPathSetting) + kUpdateConfigFile;
    const auto files = UpdateFileList::Read(config, settings ? kSettingsFilesSection : kProgramFilesSection, m_error);
    if (!files) return false;
    UpdateInstaller installer(settings ? GetAppPath(kPathSetting) : GetAppFolder());
    if (installer.Install(*files)) return true;
    m_error = installer.Error();
    return false;
}

bool UpdaterProgram::RestartTerminal(const CString& programFile, const std::string& ranFrom) {
    const CString installed = GetAppFolder() + programFile;
    if (!programFile.IsEmpty() && plat::IsExecutableFile(static_cast<LPCTSTR>(installed))) {
        return plat::StartProgram(static_cast<LPCTSTR>(installed), {}, static_cast<LPCTSTR>(GetAppFolder())).has_value();
    }
    if (ranFrom.empty()) return false;
    return plat::StartProgram(plat::ProgramPathOfHost(ranFrom), {}, {}).has_value();
}

bool UpdaterProgram::InstallUpdaters(const std::filesystem::path& builtUpdater) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(builtUpdater, error)) return true;
    const std::string source = plat::ProgramPathOfHost(builtUpdater);
    bool installed = true;
    for (const char* name : kUpdaterNames) {
        const CString target = GetAppFolder() + name;
        if (IsSameFile(builtUpdater, plat::HostPath(static_cast<LPCTSTR>(target)))) continue;
        installed = CopyFile(source.c_str(), target, FALSE) && plat::SetExecutable(static_cast<LPCTSTR>(target)) && installed;
    }
    return installed;
}
