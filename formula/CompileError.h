#pragma once
// Formula compile and evaluation errors: one list per thread, so a
// calculation thread never mixes its errors with the main thread's. While
// the list holds an error, parsing stops at every level.

#include <vector>

#include "platform/base/CString.h"

struct CompileError {
    int code = 0;
    // Text positions; -1 when none.
    int start = -1;
    int end = -1;
    CString text;
    CString detail;
};

void PostCompileError(int code, int start = -1, int end = -1, const CString& text = CString());
void ClearCompileErrors();
const std::vector<CompileError>& CompileErrors();
inline bool HasCompileErrors() { return !CompileErrors().empty(); }
