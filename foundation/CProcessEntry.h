#pragma once
// One process of the machine as the process enumerator lists it: its
// identifier and its executable, a program path ("Z:\usr\bin\xterm",
// "C:\JolenStar\JolenStar.exe") or, when its file cannot be read, the bare
// process name.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CProcessEntry {
public:
    CProcessEntry(DWORD id, CString name) : id(id), name(std::move(name)) {}
    virtual ~CProcessEntry() = default;

    DWORD id;
    CString name;
};
