#pragma once
// MFC's file in memory: the same reading, writing and seeking as a CFile
// on a growing byte buffer that the object owns.

#include <vector>

#include "platform/sys/CFile.h"

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Starts with a copy of size bytes (the caller keeps its buffer).
    CMemFile(const BYTE* buffer, UINT size, UINT growBytes = 0);

    void Close() override;
    void Abort() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    // Unlike CFile's, the position stays (cut to the new length).
    void SetLength(ULONGLONG newLength) override;
    void Flush() override {}

private:
    std::vector<BYTE> m_data;
    std::size_t m_position = 0;
};
