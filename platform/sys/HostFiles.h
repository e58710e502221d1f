#pragma once
// Whole-file reads and safe replacement on host paths (already resolved);
// the program-path versions are in FileSystem.h.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/FileSystem.h"

namespace plat {

// SetLastError for a failed operation on path: like ErrnoToWin32, but a
// missing file in a missing folder, or an empty path (a program path that
// names nothing), is ERROR_PATH_NOT_FOUND.
void SetLastErrorForPath(int err, const std::filesystem::path& path);

// Creates the folder and every missing folder above it; true when the
// folder is there afterwards, else false with the last error set.
bool CreateHostFolders(const std::filesystem::path& folder);

// nullopt when missing or unreadable (last error set).
std::optional<std::string> ReadHostFile(const std::filesystem::path& path);
// Reads an open file from where it stands to its end and closes it;
// nullopt when unreadable (last error set).
std::optional<std::string> ReadOpenFile(int fd);

// Writes a temporary file beside the target, flushes it to disk and
// renames it over the target; false with the last error set on failure,
// the target untouched. Temporaries are unnamed until the rename where
// the file system allows, so a killed process leaves none behind; the
// first replace or copy of a process in a folder removes those that ended
// processes left there.
bool ReplaceHostFile(const std::filesystem::path& path, std::string_view bytes);
// The same for a caller that has just looked at the target: its status,
// or null when nothing was there.
bool ReplaceHostFile(const std::filesystem::path& path, std::string_view bytes, const struct stat* target);

// Writes a new file whole through a temporary linked in at once (see
// CreateFileContents); ERROR_FILE_EXISTS when something is at the path.
bool CreateHostFile(const std::filesystem::path& path, const std::vector<FilePart>& parts);

// A file to make at a host path, with its bytes.
struct NewHostFile {
    std::filesystem::path path;
    std::string_view bytes;
};
// Makes the files, each whole through a temporary as CreateHostFile does,
// with one wait for the disk for all of them rather than one a file: the
// temporaries are written, flushed together and then linked in. A file
// already at a path stays as it is. False with the last error set of the
// first that could not be made; the others are made.
bool CreateHostFiles(std::span<const NewHostFile> files);

// A new empty file beside the target for a writer that needs its name
// before renaming it into place, named as every temporary of the program
// is (".~<process>-<n>.tmp"), so that the clearing above removes it once
// its process has ended; its open descriptor (temp: its path), or -1 with
// errno set. Its writer removes it when it gives up.
int CreateNamedTemporary(const std::filesystem::path& target, std::filesystem::path& temp);

}  // namespace plat

namespace plat {

// Copies a file's bytes, permission bits and modification time through a
// temporary file beside the target. An existing target is replaced only
// with replace set, else the copy fails with ERROR_FILE_EXISTS.
bool CopyHostFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the
// target exists. A file moves to another file system by copy and delete.
bool MoveHostEntry(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace plat
