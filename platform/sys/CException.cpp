/*
 * Base answer for exceptions without a description: clears the outputs given and returns FALSE.
 */
#include "platform/sys/CException.h"

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const {
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer != nullptr && maxLength > 0) buffer[0] = '\0';
    return FALSE;
}
