#pragma once
// A file opened for reading only, for readers that take it whole or by
// ranges and size their buffers themselves. Opening asks nothing of the
// file: its length is asked for only when wanted, and a reader that guesses
// the length reads the whole file with one call and no such question. A
// folder opens too; reading it fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace plat {

class FileReader {
public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // Opens the file at a program path (resolved as CFile::Open resolves
    // it); false with the last error set. An open file is closed first.
    bool Open(std::string_view programPath);
    void Close();

    // The file's length now; nullopt with the last error set for a folder
    // or a failed query.
    std::optional<std::uint64_t> Length() const;
    // Reads up to count bytes from offset: the bytes read, fewer only at the
    // end of the file; nullopt with the last error set when reading fails.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    // Reads from the start into first, going on into second, with one call
    // when the file is shorter than both together: the bytes read, fewer
    // than asked when the file ended (a read of a file on disk leaves room
    // only there); nullopt with the last error set when reading fails.
    std::optional<std::size_t> ReadFront(void* first, std::size_t firstCount, void* second, std::size_t secondCount);

private:
    int m_fd = -1;
};

}  // namespace plat
