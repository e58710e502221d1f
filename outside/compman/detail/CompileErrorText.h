#pragma once
// The formula manager's words for a compile error: where it is and what is
// wrong, as its editor shows them.

#include "platform/base/CString.h"

struct CompileError;

namespace compman {

// "第n个字符处: ..." for an error at a position (counted from 1), else the
// message alone.
CString DescribeCompileError(const CompileError& error);

}  // namespace compman
