#pragma once
// The file a download goes to: the body is written to "<name>.part" beside
// it and renamed over the name only when complete, so the name holds the
// old file or the whole new one, never a part.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plat::detail {

class DownloadTarget {
public:
    DownloadTarget() = default;
    ~DownloadTarget();
    DownloadTarget(const DownloadTarget&) = delete;
    DownloadTarget& operator=(const DownloadTarget&) = delete;

    // Opens the partial file of the program path, keeping what it holds
    // when resume is set, else emptied. False with Error() set.
    bool Open(std::string_view programPath, bool resume);
    // The bytes the partial file held when opened.
    std::int64_t Offset() const { return offset_; }
    // The body comes from its start after all: empties the partial file.
    bool Restart();
    // Gathers the bytes, writing them out in large pieces.
    bool Write(const char* data, std::size_t size);
    // Flushes the partial file to disk and renames it over the target.
    bool Commit();
    // Closes the partial file, removing it unless keep is set.
    void Discard(bool keep);
    const std::string& Error() const { return error_; }

private:
    // Writes out what was gathered.
    bool Flush();
    bool Fail(const char* what, int err);
    void Close();

    std::string name_;
    std::filesystem::path target_;
    std::filesystem::path partial_;
    int fd_ = -1;
    std::int64_t offset_ = 0;
    std::string gathered_;
    std::string error_;
};

}  // namespace plat::detail
