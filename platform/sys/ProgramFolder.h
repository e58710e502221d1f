#pragma once
// Where the program lives. The code sees the short virtual folder
// "C:\JolenStar\" and the module "C:\JolenStar\JolenStar.exe"; on disk the
// folder is $JOLENSTAR_HOME, else $XDG_DATA_HOME/jolenstar (by default
// ~/.local/share/jolenstar). The environment is read on every call, so a
// test can point each test at a fresh folder.

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

class ProgramFolder {
public:
    static constexpr const char* kVirtualFolder = "C:\\JolenStar\\";
    static constexpr const char* kModulePath = "C:\\JolenStar\\JolenStar.exe";
    // The first component of kVirtualFolder below the drive.
    static constexpr const char* kFolderName = "JolenStar";

    // The real folder, created when missing (an empty path when no home
    // folder can be found).
    static std::filesystem::path HostFolder();
    // The folder an environment names by the same rule, not created;
    // variable gives a variable's value, null when it is not set.
    static std::filesystem::path FolderNamedBy(const std::function<const char*(const char*)>& variable);
    // The folder as an absolute path (a relative one taken from the current
    // folder), symbolic links followed, without "." or ".." steps or a
    // closing slash: one text for one folder however it was named.
    static std::filesystem::path Resolved(const std::filesystem::path& folder);
    // Whether the paths name one folder: the same device and inode when
    // both are there, else the same resolved path.
    static bool IsSameFolder(const std::filesystem::path& one, const std::filesystem::path& other);
    // What IsSameFolder tells folders by, for the run log: the resolved
    // path and its device and inode ("not there" for a folder not made
    // yet, "no program folder" for an empty path).
    static std::string Identity(const std::filesystem::path& folder);
    // Whether this program's folder is the one chosen without
    // $JOLENSTAR_HOME.
    static bool IsDefaultHostFolder();
    // The folder of the platform's own state (registry, creation times),
    // hidden inside the program folder; created when missing.
    static std::filesystem::path StateFolder();
};

}  // namespace plat
