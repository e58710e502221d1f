#pragma once
// The version records the program's executables and libraries carry
// behind their marker (plat::ModuleVersion): read from one file, or listed
// for the files matching a pattern (the version dialog, the version checks
// of the page frames).

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// A module's record as the program keeps it, each field zero-terminated.
struct ModuleVersionRecord {
    char marker[64];
    char name[64];
    char version[16];
};
static_assert(sizeof(ModuleVersionRecord) == 144);

struct ModuleVersionItem {
    CString fileName;
    char version[16];
};

// TRUE when the file carries a record, which fills `record`.
BOOL ReadModuleVersionRecord(LPCTSTR file, ModuleVersionRecord* record);
// One line per matching file with a record: with nMode 1 "<module
// name>(<file name>)\t<version>", else the version alone. FALSE when no
// file matches the pattern (a path with wildcards, or one file).
BOOL CollectModuleVersions(LPCTSTR pattern, std::vector<CString>* pLines, int nMode);
// One item per matching file with a record; FALSE when no file matches.
BOOL FindModuleVersion(LPCTSTR pattern, std::vector<ModuleVersionItem>* pItems);
