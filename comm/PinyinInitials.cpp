#include "comm/PinyinInitials.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/base/TextPiecesApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileText.h"
#include "platform/sys/ProjectLock.h"

namespace {

// A character's readings: bit k stands for the initial 'A' + k. The table
// is read letter by letter, so a character's readings come in the order of
// their letters.
using PinyinReadings = std::uint32_t;

// The characters a name is looked up by: a single byte, or two bytes that
// both have their high bit set, as one number.
using PinyinKey = std::uint16_t;

struct PinyinEntry {
    PinyinKey character;
    PinyinReadings readings;
};

// The table sorted by character, one entry each: a few bytes a character
// where a node-based map took about a hundred, for the 20 000 characters
// of the table the program ships.
struct PinyinTable {
    plat::SharedMutex lock;
    std::vector<PinyinEntry> entries;
};

PinyinTable& ThePinyinTable() {
    static PinyinTable table;
    return table;
}

bool IsWideByte(char c) { return (c & 0x80) != 0; }

// The key of a character of the file; none for a text no name is looked
// up by.
std::optional<PinyinKey> PinyinKeyOf(std::string_view character) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(character[at]); };
    if (character.size() == 1) return byte(0);
    if (character.size() == 2 && IsWideByte(character[0]) && IsWideByte(character[1])) {
        return static_cast<PinyinKey>(byte(0) << 8 | byte(1));
    }
    return std::nullopt;
}

// A letter's section and key name.
struct LetterName {
    explicit LetterName(char letter) : text{letter, '\0'} {}
    char text[2];
};

void AddPinyinSection(std::vector<PinyinEntry>& entries, const CString& file, char letter) {
    const LetterName name(letter);
    const CString list = IniReadLongString(name.text, name.text, "", file);
    const PinyinReadings reading = PinyinReadings{1} << (letter - 'A');
    plat::ForEachPiece(list.str(), ",", [&](std::string_view character) {
        if (const auto key = PinyinKeyOf(character)) entries.push_back({*key, reading});
    });
}

// Sorts the entries and merges those of one character.
void MergePinyinEntries(std::vector<PinyinEntry>& entries) {
    std::ranges::stable_sort(entries, {}, &PinyinEntry::character);
    std::size_t kept = 0;
    for (const PinyinEntry& entry : entries) {
        if (kept > 0 && entries[kept - 1].character == entry.character) {
            entries[kept - 1].readings |= entry.readings;
        } else {
            entries[kept++] = entry;
        }
    }
    entries.resize(kept);
    entries.shrink_to_fit();
}

PinyinReadings FindReadings(const PinyinTable& table, std::string_view character) {
    const auto key = PinyinKeyOf(character);
    if (!key) return 0;
    const auto found = std::ranges::lower_bound(table.entries, *key, {}, &PinyinEntry::character);
    return found != table.entries.end() && found->character == *key ? found->readings : 0;
}

// The readings of a name's characters (none for characters the table does
// not know).
std::vector<PinyinReadings> PinyinCharacters(const PinyinTable& table, const char* name, int length) {
    std::vector<PinyinReadings> characters;
    for (int i = 0; i < length;) {
        const bool wide = i + 1 < length && IsWideByte(name[i]) && IsWideByte(name[i + 1]);
        const int size = wide ? 2 : 1;
        characters.push_back(FindReadings(table, std::string_view(name + i, static_cast<std::size_t>(size))));
        i += size;
    }
    return characters;
}

int ReadingCount(PinyinReadings readings) { return std::popcount(readings); }
char FirstReading(PinyinReadings readings) { return static_cast<char>('A' + std::countr_zero(readings)); }
char SecondReading(PinyinReadings readings) { return FirstReading(readings & (readings - 1)); }
char LastReading(PinyinReadings readings) { return static_cast<char>('A' + 31 - std::countl_zero(readings)); }

// Writes one group of four letters; choose gives the letter of a
// character with readings.
template <class Choose>
void FillPinyinGroup(const std::vector<PinyinReadings>& characters, char* group, Choose choose) {
    int written = 0;
    for (const PinyinReadings readings : characters) {
        if (written == 4) break;
        if (readings != 0) group[written++] = choose(readings);
    }
}

// A letter's list as the file holds it, without zero bytes: they are no
// characters, and a list written back with one would end at it.
std::string ListedPinyinCharacters(const CString& file, const LetterName& name) {
    std::string listed(IniReadLongString(name.text, name.text, "", file).str());
    std::erase(listed, '\0');
    return listed;
}

}  // namespace

void LoadPinyinTable() {
    std::vector<PinyinEntry> entries;
    const CString file = GetAppPath(kPathSetting) + kPinyinTableFile;
    if (plat::PathExists(file.str())) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) AddPinyinSection(entries, file, letter);
        MergePinyinEntries(entries);
    }
    PinyinTable& table = ThePinyinTable();
    const std::unique_lock guard(table.lock);
    table.entries = std::move(entries);
}

PinyinLetters PinyinLettersOf(std::string_view tableText) {
    const plat::ProfileText text{std::string(tableText)};
    PinyinLetters letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const LetterName name(letter);
        plat::ForEachPiece(text.Value(name.text, name.text), ",",
                           [&](std::string_view character) { letters[letter].emplace_back(character); });
    }
    return letters;
}

bool AddPinyinLetters(const CString& file, const PinyinLetters& letters) {
    bool written = true;
    for (const auto& [letter, characters] : letters) {
        const LetterName name(letter);
        const std::string listed = ListedPinyinCharacters(file, name);
        std::unordered_set<std::string_view> known;
        plat::ForEachPiece(listed, ",", [&](std::string_view character) { known.insert(character); });
        std::string list = listed;
        const std::size_t before = list.size();
        for (const std::string& character : characters) {
            if (!known.insert(character).second) continue;
            if (!list.empty()) list += ',';
            list += character;
        }
        if (list.size() == before) continue;
        written = IniWriteSectionValues(name.text, {{CString(name.text), CString(std::move(list))}}, file) && written;
    }
    return written;
}

void BuildPinyinInitials(const char* name, char* buffer, int length) {
    if (buffer == nullptr) return;
    std::memset(buffer, 0, kPinyinInitialsLength);
    if (name == nullptr || length <= 0) return;

    PinyinTable& table = ThePinyinTable();
    const std::shared_lock guard(table.lock);
    const auto characters = PinyinCharacters(table, name, length);

    int several = 0;  // characters with several readings, counted up to 2
    FillPinyinGroup(characters, buffer, [&](PinyinReadings readings) {
        if (ReadingCount(readings) >= 2 && several < 2) ++several;
        return FirstReading(readings);
    });
    if (several >= 1) FillPinyinGroup(characters, buffer + 4, LastReading);
    if (several == 2) {
        bool metFirst = false;
        FillPinyinGroup(characters, buffer + 8, [&](PinyinReadings readings) {
            if (ReadingCount(readings) < 2) return FirstReading(readings);
            const char letter = metFirst ? SecondReading(readings) : FirstReading(readings);
            metFirst = true;
            return letter;
        });
        metFirst = false;
        FillPinyinGroup(characters, buffer + 12, [&](PinyinReadings readings) {
            if (ReadingCount(readings) < 2 || metFirst) return FirstReading(readings);
            metFirst = true;
            return SecondReading(readings);
        });
    }
}
