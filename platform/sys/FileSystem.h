#pragma once
// Files and folders as the program sees them: program paths are GBK with
// "\" separators; this is the one place they become paths on disk.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

namespace plat {

// Bytes to go at an offset of a file.
struct FilePart {
    std::int64_t offset;
    std::string_view bytes;
};

// The real path on disk of a program path (GBK, "\" or "/" separators;
// "C:\JolenStar\..." = program folder; "Z:\..." = "/..."; relative =
// current directory), each component that does not exist in its exact case
// resolved case-insensitively (exact match first). Names go to disk as
// UTF-8 through plat::GbkToFileName.
std::filesystem::path HostPath(std::string_view programPath);
// HostPath, or an empty path with the last error ERROR_PATH_NOT_FOUND for
// a path that names nothing.
std::filesystem::path HostPathOrFail(std::string_view programPath);
// The program path of an absolute path on disk: "Z:\usr\bin\x" for
// "/usr/bin/x", names turned back into GBK.
std::string ProgramPathOfHost(const std::filesystem::path& host);
// Whether a name (a server's, a file's or a user's, GBK) stands for one
// entry of a folder: not empty, not "." or "..", without "\", "/" or ":"
// (a double-byte character's second byte is no "\") and without control
// bytes (the system calls end a name at a zero byte: "..\0" is "..").
bool IsBareFileName(const CString& name);
// Whether the text holds a byte below 0x20 or 0x7F, which no name of ours
// holds; no double-byte character holds one.
bool HoldsControlByte(std::string_view text);

// Writes the bytes to a temporary file in the target's folder and renames
// it over the target (creating it); false on failure, target untouched.
bool ReplaceFileContents(std::string_view programPath, std::string_view bytes);

// Writes a file that is not there yet, its parts at their offsets (what
// lies between them reads as zeros), as a temporary linked in whole: a
// reader finds no file or all of it. False on failure with the last
// error set, ERROR_FILE_EXISTS when a file of the name (in any case) is
// there, which stays untouched.
bool CreateFileContents(std::string_view programPath, const std::vector<FilePart>& parts);

// A file to make at a program path, with its bytes.
struct NewFile {
    std::string path;
    std::string_view bytes;
};
// Makes those of the files that are not there (a name there in any case
// stays as it is), each whole, with one wait for the disk for all of them
// (CreateHostFiles). False with the last error set when one could not be
// made; the others are made.
bool CreateMissingFiles(std::span<const NewFile> files);

// Reads a whole file; nullopt when missing or unreadable.
std::optional<std::string> ReadFileContents(std::string_view programPath);

// Something exists at the path; with a trailing "\" only a folder counts.
bool PathExists(std::string_view programPath);
// The status of what is at the path, with one look on disk when it is
// there in the case given; false with errno set when nothing is. host is
// the path on disk looked at (empty for a path that names nothing).
bool StatPath(std::string_view programPath, struct stat& st, std::filesystem::path& host);

// Creates the folder and every missing folder above it; true when the
// folder exists afterwards.
bool CreateFolders(std::string_view programPath);
// Marks a folder the program keeps its data in: a file created in it while
// it is missing (deleted behind the program's back) makes it again first.
void KeepFolder(std::string_view programPath);

// Removes a folder with everything in it (or a file); true when nothing is
// left at the path, including when nothing was there.
bool DeleteTree(std::string_view programPath);

// Gives the file's owner, group and others the permission to run it, as
// a program file on Windows may always be run; false when it is missing.
bool SetExecutable(std::string_view programPath);
// The file may be run as a program.
bool IsExecutableFile(std::string_view programPath);

// Creation time in seconds since 1970 (see CreationTimeTable); nullopt
// when the file does not exist.
std::optional<std::int64_t> GetCreationTime(std::string_view programPath);
bool SetCreationTime(std::string_view programPath, std::int64_t seconds);

}  // namespace plat
