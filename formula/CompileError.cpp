/*
 * Keeps errors in a thread-local list, so no lock is needed and clearing it empties only the
 * calling thread's errors.
 */
#include "formula/CompileError.h"

namespace {

std::vector<CompileError>& ThreadCompileErrors() {
    thread_local std::vector<CompileError> errors;
    return errors;
}

}  // namespace

void PostCompileError(int code, int start, int end, const CString& text) {
    ThreadCompileErrors().push_back(CompileError{code, start, end, text, CString()});
}

void ClearCompileErrors() { ThreadCompileErrors().clear(); }

const std::vector<CompileError>& CompileErrors() { return ThreadCompileErrors(); }
