#pragma once
// Reading and writing INI files. Every function takes the full path of the
// file last; a null path or a missing file makes the readers fail at once
// (only the writers and IniReadLongString skip the existence test).
// Nothing is cached here, and no failure reaches the user.

#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The integer readers ask with this default; getting it back means the key
// is absent, so a key that holds exactly this number reads as absent.
inline constexpr int kIniAbsentInt = -2147483647 - 1;

// The key names of the section in file order (a null section: the section
// names). FALSE when the file is missing or empty; the array is emptied
// first in every case.
BOOL IniReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, LPCTSTR file);
// The values of the section's keys, in key order, as IniReadLongString
// reads each (a key that repeats: its first line), from one read of the
// section. FALSE when the file is missing or empty.
BOOL IniReadSectionValues(LPCTSTR section, std::vector<CString>& values, LPCTSTR file);
// A value of any length.
CString IniReadLongString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR file);
// TRUE when the value read is not empty; value is left alone when the file
// is missing.
BOOL IniReadString(LPCTSTR section, LPCTSTR key, CString& value, LPCTSTR file);
// The value, or the default when it is missing or empty.
CString IniGetString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR file);
// TRUE and the value; FALSE with 0 for an absent key; FALSE with value left
// alone when the file is missing.
BOOL IniReadIntEx(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file);
// The value, or the default when the key or the file is missing.
int IniReadInt(LPCTSTR section, LPCTSTR key, int defaultValue, LPCTSTR file);
// TRUE unless the path is null; a null value deletes the key, a null key
// the section.
BOOL IniWriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR file);
BOOL IniWriteInt(LPCTSTR section, LPCTSTR key, int value, LPCTSTR file);
// Writes many keys of a section in one write of the file, as that many
// IniWriteString calls would: a key the section holds keeps its line's
// place, the others are appended, the section's other lines stay. FALSE
// without a path or when the file could not be written.
BOOL IniWriteSectionValues(LPCTSTR section, const std::vector<std::pair<CString, CString>>& values, LPCTSTR file);

// Fixed-layout records kept as values in their letter-pair text, two
// characters a byte. The reader clears the record, then decodes at most
// size bytes of the value (at most 4095 characters of it); the characters
// read, 0 for an empty value.
int ReadIniStruct(LPCTSTR section, LPCTSTR key, void* record, int size, LPCTSTR file);
BOOL WriteIniStruct(LPCTSTR section, LPCTSTR key, const void* record, int size, LPCTSTR file);

// TRUE when an entry, read as a hexadecimal number, has value in its low
// 16 bits.
BOOL IsInHexList(const std::vector<CString>& list, WORD value);
