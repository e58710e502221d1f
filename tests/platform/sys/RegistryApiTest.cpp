/*
 * Exercises the registry calls, which keep their keys and values in a text file,
 * .platform/registry.reg, below the host folder. The tests create or open a key, set and query
 * values through its handle and close it, often reopening it in other letter case because names
 * ignore case. One test reads and replaces the file directly to pin its format. The font test
 * needs to start with no store file present.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "tests/platform/sys/HostFileFixture.h"

namespace registrytest {

constexpr const char* kInternetSettings = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kFontSettings = "Software\\Brackwell Corp\\Client Software\\vtq股票分析软件\\Font Settings";

// Creates missing parent keys as well, so "Software\\Test" also adds "Software". The caller has to
// close the returned key.
HKEY CreateKey(const char* path) {
    HKEY key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// The size includes the terminating zero, so "1" is stored as two bytes and size queries report
// the text length plus one.
LONG SetString(HKEY key, const char* name, const char* text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>(std::strlen(text) + 1));
}

}  // namespace registrytest

TEST(RegistryTest, ProxyValuesReadWithASizeQueryFirst) {
    HKEY key = registrytest::CreateKey(registrytest::kInternetSettings);
    DWORD enable = 1;
    ASSERT_EQ(RegSetValueEx(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<BYTE*>(&enable), 4), ERROR_SUCCESS);
    ASSERT_EQ(registrytest::SetString(key, "ProxyServer", "http=proxy:8080;ftp=files:21"), ERROR_SUCCESS);
    RegCloseKey(key);

    // The key is reopened in lower case to show that key names match without regard to case; the
    // query below does the same for a value name.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\microsoft\\windows\\currentversion\\internet settings", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueEx(key, "proxyenable", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 1u);

    size = 0;
    // With no data buffer the call succeeds and only reports the size: 28 characters and the zero
    // make 29.
    ASSERT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    ASSERT_EQ(size, std::strlen("http=proxy:8080;ftp=files:21") + 1);
    char shortBuffer[8] = "unused";
    DWORD shortSize = sizeof shortBuffer;
    // Eight bytes cannot hold the 29, so the call fails, but it still stores the needed size for a
    // retry.
    EXPECT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, reinterpret_cast<BYTE*>(shortBuffer), &shortSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(shortSize, size);
    std::string text(size, 'x');
    // The string has exactly the queried 29 bytes, the last being the stored zero. That is why the
    // comparison goes through c_str() and not the string itself.
    ASSERT_EQ(RegQueryValueEx(key, "ProxyServer", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text.c_str(), "http=proxy:8080;ftp=files:21");
    EXPECT_EQ(RegQueryValueEx(key, "ProxyOverride", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(RegistryTest, FontZoomKeyIsNeverCreatedByOpening) {
    HKEY key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, registrytest::kFontSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // Asking for full access does not make an open create the key, and the check below shows that
    // failed opens write no store file either.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, registrytest::kFontSettings, 0, KEY_ALL_ACCESS, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(hostfixture::Host(".platform/registry.reg")));

    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, registrytest::kFontSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    float zoom = 1.2f;
    // The float is stored as its four raw bytes, so the exact comparison after reading it back
    // holds.
    ASSERT_EQ(RegSetValueEx(key, "Font Zoom", 0, REG_BINARY, reinterpret_cast<BYTE*>(&zoom), 4), ERROR_SUCCESS);
    RegCloseKey(key);

    // Only the ASCII letters change case here; the Chinese characters between them have to match
    // byte for byte.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\brackwell corp\\Client Software\\VTQ股票分析软件\\font settings",
                           0, KEY_READ, &key),
              ERROR_SUCCESS);
    float read = 0;
    DWORD type = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(key, "Font Zoom", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(read, 1.2f);
    RegCloseKey(key);
    // Creating a key that exists opens it, and the disposition is how a caller tells the two
    // apart.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, registrytest::kFontSettings, 0, nullptr, 0, KEY_READ, nullptr, &key,
                             &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
}

TEST(RegistryTest, TheStoreIsAReadableFileAndSkipsWhatItCannotRead) {
    HKEY key = registrytest::CreateKey("Software\\Test");
    // The name needs both its quote and its backslash escaped in the file. The value, with its
    // line feed and GBK bytes, is written as hex(1), and its terminating zero is not among the
    // bytes.
    registrytest::SetString(key, "Quote\"Back\\", "C:\\JolenStar\\股\n");
    // An empty name is the key's default value, written as "@" in the file.
    registrytest::SetString(key, "", "default");
    RegCloseKey(key);
    EXPECT_EQ(hostfixture::ReadHost(".platform/registry.reg"),
              "[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\n[HKEY_CURRENT_USER\\Software\\Test]\n"
              "\"Quote\\\"Back\\\\\"=hex(1):43,3a,5c,4a,6f,6c,65,6e,53,74,61,72,5c,b9,c9,0a\n"
              "@=\"default\"\n\n");

    // The file is replaced behind the running store, and the next open must see the new contents.
    // A bad dword and a garbage line cost only themselves: the values before and after them still
    // load, and CRLF line ends are accepted.
    hostfixture::WriteHost(".platform/registry.reg",
                           "[HKEY_LOCAL_MACHINE\\software\\Tarvel\\KxOriel\\FilePath]\r\n"
                           "\"FileFullPath\"=\"C:\\\\JolenStar\\\\JolenStar.exe\"\r\n"
                           "\"Broken\"=dword:zz\r\n"
                           "garbage line\r\n"
                           "\"Bytes\"=hex:01,ff\r\n");
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Tarvel\\KxOriel\\FilePath", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char path[64];
    DWORD size = sizeof path;
    ASSERT_EQ(RegQueryValueEx(key, "FileFullPath", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(path, "C:\\JolenStar\\JolenStar.exe");
    EXPECT_EQ(RegQueryValueEx(key, "Broken", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    BYTE bytes[2] = {};
    size = sizeof bytes;
    ASSERT_EQ(RegQueryValueEx(key, "Bytes", nullptr, nullptr, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(bytes[1], 0xFF);
    RegCloseKey(key);
}

TEST(RegistryTest, RightsHandlesAndDeletionAnswerAsTheSystemDoes) {
    HKEY writable = registrytest::CreateKey("Software\\Toolbar Settings\\Sub");
    HKEY parent;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Toolbar Settings", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // The handle was opened with KEY_READ only, so writing through it is refused even though the
    // key itself is writable.
    EXPECT_EQ(registrytest::SetString(parent, "ToolBars-1", "x"), ERROR_ACCESS_DENIED);
    // A key that still has a subkey cannot be deleted; here "Sub" is in the way.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Toolbar Settings"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\None"), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(registrytest::SetString(writable, "v", "1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(writable, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(writable, "V"), ERROR_FILE_NOT_FOUND);
    // Deletes the key while another handle to it is open. That handle stays valid but answers
    // ERROR_KEY_DELETED, until closing it turns the answer into ERROR_INVALID_HANDLE.
    ASSERT_EQ(RegDeleteKey(parent, "sub"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(writable, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(registrytest::SetString(writable, "v", "1"), ERROR_KEY_DELETED);

    EXPECT_EQ(RegCloseKey(writable), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(writable), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(writable, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
}
