/*
 * Raises the argument error as a heap object, thrown by pointer.
 */
#include "platform/core/CInvalidArgException.h"

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
