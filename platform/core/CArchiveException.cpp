/*
 * Builds the text of an archive failure from file name and cause number, cut to the caller's
 * buffer, and throws the exception itself.
 */
#include "platform/core/CArchiveException.h"

#include <cstdio>

BOOL CArchiveException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "%s: archive error %d", m_strFileName.GetString(), m_cause);
    return TRUE;
}

void AfxThrowArchiveException(int cause, LPCTSTR fileName) { throw new CArchiveException(cause, fileName); }
