#pragma once
// The framework's exception for an argument outside what a call accepts.

#include "platform/core/CSimpleException.h"

class CInvalidArgException : public CSimpleException {
public:
    CInvalidArgException() : CSimpleException("invalid argument") {}
};

// Throws a new CInvalidArgException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowInvalidArgException();
