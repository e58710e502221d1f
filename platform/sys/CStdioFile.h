#pragma once
// MFC's line-oriented file: text mode (the default) reads "\r\n" as "\n"
// and writes "\n" as "\r\n"; typeBinary leaves bytes alone. Reads are
// buffered; positions are byte offsets in the file in both modes.

#include <string>

#include "platform/sys/CFile.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Opens or throws.
    CStdioFile(LPCTSTR fileName, UINT openFlags);

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG newLength) override;

    // The next line without its "\n"; FALSE at the end of the file when
    // nothing was left to read.
    virtual BOOL ReadString(CString& line);
    // As fgets: at most maxLength - 1 bytes, stopping after a "\n", which
    // is kept; null at the end of the file when nothing was left to read.
    virtual LPTSTR ReadString(LPTSTR buffer, UINT maxLength);
    virtual void WriteString(LPCTSTR text);

private:
    static constexpr int kEnd = -1;
    static constexpr std::size_t kReadAheadBytes = 4096;

    // The next byte after text-mode translation, or kEnd.
    int NextChar();
    int NextRawByte();
    bool FillReadAhead();
    // Moves the file back to the logical position and forgets read-ahead,
    // before anything but a read.
    void DropReadAhead();
    std::size_t AheadLeft() const { return m_ahead.size() - m_aheadPos; }

    bool m_text = true;
    std::string m_ahead;
    std::size_t m_aheadPos = 0;
};
