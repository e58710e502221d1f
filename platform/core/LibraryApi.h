#pragma once
// LoadLibrary and its companions over the named-library registry.
// GetModuleHandle(nullptr) is the program's own module (its file name is
// GetModuleFileName's, platform/sys/PathApi.h).

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"
#include "platform/core/LibraryRegistry.h"

inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

HMODULE LoadLibrary(LPCSTR name);
// An entry given as an ordinal (below 0x10000) is not supported: null.
FARPROC GetProcAddress(HMODULE module, LPCSTR entry);
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandle(LPCSTR name);
