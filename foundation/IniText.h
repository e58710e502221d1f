#pragma once
// The INI grammar applied to a text held in memory, such as configuration
// that arrives from a server.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Parses length bytes of text (the length normally counts a terminating
// zero; without it the last line loses its final byte). Lines end at "\n"
// (else "\r"); lines starting with ";", ",", "#" or "$" are comments; names
// compare exactly.
//   value of one key:    section, key, value, no array
//   keys of one section: section, no key, no value, array
//   section names:       no section, no key, no value, array
// The walk stops at the section after the wanted one. TRUE when the array
// was given and holds an entry, else when the value was given and is not
// empty. Given outputs are emptied first.
BOOL ParseIniText(LPCTSTR section, LPCTSTR key, CString* value, std::vector<CString>* keys,
                  const char* text, int length);
