#pragma once
// MFC's unbuffered binary file on a program path. Errors throw
// CFileException* (cause, Win32 error, file name), except Open, which
// reports through its result and optional exception object. Share flags
// are accepted and not enforced. Opening a read-only file for writing
// fails with accessDenied, as on Windows.

#include <sys/types.h>

#include "platform/base/CString.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/CFileStatus.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws.
    CFile(LPCTSTR fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file, ignoring errors.
    virtual ~CFile();

    // modeCreate truncates unless modeNoTruncate; without it the file must
    // exist. An open file is closed first. FALSE on failure, with the
    // cause in error when given.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    // Bytes read, fewer than count only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position; a position before the start throws badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    // Cuts or extends the file; the position moves to the new length.
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();

    // The full program path, its last component, and that without extension.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    BOOL GetStatus(CFileStatus& status) const { return GetStatus(m_strFileName, status); }
    // FALSE when nothing is at the path.
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    // Sets the read-only attribute and each time that is not 0 (the
    // creation time through CreationTimeTable); throws on failure.
    static void SetStatus(LPCTSTR fileName, const CFileStatus& status);
    // MoveFile and DeleteFile that throw on failure.
    static void Rename(LPCTSTR oldName, LPCTSTR newName);
    static void Remove(LPCTSTR fileName);

    // The descriptor of the open file, hFileNull when closed. Its own offset
    // is not the file's position.
    int m_hFile = hFileNull;

protected:
    // Open (as the object's class does it) or throw its failure.
    void OpenOrThrow(LPCTSTR fileName, UINT openFlags);
    // Throws the exception of the calling thread's last error.
    [[noreturn]] void ThrowLastError() const;
    // Sets the last error from a failed call on the open descriptor (a
    // read on a file open for writing only is ERROR_ACCESS_DENIED) and throws.
    [[noreturn]] void ThrowErrno(int err) const;
    // Throws invalidFile unless a file is open.
    void CheckOpen() const;

    CString m_strFileName;

private:
    // Reads and writes go to this offset (pread, pwrite), so a seek costs
    // no system call: the descriptor's own offset is not used.
    off_t m_position = 0;
};
