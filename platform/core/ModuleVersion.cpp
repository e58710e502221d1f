/*
 * Writes and reads small version records and keeps one file per program module in the program
 * folder. Encode and Find are counterparts sharing one layout. InstallModuleFiles compares the
 * list from ProgramModules with what OfFile reads back and replaces the files that differ.
 */
#include "platform/core/ModuleVersion.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/LibraryRegistry.h"
#include "platform/core/StringTable.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProgramFolder.h"

namespace plat {
namespace {

// The text from pos up to its zero byte, at most limit - 1 bytes; pos moves
// past the zero byte.
std::string Field(std::string_view bytes, std::size_t& pos, std::size_t limit) {
    // substr throws when its start lies past the end, so pos is clamped; a record that breaks off
    // early gives empty fields.
    const std::string_view rest = bytes.substr(std::min(pos, bytes.size()));
    const std::size_t zero = rest.find('\0');
    const std::size_t length = zero == std::string_view::npos ? rest.size() : zero;
    // Advances by the full length rather than the cut one, so the tail of an overlong name is not
    // read as the version.
    pos += zero == std::string_view::npos ? rest.size() : zero + 1;
    return std::string(rest.substr(0, std::min(length, limit - 1)));
}

// One byte of the limit is left for the zero byte: a 16-byte version field keeps at most 15
// characters.
std::string Cut(const std::string& text, std::size_t limit) { return text.substr(0, std::min(text.size(), limit - 1)); }

}  // namespace

std::string ModuleVersion::Encode(const Record& record) {
    // The + 1 takes in the literal's own zero byte, which Find needs as part of its match.
    std::string bytes(kMarker, std::strlen(kMarker) + 1);
    bytes += Cut(record.name, kNameBytes);
    bytes += '\0';
    bytes += Cut(record.version, kVersionBytes);
    bytes += '\0';
    return bytes;
}

std::optional<ModuleVersion::Record> ModuleVersion::Find(std::string_view bytes) {
    const std::string_view marker(kMarker, std::strlen(kMarker) + 1);
    const std::size_t at = bytes.rfind(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t pos = at + marker.size();
    Record record;
    record.name = Field(bytes, pos, kNameBytes);
    record.version = Field(bytes, pos, kVersionBytes);
    return record;
}

std::optional<ModuleVersion::Record> ModuleVersion::OfFile(std::string_view programPath) {
    const std::optional<std::string> bytes = ReadFileContents(programPath);
    return bytes ? Find(*bytes) : std::nullopt;
}

CString ModuleVersion::ProgramVersion() {
    CString version;
    StringTable::Load(kProgramVersionString, version);
    return version;
}

ModuleVersion::Record ModuleVersion::ProgramRecord(std::string name) {
    return {std::move(name), std::string(kVersionPrefix) + static_cast<LPCTSTR>(ProgramVersion())};
}

std::vector<ModuleVersion::Record> ModuleVersion::ProgramModules() {
    const std::string modulePath = ProgramFolder::kModulePath;
    // Without a backslash, rfind gives npos and adding 1 wraps to 0, so the whole path is the
    // name.
    std::vector<Record> modules{ProgramRecord(modulePath.substr(modulePath.rfind('\\') + 1))};
    for (const std::string& name : LibraryRegistry::Instance().StandInNames()) modules.push_back(ProgramRecord(name));
    return modules;
}

bool ModuleVersion::InstallModuleFiles() {
    bool written = true;
    for (const Record& module : ProgramModules()) {
        const std::string path = std::string(ProgramFolder::kVirtualFolder) + module.name;
        const std::optional<Record> present = OfFile(path);
        if (present && present->name == module.name && present->version == module.version) continue;
        // The write stands left of && so that it still runs after an earlier failure; the other
        // way round, one failed file would skip all later ones.
        written = ReplaceFileContents(path, Encode(module)) && written;
    }
    return written;
}

}  // namespace plat
