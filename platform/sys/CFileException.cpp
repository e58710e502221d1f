/*
 * Maps Win32 error codes to the framework's file exception causes, throws them and words them for
 * display. ThrowOsError passes the code through OsErrorToException and stores both numbers,
 * because several codes share one cause and the original would otherwise be lost. GetErrorMessage
 * prints the two side by side.
 */
#include "platform/sys/CFileException.h"

#include <cstdio>

#include "platform/sys/LastErrorApi.h"

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

int CFileException::OsErrorToException(LONG osError) {
    switch (static_cast<DWORD>(osError)) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_GEN_FAILURE: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    // Codes without a case land here, among them -1, the constructor's default, which the cast
    // turns into 0xFFFFFFFF.
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    if (osError != 0) throw new CFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    // snprintf cuts the text to maxLength - 1 characters and ends it with a zero; a cut message
    // still returns TRUE.
    std::snprintf(buffer, maxLength, "%s: file error %d (system error %ld)", m_strFileName.GetString(), m_cause,
                  static_cast<long>(m_lOsError));
    return TRUE;
}
