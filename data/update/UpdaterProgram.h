#pragma once
// What the updater does, by the name it was started under: as
// "AutoUpdate.exe" it installs the program files of [UpdateFiles] into the
// program folder once the terminal has ended, then starts the terminal
// again; as "ConfigUpdate.exe" it installs the settings files of
// [FileConfig] into the settings folder. Both read the list from
// "UpdateConfig.ini" of the settings folder, which the terminal's update
// check downloaded.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

class UpdaterProgram {
public:
    enum class Mode { Program, Settings };

    // "ConfigUpdate.exe" (any case, any folder) is the settings updater;
    // every other name the program updater.
    static Mode ModeOf(std::string_view programName);
    // The program file name of the argument "/<program file name>/<version>";
    // empty unless it is a bare file name.
    static CString ProgramFileOf(std::string_view argument);

    // Installs the update of the mode; false, with the reason in Error(),
    // when the list is malformed or an install failed (the folder as it
    // was).
    bool Install(Mode mode);
    const CString& Error() const { return m_error; }

    // Starts the terminal again: the program file of that name in the
    // program folder when it may be run, else the file it ran from
    // (a path on disk). False when neither started.
    static bool RestartTerminal(const CString& programFile, const std::string& ranFrom);

    // Copies the built updater into the program folder under both its
    // names, each copy followed by its version record (its name and the
    // program's version), when a copy is missing or differs; false when
    // one could not be written.
    static bool InstallUpdaters(const std::filesystem::path& builtUpdater);

private:
    CString m_error;
};
