/*
 * Parses program path text into a root and a list of components, and turns them back into text.
 * Parse picks the root from the drive letter or the current directory, takes its starting
 * components from Base, then applies the pieces in order, so "." and ".." are resolved as it goes.
 * The current directory is one value for the whole process; CurrentDirectory and
 * SetCurrentDirectory reach it under a lock and copy it out or in.
 */
#include "platform/sys/ProgramPath.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/base/GbkText.h"
#include "platform/sys/ProgramFolder.h"

namespace plat {
namespace detail {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// ASCII letters folded; compared with an ASCII name, no GBK byte matches.
bool SameNoCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Splits at separators that are not the second byte of a GBK character.
std::vector<std::string> SplitComponents(std::string_view text) {
    // Empty pieces are kept: "a\b\" gives "a", "b" and "". Parse needs the last one to see a
    // closing separator.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLength(text, pos)) {
        if (!IsSeparator(text[pos])) continue;
        pieces.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::mutex& CurrentLock() {
    static std::mutex lock;
    return lock;
}

ProgramPath::Root DriveRoot(char letter) {
    switch (letter) {
    case 'C':
    case 'c': return ProgramPath::Root::Program;
    case 'Z':
    case 'z': return ProgramPath::Root::Host;
    default: return ProgramPath::Root::None;
    }
}

}  // namespace
}  // namespace detail

ProgramPath ProgramPath::Parse(std::string_view path) {
    bool unc = path.size() >= 2 && detail::IsSeparator(path[0]) && detail::IsSeparator(path[1]);
    if (path.empty() || unc) return {};
    bool hasDrive = path.size() >= 2 && path[1] == ':';
    std::string_view rest = hasDrive ? path.substr(2) : path;
    bool absolute = !rest.empty() && detail::IsSeparator(rest[0]);
    // A path without a drive stays on the root of the current directory, even when it begins with
    // a separator.
    Root root = hasDrive ? detail::DriveRoot(path[0]) : CurrentDirectory().m_root;
    if (root == Root::None) return {};

    ProgramPath result = Base(root, absolute);
    std::vector<std::string> pieces = detail::SplitComponents(rest);
    // "C:\JolenStar\x" and "C:\x" both name x in the program folder.
    bool folderNamePending = absolute && root == Root::Program;
    for (const std::string& piece : pieces) {
        if (piece.empty() || piece == ".") continue;
        // The flag drops at the first real piece, whether it matches or not, so only a leading
        // folder name is skipped: "C:\JolenStar\JolenStar\x" keeps the second "JolenStar".
        if (std::exchange(folderNamePending, false) && detail::SameNoCase(piece, ProgramFolder::kFolderName))
            continue;
        if (piece == "..") {
            // At the root ".." has nothing to remove and is ignored, so a path cannot climb above
            // its root.
            if (!result.m_components.empty()) result.m_components.pop_back();
            continue;
        }
        result.m_components.push_back(piece);
    }
    // "C:" splits into one empty piece, which is no closing separator; a bare root does not set
    // the flag either.
    result.m_trailingSeparator = pieces.size() > 1 && pieces.back().empty() && !result.m_components.empty();
    return result;
}

// Gives 5 for "C:\a\b.txt", 0 when there is no separator, and the path's length when it ends with
// one.
std::size_t ProgramPath::NameStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < path.size(); pos += GbkCharLength(path, pos)) {
        if (detail::IsSeparator(path[pos])) start = pos + 1;
    }
    return start;
}

// A relative path such as "C:x" continues from the current directory only if that is on the same
// root; otherwise it starts at the root's top.
ProgramPath ProgramPath::Base(Root root, bool absolute) {
    if (!absolute) {
        ProgramPath current = CurrentDirectory();
        if (current.m_root == root) return current;
    }
    ProgramPath base;
    base.m_root = root;
    return base;
}

std::string ProgramPath::ToString() const {
    if (m_root == Root::None) return {};
    std::string text = m_root == Root::Program ? std::string("C:\\") + ProgramFolder::kFolderName : "Z:";
    for (const std::string& component : m_components) text += "\\" + component;
    // The host root needs its separator: "Z:" alone would parse as relative to the current
    // directory.
    if (m_trailingSeparator || (m_root == Root::Host && m_components.empty())) text += '\\';
    return text;
}

// Hands out a reference to the shared value, so the caller must hold CurrentLock while using it.
ProgramPath& ProgramPath::Current() {
    static ProgramPath current = [] {
        ProgramPath start;
        start.m_root = Root::Program;
        return start;
    }();
    return current;
}

ProgramPath ProgramPath::CurrentDirectory() {
    std::lock_guard<std::mutex> guard(detail::CurrentLock());
    return Current();
}

void ProgramPath::SetCurrentDirectory(const ProgramPath& path) {
    std::lock_guard<std::mutex> guard(detail::CurrentLock());
    Current() = path;
    Current().m_trailingSeparator = false;
}

}  // namespace plat
