#pragma once
// Base of the framework exceptions that carry nothing but their kind; the
// description is fixed per kind.

#include "platform/sys/CException.h"

class CSimpleException : public CException {
public:
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

protected:
    explicit CSimpleException(LPCTSTR description) : m_description(description) {}

private:
    LPCTSTR m_description;
};
