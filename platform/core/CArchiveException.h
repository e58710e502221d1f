#pragma once
// The archive's exception: a cause (MFC's numbers) and the archive's file
// name. endOfFile is what a read past the end of the data throws.

#include "platform/base/CString.h"
#include "platform/sys/CException.h"

class CArchiveException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,  // a write to a loading archive
        endOfFile = 3,
        writeOnly = 4,  // a read from a storing archive
        badIndex = 5,   // an object or class tag that names nothing read
        badClass = 6,   // an unknown class, or not of the class asked for
        badSchema = 7,  // a stored schema the class cannot read
        bufferFull = 8,
    };

    explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName) {}

    BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

// Throws a new CArchiveException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR fileName = nullptr);
