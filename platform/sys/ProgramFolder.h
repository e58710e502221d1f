#pragma once
// Where the program lives. The code sees the short virtual folder
// "C:\JolenStar\" and the module "C:\JolenStar\JolenStar.exe"; on disk the
// folder is $JOLENSTAR_HOME, else $XDG_DATA_HOME/jolenstar (by default
// ~/.local/share/jolenstar). The environment is read on every call, so a
// test can point each test at a fresh folder.

#include <filesystem>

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
    // The folder of the platform's own state (registry, creation times),
    // hidden inside the program folder; created when missing.
    static std::filesystem::path StateFolder();
};

}  // namespace plat
