#pragma once
// The error dump "error.dat" of the program folder: a text file that only
// grows, one record per dump: "***DDhhmmss***" of the local time, the
// caller's bytes in text mode, then the four characters "\r\n" (backslash,
// r, backslash, n; no line break).

#include "platform/base/WinTypes.h"

// Appends one record; nothing for a count below 1 or when the file cannot
// be opened or created.
void AppendErrorDump(const void* bytes, int count);
