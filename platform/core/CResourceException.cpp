/*
 * Raises the resource error as a heap object, thrown by pointer.
 */
#include "platform/core/CResourceException.h"

void AfxThrowResourceException() { throw new CResourceException; }
