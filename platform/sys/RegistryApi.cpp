/*
 * Implements the Win32 registry functions on top of detail::RegistryStore, with no stored data
 * kept in memory between calls. A call first resolves its handle to a path and access mask, then
 * takes StoreLock, loads the store, finds the key by path and, if it changed something, saves
 * before the lock is released. Since handles hold paths and not keys, deleting a key leaves its
 * open handles in the table, and each use looks the key up again. Errors come back as the result,
 * with a failed save passing on GetLastError.
 */
#include "platform/sys/RegistryApi.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/HandleTable.h"
#include "platform/sys/detail/RegistryStore.h"
#include "platform/sys/detail/TextArgument.h"

namespace plat {
namespace detail {
namespace {

// What a handle stands for: the full path from the root's name down, and the rights that the value
// functions check at each use.
struct OpenKey {
    std::string path;
    REGSAM access = 0;
};

// Also serves as the test for a predefined root: null for other values, which must then be found
// in OpenKeys.
const char* RootName(DWORD value) {
    switch (value) {
    case 0x80000000u: return "HKEY_CLASSES_ROOT";
    case 0x80000001u: return "HKEY_CURRENT_USER";
    case 0x80000002u: return "HKEY_LOCAL_MACHINE";
    case 0x80000003u: return "HKEY_USERS";
    case 0x80000004u: return "HKEY_PERFORMANCE_DATA";
    case 0x80000005u: return "HKEY_CURRENT_CONFIG";
    default: return nullptr;
    }
}

// Every operation loads, changes and saves the store under this lock, so
// the file is always current (write-through).
std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}

// Built at the first call, so it is ready even when a registry function runs during static
// initialisation.
detail::HandleTable<HKEY, OpenKey>& OpenKeys() {
    static detail::HandleTable<HKEY, OpenKey> table;
    return table;
}

// The open key of a handle; the predefined roots are always open.
std::optional<OpenKey> FindOpenKey(HKEY key) {
    // Roots get full access without a table entry, so they need no opening and pass the later
    // access checks.
    if (const char* root = RootName(key.value)) return OpenKey{root, KEY_ALL_ACCESS};
    std::optional<OpenKey> found;
    OpenKeys().With(key, [&](const OpenKey& open) { found = open; });
    return found;
}

// Root keys always exist; their paths have no separator.
bool IsRootPath(const std::string& path) { return path.find('\\') == std::string::npos; }

// Decides both the cut at the first zero when storing and the added zero when reading, so the two
// stay in step.
bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The stored form of a value's bytes: string types keep their text up to
// the first zero.
std::string StoredData(DWORD type, const BYTE* data, DWORD size) {
    // The length is forced to 0 for null data, so the pointer is not read.
    std::string bytes(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size);
    if (IsStringType(type)) bytes = bytes.substr(0, bytes.find('\0'));
    return bytes;
}

// Opens the key at the open key's path plus subKey; with create, makes it.
LONG OpenOrCreate(HKEY parent, LPCTSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition) {
    // Checked before anything is loaded or created, so a call that cannot hand back a key leaves
    // the store alone.
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    std::optional<OpenKey> base = FindOpenKey(parent);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = detail::RegistryStore::JoinPath(base->path, TextArgument(subKey));
    std::lock_guard<std::mutex> guard(StoreLock());
    detail::RegistryStore store = detail::RegistryStore::Load();
    // Roots are let through without a lookup, because the store may hold no entry for them.
    bool exists = IsRootPath(path) || store.FindKey(path) != nullptr;
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (!exists) {
        bool created = false;
        store.CreateKey(path, created);
        // A failed save ends the call before *result and *disposition are written.
        if (!store.Save()) return static_cast<LONG>(GetLastError());
    }
    *result = OpenKeys().Add(OpenKey{path, access});
    // Uses exists as it was before CreateKey, so a key made by this call reports
    // REG_CREATED_NEW_KEY.
    if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

// Runs change on the open key's stored key and saves; the key must have
// been opened with KEY_SET_VALUE.
template <class Change>
LONG ChangeKey(HKEY key, Change change) {
    // The handle and its rights are checked before the lock and the load, so a refused call never
    // reads the store.
    std::optional<OpenKey> open = FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(StoreLock());
    detail::RegistryStore store = detail::RegistryStore::Load();
    bool created = false;
    // Only a root is created here when absent. Any other missing key was deleted after it was
    // opened, and gives null.
    detail::RegistryStore::Key* stored = IsRootPath(open->path) ? &store.CreateKey(open->path, created)
                                                        : store.FindKey(open->path);
    if (stored == nullptr) return ERROR_KEY_DELETED;
    LONG result = change(*stored);
    // Saved only after success; on failure the altered local copy is dropped.
    if (result == ERROR_SUCCESS && !store.Save()) return static_cast<LONG>(GetLastError());
    return result;
}

}  // namespace
}  // namespace detail
}  // namespace plat

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return plat::detail::OpenOrCreate(key, subKey, access, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition) {
    return plat::detail::OpenOrCreate(key, subKey, access, true, result, disposition);
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // Reports in stages: the type as soon as the value is found, then the size, and the bytes
    // last, so a caller can ask for the size with null data and call again with a large enough
    // buffer.
    std::optional<plat::detail::OpenKey> open = plat::detail::FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(plat::detail::StoreLock());
    plat::detail::RegistryStore store = plat::detail::RegistryStore::Load();
    plat::detail::RegistryStore::Key* stored = store.FindKey(open->path);
    // For a root, a missing stored key means only that no value was ever written there, hence the
    // plain not-found result.
    if (stored == nullptr) return plat::detail::IsRootPath(open->path) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    const plat::detail::RegistryStore::Value* value = stored->FindValue(plat::detail::TextArgument(valueName));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    std::string bytes = value->data;
    // The stored text has no terminator, so an empty string still reads back as 1 byte.
    if (plat::detail::IsStringType(value->type)) bytes += '\0';
    if (type != nullptr) *type = value->type;
    if (dataSize == nullptr) return ERROR_SUCCESS;
    // Taken from the caller's room before the next line replaces it with the size needed: room 4
    // for a 4-byte REG_DWORD fits, room 3 does not.
    bool fits = *dataSize >= bytes.size();
    *dataSize = static_cast<DWORD>(bytes.size());
    if (data == nullptr) return ERROR_SUCCESS;
    if (!fits) return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    // Reduces the data to its stored form before ChangeKey takes the lock; the lambda then only
    // has to put it in the key.
    std::string bytes = plat::detail::StoredData(type, data, dataSize);
    return plat::detail::ChangeKey(key, [&](plat::detail::RegistryStore::Key& stored) {
        stored.SetValue(plat::detail::TextArgument(valueName), type, bytes);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName) {
    return plat::detail::ChangeKey(key, [&](plat::detail::RegistryStore::Key& stored) {
        // ERROR_FILE_NOT_FOUND tells ChangeKey that nothing changed, so the file is not rewritten.
        return static_cast<LONG>(stored.DeleteValue(plat::detail::TextArgument(valueName)) ? ERROR_SUCCESS
                                                                                    : ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
    std::optional<plat::detail::OpenKey> open = plat::detail::FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    std::string path = plat::detail::RegistryStore::JoinPath(open->path, plat::detail::TextArgument(subKey));
    // Refuses to delete a root, recognised by a path without a separator.
    if (plat::detail::IsRootPath(path)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(plat::detail::StoreLock());
    plat::detail::RegistryStore store = plat::detail::RegistryStore::Load();
    if (store.FindKey(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    // Deleting a key that has sub-keys would need a recursive delete, which this call does not do.
    if (store.HasSubKeys(path)) return ERROR_ACCESS_DENIED;
    // Handles open on this path stay valid in the table, but reading or changing values through
    // them now gives ERROR_KEY_DELETED, until the key is created again.
    store.DeleteKey(path);
    return store.Save() ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}

// Roots are accepted but not removed, since they are always open; for the rest, a handle not in
// the table is an error.
LONG RegCloseKey(HKEY key) {
    if (plat::detail::RootName(key.value) != nullptr || plat::detail::OpenKeys().Remove(key)) return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}
