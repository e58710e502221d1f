#pragma once
// The Win32 and C runtime path functions, on program paths (GBK, "\").
// Functions that fill a buffer return the length written without the
// terminating zero, or, when the buffer is too small, the size needed
// including it (the buffer is then left alone); 0 on failure.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

inline constexpr int _MAX_DRIVE = 3;
inline constexpr int _MAX_DIR = 256;
inline constexpr int _MAX_FNAME = 256;
inline constexpr int _MAX_EXT = 256;

// Always "C:\JolenStar\JolenStar.exe", whatever the module. A short buffer
// receives as much as fits, zero-terminated; the result is then size and
// the last error ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);

// The full path: relative paths hang from the current directory, "." and
// ".." are applied and "/" becomes "\". filePart (optional) receives the
// start of the last component in buffer, or null when the path ends in "\".
DWORD GetFullPathName(LPCTSTR name, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart);

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
// Fails (ERROR_FILE_NOT_FOUND, ERROR_DIRECTORY) unless the folder exists.
BOOL SetCurrentDirectory(LPCTSTR path);

// The temporary folder: "C:\JolenStar\Temp\", created when missing.
DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);

// Splits a path into drive ("C:"), folder (up to the last "\" or "/"),
// base name and extension (from the last "."), each cut to its _MAX_
// size at a character boundary. Null outputs are skipped.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
