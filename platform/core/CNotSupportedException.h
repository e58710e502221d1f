#pragma once
// The framework's exception for an operation an object does not support,
// such as storing a class that is not serialisable.

#include "platform/core/CSimpleException.h"

class CNotSupportedException : public CSimpleException {
public:
    CNotSupportedException() : CSimpleException("operation not supported") {}
};

// Throws a new CNotSupportedException; the handler catches the pointer and
// releases it with Delete().
[[noreturn]] void AfxThrowNotSupportedException();
