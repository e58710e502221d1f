/*
 * Keeps a file's contents in a byte vector with one position that reads, writes and seeks share.
 * The position may lie past the end: Read then returns 0, and Write first fills the gap with
 * zeros. Close discards the contents, so they have to be read out before it.
 */
#include "platform/sys/CMemFile.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/LastErrorApi.h"

CMemFile::CMemFile(UINT growBytes) { m_data.reserve(growBytes); }

CMemFile::CMemFile(const BYTE* buffer, UINT size, UINT) {
    if (buffer != nullptr) m_data.assign(buffer, buffer + size);
}

void CMemFile::Close() {
    m_data.clear();
    m_position = 0;
}

void CMemFile::Abort() { Close(); }

UINT CMemFile::Read(void* buffer, UINT count) {
    std::size_t available = m_position < m_data.size() ? m_data.size() - m_position : 0;
    auto done = static_cast<UINT>(std::min<std::size_t>(count, available));
    if (done > 0) std::memcpy(buffer, m_data.data() + m_position, done);
    m_position += done;
    return done;
}

void CMemFile::Write(const void* buffer, UINT count) {
    // With 10 bytes held and the position at 15, writing 2 resizes to 17 and leaves bytes 10 to 14
    // zero.
    if (m_position + count > m_data.size()) m_data.resize(m_position + count);
    if (count > 0) std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_position)
                                                          : static_cast<LONGLONG>(m_data.size());
    if (from > end || base + offset < 0) {
        // Set first because ThrowLastError builds the exception from the thread's last error;
        // m_position is still unchanged here.
        SetLastError(from > end ? ERROR_INVALID_PARAMETER : ERROR_NEGATIVE_SEEK);
        ThrowLastError();
    }
    m_position = static_cast<std::size_t>(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength) {
    m_data.resize(static_cast<std::size_t>(newLength));
    m_position = std::min(m_position, m_data.size());
}
