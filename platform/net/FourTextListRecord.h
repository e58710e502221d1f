#pragma once
// The longer form of the download library's request record, for a form
// request: the record with its form fields, which it owns.

#include <vector>

#include "platform/net/FourTextRecord.h"

struct FormFieldRecord {
    CString name;
    CString value;
};

struct FourTextListRecord : FourTextRecord {
    std::vector<FormFieldRecord> fields;
};
