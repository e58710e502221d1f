/*
 * Raises the unsupported-operation error as a heap object, thrown by pointer.
 */
#include "platform/core/CNotSupportedException.h"

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
