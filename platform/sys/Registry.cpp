/*
 * Answers the Win32 registry calls from a RegistryStore that each operation loads afresh and,
 * after a successful change, saves. An open handle stands only for a path and an access mask:
 * FindOpenKey turns it into an OpenKey, and the key itself is looked up by path under StoreLock. A
 * handle can therefore outlive its key, and the value calls then answer ERROR_KEY_DELETED.
 * OpenOrCreate holds the steps shared by opening and creating, ChangeKey those shared by setting
 * and deleting a value.
 */
#include "platform/sys/Registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sys/HandleTable.h"
#include "platform/sys/LastError.h"
#include "platform/sys/RegistryStore.h"

namespace plat {
namespace registry {
namespace {

struct OpenKey {
    std::string path;
    // The mask asked for at opening; reading a value tests KEY_QUERY_VALUE in it, changing one
    // tests KEY_SET_VALUE.
    REGSAM access = 0;
};

// Null means the value is no predefined root, which sends FindOpenKey on to the handle table.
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

HandleTable<HKEY, OpenKey>& OpenKeys() {
    static HandleTable<HKEY, OpenKey> table;
    return table;
}

// The open key of a handle; the predefined roots are always open.
std::optional<OpenKey> FindOpenKey(HKEY key) {
    if (const char* root = RootName(key.value)) return OpenKey{root, KEY_ALL_ACCESS};
    // The entry is copied out, so callers use their own path and mask after With returns; it stays
    // empty for an unknown handle.
    std::optional<OpenKey> found;
    OpenKeys().With(key, [&](const OpenKey& open) { found = open; });
    return found;
}

// A string_view must not be built from a null pointer, so a null name becomes the empty one.
std::string_view Text(LPCTSTR text) { return text == nullptr ? std::string_view() : std::string_view(text); }

// Root keys always exist; their paths have no separator.
bool IsRootPath(const std::string& path) { return path.find('\\') == std::string::npos; }

// REG_MULTI_SZ is left out on purpose of the cut in StoredData: its inner zeros separate strings,
// and cutting at the first would lose the rest.
bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The stored form of a value's bytes: string types keep their text up to
// the first zero.
std::string StoredData(DWORD type, const BYTE* data, DWORD size) {
    // Null data gives an empty value whatever size says.
    std::string bytes(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size);
    // The bytes "ab\0" are stored as "ab"; text without a zero is kept whole, since find then
    // gives npos.
    if (IsStringType(type)) bytes = bytes.substr(0, bytes.find('\0'));
    return bytes;
}

// Opens the key at the open key's path plus subKey; with create, makes it.
LONG OpenOrCreate(HKEY parent, LPCTSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    std::optional<OpenKey> base = FindOpenKey(parent);
    if (!base) return ERROR_INVALID_HANDLE;
    std::string path = RegistryStore::JoinPath(base->path, Text(subKey));
    std::lock_guard<std::mutex> guard(StoreLock());
    RegistryStore store = RegistryStore::Load();
    // A root counts as existing even when the store holds no key for it, so opening one never
    // saves.
    bool exists = IsRootPath(path) || store.FindKey(path) != nullptr;
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (!exists) {
        bool created = false;
        store.CreateKey(path, created);
        // Returning here, before the handle is added, keeps the caller from getting a handle to a
        // key that was not saved.
        if (!store.Save()) return static_cast<LONG>(GetLastError());
    }
    *result = OpenKeys().Add(OpenKey{path, access});
    if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

// Runs change on the open key's stored key and saves; the key must have
// been opened with KEY_SET_VALUE.
template <class Change>
LONG ChangeKey(HKEY key, Change change) {
    std::optional<OpenKey> open = FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(StoreLock());
    RegistryStore store = RegistryStore::Load();
    bool created = false;
    // A root may have no stored key yet, so it is made on demand to take a value. Other keys are
    // only looked up: a write through an old handle must not bring a deleted key back.
    RegistryStore::Key* stored = IsRootPath(open->path) ? &store.CreateKey(open->path, created)
                                                        : store.FindKey(open->path);
    if (stored == nullptr) return ERROR_KEY_DELETED;
    LONG result = change(*stored);
    // When change fails, the file stays as it was, because only this loaded copy was touched.
    if (result == ERROR_SUCCESS && !store.Save()) return static_cast<LONG>(GetLastError());
    return result;
}

}  // namespace
}  // namespace registry
}  // namespace plat

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return plat::registry::OpenOrCreate(key, subKey, access, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition) {
    return plat::registry::OpenOrCreate(key, subKey, access, true, result, disposition);
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    namespace rg = plat::registry;
    std::optional<rg::OpenKey> open = rg::FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if ((open->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
    // Without dataSize the room in the buffer is unknown, so nothing could be copied within
    // bounds.
    if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(rg::StoreLock());
    plat::RegistryStore store = plat::RegistryStore::Load();
    plat::RegistryStore::Key* stored = store.FindKey(open->path);
    // A root without a stored key still exists but has no values, so it is the value that is
    // missing, not the key.
    if (stored == nullptr) return rg::IsRootPath(open->path) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    const plat::RegistryStore::Value* value = stored->FindValue(rg::Text(valueName));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    std::string bytes = value->data;
    // Puts back the zero that StoredData cut off, so it counts in the size: "ab" reads as 3 bytes.
    if (rg::IsStringType(value->type)) bytes += '\0';
    if (type != nullptr) *type = value->type;
    if (dataSize == nullptr) return ERROR_SUCCESS;
    // Must be compared before *dataSize is overwritten with the size needed. With room for 2 bytes
    // and "ab" stored, fits is false, *dataSize becomes 3 and the result is ERROR_MORE_DATA, with
    // the buffer untouched.
    bool fits = *dataSize >= bytes.size();
    *dataSize = static_cast<DWORD>(bytes.size());
    if (data == nullptr) return ERROR_SUCCESS;
    if (!fits) return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    std::string bytes = plat::registry::StoredData(type, data, dataSize);
    return plat::registry::ChangeKey(key, [&](plat::RegistryStore::Key& stored) {
        stored.SetValue(plat::registry::Text(valueName), type, bytes);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName) {
    return plat::registry::ChangeKey(key, [&](plat::RegistryStore::Key& stored) {
        // The error for a missing value also makes ChangeKey skip the save.
        return static_cast<LONG>(stored.DeleteValue(plat::registry::Text(valueName)) ? ERROR_SUCCESS
                                                                                    : ERROR_FILE_NOT_FOUND);
    });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
    namespace rg = plat::registry;
    std::optional<rg::OpenKey> open = rg::FindOpenKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    std::string path = plat::RegistryStore::JoinPath(open->path, rg::Text(subKey));
    // A joined path with no separator is a predefined root, which cannot be deleted.
    if (rg::IsRootPath(path)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(rg::StoreLock());
    plat::RegistryStore store = plat::RegistryStore::Load();
    if (store.FindKey(path) == nullptr) return ERROR_FILE_NOT_FOUND;
    // Nothing is deleted recursively: the caller has to remove the sub-keys first.
    if (store.HasSubKeys(path)) return ERROR_ACCESS_DENIED;
    store.DeleteKey(path);
    return store.Save() ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}

// Closing a predefined root succeeds and changes nothing, as roots are never in the table; another
// handle must still be there to be removed.
LONG RegCloseKey(HKEY key) {
    if (plat::registry::RootName(key.value) != nullptr || plat::registry::OpenKeys().Remove(key)) return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}
