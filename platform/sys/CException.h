#pragma once
// Base of the framework's exceptions. As in MFC they are thrown as
// pointers to heap objects; the handler that catches one releases it
// with Delete().

#include "platform/base/WinTypes.h"

class CException {
public:
    CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;
    virtual ~CException() = default;

    void Delete() { delete this; }

    // Copies a zero-terminated description into buffer (at most
    // maxLength bytes with the zero); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
};
