#pragma once
// Files of the test's program folder, by program path, for the shell's
// tests.

#include <string>

#include "platform/base/CString.h"

namespace shelltest {

void WriteTextFile(const CString& path, const std::string& bytes);
// Empty when the file is missing.
std::string ReadTextFile(const CString& path);
bool FileExists(const CString& path);
// "SelfDir" and "Setting" paths of a file name.
CString SelfDirFile(const CString& name);
CString SettingFile(const CString& name);

}  // namespace shelltest
