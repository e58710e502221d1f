#pragma once
// A program path taken apart: which root it hangs from and its components
// (GBK), with "." and ".." applied, as Windows normalises a full path.
// Roots: "C:\" is the program folder ("C:\JolenStar\x" and "C:\x" name the
// same file); "Z:\" is the host's "/"; other drives and network paths name
// nothing. Relative paths hang from the current directory.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ProgramPath {
public:
    enum class Root { Program, Host, None };

    // Parses a path with "\" or "/" separators.
    static ProgramPath Parse(std::string_view path);

    Root GetRoot() const { return m_root; }
    const std::vector<std::string>& Components() const { return m_components; }
    // The path ended in a separator ("C:\Setting\" names a folder only).
    bool HasTrailingSeparator() const { return m_trailingSeparator; }

    // The full path in program form: "C:\JolenStar\a\b", "Z:\tmp\x"; the
    // root folder alone is "C:\JolenStar" (as a current directory reads)
    // or "Z:\". An empty string for Root::None.
    std::string ToString() const;

    // The offset just past the last "\" or "/" that is not the second byte
    // of a GBK character (where the last name starts), or 0.
    static std::size_t NameStart(std::string_view path);

    // The current directory, "C:\JolenStar" at start.
    static ProgramPath CurrentDirectory();
    static void SetCurrentDirectory(const ProgramPath& path);

private:
    static ProgramPath& Current();
    // The root and components a path of that form starts from.
    static ProgramPath Base(Root root, bool absolute);

    Root m_root = Root::None;
    std::vector<std::string> m_components;
    bool m_trailingSeparator = false;
};

}  // namespace plat
