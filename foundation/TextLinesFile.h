#pragma once
// A settings text read as lines: lines split at CR LF, comment lines (a
// first ";" or full-width "；") dropped.

#include <vector>

#include "platform/base/CString.h"

// 1 when the file was read, its lines (comments dropped) in lines. When it
// cannot be read and the default text is not empty, the file is created
// with that text; lines stays empty and the answer is 0.
int LoadTextLines(const CString& path, std::vector<CString>& lines, const CString& defaultText);
