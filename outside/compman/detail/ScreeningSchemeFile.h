#pragma once
// A screening scheme kept in a file of its own, in the scheme's stored
// form (its name and every condition group with its conditions).

#include "platform/base/CString.h"

class SelectionScheme;

namespace compman {

class ScreeningSchemeFile {
public:
    // Replaces the file whole; false, the file as it was, when it cannot
    // be written.
    static bool Write(const CString& path, SelectionScheme& scheme);
    // Replaces the scheme's groups with the file's; a missing or damaged
    // file leaves the scheme as it was (false).
    static bool Read(const CString& path, SelectionScheme& scheme);
};

}  // namespace compman
