#pragma once
// The file of an import or export of the library's windows, chosen in the
// settings folder: one to read must exist, replacing one asks first.

#include "platform/base/CString.h"

class CWnd;

namespace compman {

struct SettingsFileChoice {
    const char* extension;
    // "text|pattern|...||", as the file dialog takes it.
    const char* filter;
    const char* title;
};

// The chosen path; empty when the user cancels.
CString ChooseSettingsFile(BOOL open, const SettingsFileChoice& choice, const CString& name, CWnd* parent);

}  // namespace compman
