#pragma once
// The framework's exception for a resource that could not be found or loaded.

#include "platform/core/CSimpleException.h"

class CResourceException : public CSimpleException {
public:
    CResourceException() : CSimpleException("resource not available") {}
};

// Throws a new CResourceException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowResourceException();
