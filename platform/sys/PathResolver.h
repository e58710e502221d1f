#pragma once
// Turns a program path into the path on disk. Names become UTF-8 (through
// the reversible file-name mapping, remembered as paths repeat); a component missing in its exact case
// is looked up without regard to ASCII case in a per-folder index of
// names, which follows every change of the folder (detail/FolderNameIndex).

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sys/ProgramPath.h"

namespace plat {

class PathResolver {
public:
    // An empty path for a path that names nothing (another drive, no
    // program folder). Components that exist in no case are kept as given.
    static std::filesystem::path Resolve(const ProgramPath& path);
    // Resolve for a writer, which needs to know whether anything is there:
    // missing is set only when nothing is. In a folder the index keeps in
    // step the index answers, without a look for the name on disk.
    static std::filesystem::path Resolve(const ProgramPath& path, bool& missing);
    // The path on disk with every name as given (in its disk form), which
    // is what Resolve gives when something is there; empty as Resolve.
    static std::string Literal(const ProgramPath& path);
    // Literal of a path in program form. The literal form of the folder is
    // kept from the thread's last call, so the files of one folder read one
    // after another convert only their names.
    static std::string LiteralOf(std::string_view programPath);
    // Resolve for a path whose literal form is known to be missing.
    static std::filesystem::path ResolveMissing(const ProgramPath& path);

    // Call after creating, removing or renaming the entry (a host path as
    // Resolve gives it), so the index of its folder does not miss it.
    static void NoteChanged(const std::filesystem::path& hostEntry);
};

}  // namespace plat
