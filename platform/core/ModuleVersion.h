#pragma once
// The version records of the program's modules. Each executable and
// library of the program carries its name and version behind a marker:
// the marker string, its zero byte, the name and its zero byte, the
// version and its zero byte. The program's version is string 136; its
// module files (the program file and the libraries the program's
// stand-in modules answer for) are written into the program folder with
// their records, so that a listing of "*.exe" and "*.dll" there finds
// them as it would the installed files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

namespace plat {

class ModuleVersion {
public:
    // The marker before every record (at most 63 characters).
    static constexpr char kMarker[] = "JolenStar module version record";
    // Name and version fields, each with its zero byte.
    static constexpr std::size_t kNameBytes = 64;
    static constexpr std::size_t kVersionBytes = 16;
    // The version of a record carries three characters before the version
    // text itself ("Ver7.05.10.50").
    static constexpr char kVersionPrefix[] = "Ver";
    // The string id of the program's version.
    static constexpr UINT kProgramVersionString = 136;

    struct Record {
        std::string name;
        std::string version;
    };

    // The bytes of a record; name and version cut to their fields.
    static std::string Encode(const Record& record);
    // The last record in bytes (a file's own record comes last: a marker
    // before it is the text of the code that reads records); nullopt
    // without a marker. Name and version end at their zero byte, their
    // field's size or the end of the bytes.
    static std::optional<Record> Find(std::string_view bytes);
    // The record of a file (a program path); nullopt when it cannot be read
    // or carries none.
    static std::optional<Record> OfFile(std::string_view programPath);

    // String 136, empty without it.
    static CString ProgramVersion();
    // The record of one of the program's modules: its name and the
    // program's version.
    static Record ProgramRecord(std::string name);
    // The program's module files: the program file, then the libraries of
    // the stand-in modules, each with the program's version.
    static std::vector<Record> ProgramModules();
    // Writes each module file missing from the program folder, or carrying
    // another record, as a file of its record alone; false when one could
    // not be written.
    static bool InstallModuleFiles();
};

}  // namespace plat
