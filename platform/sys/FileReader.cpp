#include "platform/sys/FileReader.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/FileOpening.h"

namespace plat {
namespace detail {
namespace {

// The last error of a failed call on the reader's descriptor.
std::nullopt_t FailRead(int err) {
    // A closed reader has no descriptor.
    if (err == EBADF) {
        SetLastError(ERROR_INVALID_HANDLE);
    } else {
        SetLastErrorFromErrno(err);
    }
    return std::nullopt;
}

// Reads from offset into the regions until they are full or the file ends
// (a read that leaves room, with untilShort; else a read of nothing): the
// bytes read.
std::optional<std::size_t> ReadRegions(int fd, std::uint64_t offset, iovec* regions, int count, bool untilShort) {
    std::size_t done = 0;
    while (count > 0) {
        const ssize_t got = preadv(fd, regions, count, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FailRead(errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        // Past the regions filled, into the rest of a region begun.
        auto left = static_cast<std::size_t>(got);
        for (; count > 0 && left >= regions->iov_len; ++regions, --count) left -= regions->iov_len;
        if (count > 0 && untilShort) break;
        if (count > 0) {
            regions->iov_base = static_cast<char*>(regions->iov_base) + left;
            regions->iov_len -= left;
        }
    }
    return done;
}

}  // namespace
}  // namespace detail

FileReader::~FileReader() { Close(); }

bool FileReader::Open(std::string_view programPath) {
    Close();
    m_fd = detail::OpenForReading(programPath);
    return m_fd >= 0;
}

void FileReader::Close() {
    if (m_fd >= 0) close(std::exchange(m_fd, -1));
}

std::optional<std::uint64_t> FileReader::Length() const {
    struct stat status {};
    if (fstat(m_fd, &status) != 0) return detail::FailRead(errno);
    if (S_ISDIR(status.st_mode)) return detail::FailRead(EISDIR);
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<std::size_t> FileReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    iovec region{buffer, count};
    return detail::ReadRegions(m_fd, offset, &region, 1, false);
}

std::optional<std::size_t> FileReader::ReadFront(void* first, std::size_t firstCount, void* second,
                                                 std::size_t secondCount) {
    iovec regions[] = {{first, firstCount}, {second, secondCount}};
    return detail::ReadRegions(m_fd, 0, regions, 2, true);
}

}  // namespace plat
