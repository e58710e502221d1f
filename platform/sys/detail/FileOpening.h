#pragma once
// Opening a program path as a descriptor, for CFile and FileReader.

#include <string_view>

#include "platform/base/WinTypes.h"
#include "platform/sys/ProgramPath.h"

namespace plat::detail {

// Opens a program path as CFile's open flags say: a file, not a folder, and
// for writing not a read-only file. The descriptor, or -1 with the last
// error set.
int OpenDescriptor(const ProgramPath& path, UINT openFlags);

// Opens a path in program form for reading without asking for its status:
// a folder opens too, and reading it fails. The descriptor, or -1 with the
// last error set.
int OpenForReading(std::string_view programPath);

}  // namespace plat::detail
