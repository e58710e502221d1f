#pragma once
// The framework's exception for an operation the user stopped, after the
// user was told why (a field that failed validation).

#include "platform/core/CSimpleException.h"

class CUserException : public CSimpleException {
public:
    CUserException() : CSimpleException("stopped by the user") {}
};

// Throws a new CUserException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowUserException();
