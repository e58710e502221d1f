/*
 * Raises the memory error, itself allocated with new, by pointer.
 */
#include "platform/core/CMemoryException.h"

void AfxThrowMemoryException() { throw new CMemoryException; }
