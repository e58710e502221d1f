#pragma once
// An information plug-in library, loaded by its path through the
// named-library registry and kept loaded while the object lives, and its
// entry GetOutData(buffer, input, code), which fills the buffer and
// answers a number; what input and code mean is between the caller and
// the library. A library nothing provides is absent: loading fails and
// GetOutData answers 0.

#include "disk/info/InfoOutData.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

using InfoGetOutDataEntry = int (*)(InfoOutData* out, const void* input, int code);

class CInfoPluginLib {
public:
    // Loads the library when a path is given.
    explicit CInfoPluginLib(LPCTSTR path = nullptr);
    CInfoPluginLib(const CInfoPluginLib&) = delete;
    CInfoPluginLib& operator=(const CInfoPluginLib&) = delete;
    ~CInfoPluginLib();

    // TRUE at once when a library is loaded; otherwise whether the library
    // loads and has the entry.
    BOOL Load(LPCTSTR path);
    // The entry's answer, 0 without calling anything when it is missing.
    int GetOutData(InfoOutData* out, const void* input, int code) const;

private:
    HMODULE module_{};
    InfoGetOutDataEntry entry_ = nullptr;
};
