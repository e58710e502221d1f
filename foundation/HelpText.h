#pragma once
// Context help texts kept in a plain text file of entries: a key that
// begins and ends with a delimiter (e.g. "[id]") followed by its text, up
// to the next occurrence of the key's first character.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The help text of the key, never empty: "这是什么?" when there is none. A
// key missing from the file is appended on a line of its own, so that its
// entry can be filled in later.
CString LookupHelpText(LPCTSTR file, LPCTSTR key);
