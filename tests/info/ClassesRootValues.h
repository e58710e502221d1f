#pragma once
// Writing the file types of HKEY_CLASSES_ROOT as the desktop's programs
// would register them, for the tests of what opens attachments.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace infotest {

// Sets the default value of the key below HKEY_CLASSES_ROOT, creating it.
inline void SetClassesRootDefault(const char* path, const char* value) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
}

}  // namespace infotest
