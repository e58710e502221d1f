#include "disk/files/FileAt.h"

#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

void WriteFileAtGathered(CFile& file, LONGLONG offset, std::span<const std::string_view> pieces) {
    std::vector<iovec> parts;
    parts.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        if (!piece.empty()) parts.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    ssize_t put = -1;
    if (file.m_hFile != CFile::hFileNull && !parts.empty()) {
        const int count = static_cast<int>(std::min<std::size_t>(parts.size(), IOV_MAX));
        do {
            put = pwritev(file.m_hFile, parts.data(), count, offset);
        } while (put < 0 && errno == EINTR);
    }
    // What the call left (all of it after a failure) goes through the
    // file's own writes, which throw the failure as the file throws it.
    auto done = static_cast<std::size_t>(std::max<ssize_t>(put, 0));
    for (const std::string_view piece : pieces) {
        const std::size_t skipped = std::min(done, piece.size());
        done -= skipped;
        if (skipped < piece.size()) WriteFileAt(file, offset + static_cast<LONGLONG>(skipped), piece.data() + skipped,
                                                piece.size() - skipped);
        offset += static_cast<LONGLONG>(piece.size());
    }
}
