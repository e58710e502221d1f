#pragma once
// The framework's exception for memory that could not be had.

#include "platform/core/CSimpleException.h"

class CMemoryException : public CSimpleException {
public:
    CMemoryException() : CSimpleException("out of memory") {}
};

// Throws a new CMemoryException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowMemoryException();
