/*
 * Keeps one process-wide map from id to text, filled by Register and read through Find, with a
 * mutex around each access. The map holds the callers' pointers, so what Find returns outlives the
 * lock only because registered texts have static storage.
 */
#include "platform/core/StringTable.h"

#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/base/GbkText.h"

namespace plat {
namespace {

struct StringTableData {
    std::mutex lock;
    std::unordered_map<UINT, const char*> texts;
};

StringTableData& StringTableTexts() {
    // Built on first use, so a registrar in another source file can run before this file's own
    // statics are initialised.
    static StringTableData data;
    return data;
}

}  // namespace

void StringTable::Register(const Entry* entries, std::size_t count) {
    auto& data = StringTableTexts();
    std::lock_guard guard(data.lock);
    for (std::size_t i = 0; i < count; ++i) data.texts.emplace(entries[i].id, entries[i].text);
}

const char* StringTable::Find(UINT id) {
    auto& data = StringTableTexts();
    std::lock_guard guard(data.lock);
    auto it = data.texts.find(id);
    return it == data.texts.end() ? nullptr : it->second;
}

BOOL StringTable::Load(UINT id, CString& text) {
    const char* found = Find(id);
    if (found == nullptr) return FALSE;
    text = found;
    return TRUE;
}

}  // namespace plat

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    (void)instance;
    const char* found = plat::StringTable::Find(id);
    if (found == nullptr || buffer == nullptr || bufferMax <= 0) return 0;
    std::string_view text(found);
    std::size_t length = 0;
    // Advances by whole characters: with two double-byte characters and bufferMax 4 the limit is 3
    // bytes, so 2 are copied and the terminator goes to index 2.
    while (length < text.size()) {
        std::size_t next = length + plat::GbkCharLength(text, length);
        if (next > static_cast<std::size_t>(bufferMax - 1)) break;
        length = next;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
