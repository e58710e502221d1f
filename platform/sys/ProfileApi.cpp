/*
 * Serves INI reads and edits through the shared IniFileCache. A read that reaches the file passes
 * a callback to ReadProfile, which runs it on the file's document and then sets the last error;
 * the callback has to copy its answer into the caller's buffer or an owning string before it
 * returns. A write checks its arguments first, then hands EditProfile an edit that changes the
 * document. Single texts and zero-separated lists have their own copy helpers, which cut what does
 * not fit.
 */
#include "platform/sys/ProfileApi.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/LastErrorApi.h"
#include "platform/sys/detail/IniDocument.h"
#include "platform/sys/detail/IniFileCache.h"

namespace {

// Copies text, cut to fit with its zero; returns the length copied.
DWORD CopyProfileText(std::string_view text, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    // size is at least 1 here, so size - 1 cannot wrap. "hello" into 4 bytes copies "hel" and
    // returns 3.
    const DWORD length = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

// Copies names as a zero-separated list ended by a second zero; a list too
// long is cut inside its last name and returns size - 2.
template <class Names>
DWORD CopyProfileList(const Names& names, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    // One byte has no room for two zeros, and size - 2 below would wrap around.
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    DWORD pos = 0;
    for (std::string_view name : names) {
        // A name needs room for itself, its zero and the zero that closes the list. With size 8,
        // "abc" fills bytes 0 to 3 and pos is 4; "defg" then needs 4 + 4 + 1 = 9, more than 7, so
        // only "de" is copied, bytes 6 and 7 become zero and 6 is returned.
        if (pos + name.size() + 1 > size - 1) {
            // pos is at most size - 1, just after the last name that fit.
            if (pos < size - 1) std::memcpy(buffer + pos, name.data(), size - 2 - pos);
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += static_cast<DWORD>(name.size());
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    // An empty list still ends with two zeros; size is at least 2 at this point.
    if (pos == 0) buffer[1] = '\0';
    return pos;
}

// Runs read on the file; a missing file reads as empty, with last error
// ERROR_FILE_NOT_FOUND.
template <class F>
auto ReadProfile(LPCSTR file, F read) {
    // The call inside decltype is not run; it only gives the result's type, which must be
    // default-constructible.
    decltype(read(plat::detail::IniDocument())) result{};
    bool exists = false;
    if (file != nullptr) {
        exists = plat::detail::IniFileCache::Instance().Read(file, [&](const plat::detail::IniDocument& ini) { result = read(ini); });
    } else {
        result = read(plat::detail::IniDocument());
    }
    // Set after the callback has run, so the caller sees whether the file existed and not an error
    // left by an earlier call.
    SetLastError(exists ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    return result;
}

BOOL EditProfile(LPCSTR file, const std::function<bool(plat::detail::IniDocument&)>& edit) {
    return plat::detail::IniFileCache::Instance().Write(file, edit) ? TRUE : FALSE;
}

BOOL RefuseProfileWrite() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Only the end is trimmed: "  a \t" becomes "  a". The result is a view into the caller's default,
// or an empty one for null.
std::string_view DefaultWithoutTrailingBlanks(LPCSTR defaultValue) {
    std::string_view text = defaultValue != nullptr ? defaultValue : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "a=1", zero, "b=2", zero, zero gives two views; the first empty string ends the walk. The views
// point into lines, which must outlive them.
std::vector<std::string_view> SplitZeroList(LPCSTR lines) {
    std::vector<std::string_view> split;
    for (const char* p = lines; *p != '\0'; p += std::strlen(p) + 1) split.emplace_back(p);
    return split;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR file) {
    return ReadProfile(file, [&](const plat::detail::IniDocument& ini) {
        // A null section is tested first, so the key is not looked at when both are null.
        if (section == nullptr) return CopyProfileList(ini.SectionNames(), buffer, size);
        if (key == nullptr) return CopyProfileList(ini.KeyNames(section), buffer, size);
        auto value = ini.Value(section, key);
        return CopyProfileText(value ? *value : DefaultWithoutTrailingBlanks(defaultValue), buffer, size);
    });
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
    // Answers without reading the file, so the last error keeps its value.
    if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
    // Copied into a string because the view belongs to a document that is only lent to the
    // callback. A missing value becomes empty here, so both cases give the default below.
    const std::string value = ReadProfile(file, [&](const plat::detail::IniDocument& ini) {
        return std::string(ini.Value(section, key).value_or(""));
    });
    return value.empty() ? static_cast<UINT>(defaultValue) : plat::detail::ParseIniInt(value);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    // Gives an empty list without touching the file or the last error.
    if (section == nullptr) return CopyProfileList(std::vector<std::string_view>(), buffer, size);
    return ReadProfile(file, [&](const plat::detail::IniDocument& ini) {
        return CopyProfileList(ini.SectionLines(section), buffer, size);
    });
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file) {
    // The null section selects the list of names, so the null key and default are never used.
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr && key == nullptr && value == nullptr) return TRUE;  // a flush: writes are never held
    if (file == nullptr || section == nullptr || !plat::detail::IniDocument::IsStorableSection(section)) {
        return RefuseProfileWrite();
    }
    // Edits own what they write: a batch (ProfileBatch.h) keeps them.
    std::string name(section);
    // The null tests for key and value come before their storable checks, since null means
    // deletion here and is not a text to check.
    if (key == nullptr) {
        return EditProfile(file, [name](plat::detail::IniDocument& ini) { return ini.DeleteSection(name); });
    }
    if (!plat::detail::IniDocument::IsStorableKey(key)) return RefuseProfileWrite();
    if (value == nullptr) {
        return EditProfile(file, [name, k = std::string(key)](plat::detail::IniDocument& ini) { return ini.DeleteKey(name, k); });
    }
    if (!plat::detail::IniDocument::IsStorableValue(value)) return RefuseProfileWrite();
    return EditProfile(file, [name, k = std::string(key), v = std::string(value)](plat::detail::IniDocument& ini) {
        return ini.SetValue(name, k, v);
    });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file) {
    if (file == nullptr || section == nullptr || !plat::detail::IniDocument::IsStorableSection(section)) {
        return RefuseProfileWrite();
    }
    std::string name(section);
    if (lines == nullptr) {
        return EditProfile(file, [name](plat::detail::IniDocument& ini) { return ini.DeleteSection(name); });
    }
    std::vector<std::string> split;
    // All lines are checked before any edit is made, so one bad line leaves the whole section as
    // it was.
    for (std::string_view line : SplitZeroList(lines)) {
        if (!plat::detail::IniDocument::IsStorableLine(line)) return RefuseProfileWrite();
        split.emplace_back(line);
    }
    // The edit owns the strings and builds its views only when it runs; views into lines could
    // dangle if a batch runs the edit later.
    return EditProfile(file, [name, split = std::move(split)](plat::detail::IniDocument& ini) {
        return ini.ReplaceSection(name, std::vector<std::string_view>(split.begin(), split.end()));
    });
}

namespace plat {

std::vector<std::string> GetProfileSectionValues(std::string_view section, LPCSTR file) {
    return ReadProfile(file, [&](const detail::IniDocument& ini) {
        const std::vector<std::string_view> values = ini.KeyValues(section);
        // Copied while the document is still lent to the callback, so the result holds no views
        // into it.
        return std::vector<std::string>(values.begin(), values.end());
    });
}

}  // namespace plat
