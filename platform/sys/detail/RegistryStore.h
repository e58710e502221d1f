#pragma once
// The registry stand-in: a tree of keys with typed values, kept in a text
// file in the platform's state folder and written through on every change.
// Key and value names compare without regard to ASCII case. The file reads
// like a registry export:
//     [HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]
//     "ProxyEnable"=dword:00000001
//     "ProxyServer"="http=proxy:8080;https=proxy:8080"
//     "Font Zoom"=hex:9a,99,99,3f
// Strings are GBK; other types are written as hex(type):bytes. Lines that
// cannot be read are skipped.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class RegistryStore {
public:
    struct Value {
        std::string name;
        DWORD type = 0;
        // String types hold their text without the terminating zero.
        std::string data;
    };
    struct Key {
        std::string path;  // "HKEY_CURRENT_USER\Software\..."
        std::vector<Value> values;

        Value* FindValue(std::string_view name);
        void SetValue(std::string_view name, DWORD type, std::string data);
        bool DeleteValue(std::string_view name);
    };

    // The stored tree (empty when the file is missing or unreadable).
    static RegistryStore Load();
    bool Save() const;

    Key* FindKey(std::string_view path);
    // Creates the key and its missing parents; created tells whether the
    // key itself is new.
    Key& CreateKey(std::string_view path, bool& created);
    bool HasSubKeys(std::string_view path) const;
    void DeleteKey(std::string_view path);

    // A key path joined and cleaned: parts split at "\", empty parts dropped.
    static std::string JoinPath(std::string_view base, std::string_view subKey);

    static RegistryStore FromText(std::string_view text);
    std::string ToText() const;

private:
    // Folded path -> key; sorted, so parents come before their children.
    std::map<std::string, Key> m_keys;
};

}  // namespace plat::detail
