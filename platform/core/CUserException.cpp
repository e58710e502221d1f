/*
 * Raises the user's stop as a heap object, thrown by pointer.
 */
#include "platform/core/CUserException.h"

void AfxThrowUserException() { throw new CUserException; }
