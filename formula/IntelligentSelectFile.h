#pragma once
// "IntelligentSelect.ini" in the settings folder: per condition a section
// named by its formula, and per stock that met it a key, the stock's code,
// with an empty value.

#include "platform/base/CString.h"

// Creates a missing file empty and writes nothing else (false). Otherwise
// an empty key deletes the section and any other key is written with an
// empty value (true).
bool WriteIntelligentSelect(const CString& section, const CString& key);
