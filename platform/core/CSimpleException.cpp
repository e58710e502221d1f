/*
 * Copies the kind's fixed description, cut to fit the buffer with its terminator; the help context
 * becomes 0.
 */
#include "platform/core/CSimpleException.h"

#include <cstdio>

BOOL CSimpleException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "%s", m_description);
    return TRUE;
}
