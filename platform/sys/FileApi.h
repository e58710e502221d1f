#pragma once
// The Win32 file functions, on program paths (GBK, "\"). Failures return
// FALSE (or the documented failure value) and set the last error.
// Read-only is the absence of the owner's write permission.

#include "platform/base/WinTypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_ARCHIVE (plus
// READONLY) for a file; INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributes(LPCTSTR path);
// Only FILE_ATTRIBUTE_READONLY of a file has an effect.
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

// Fails with ERROR_ACCESS_DENIED on a folder or a read-only file.
BOOL DeleteFile(LPCTSTR path);
// The copy keeps the modification time; with failIfExists an existing
// target gives ERROR_FILE_EXISTS, else a read-only target ERROR_ACCESS_DENIED.
BOOL CopyFile(LPCTSTR existing, LPCTSTR target, BOOL failIfExists);
// Renames a file or folder; an existing target gives ERROR_ALREADY_EXISTS
// (a change of case only of the same name is allowed).
BOOL MoveFile(LPCTSTR existing, LPCTSTR target);

// One level; ERROR_ALREADY_EXISTS or ERROR_PATH_NOT_FOUND as Windows.
BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES security);
// Only an empty folder; else ERROR_DIR_NOT_EMPTY.
BOOL RemoveDirectory(LPCTSTR path);

// Names path + up to 3 bytes of prefix + the hexadecimal number + ".tmp".
// With unique 0 it picks an unused number and creates the empty file;
// otherwise it only builds the name. Returns the number, 0 on failure.
UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName);
