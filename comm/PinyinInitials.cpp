#include "comm/PinyinInitials.h"

#include <algorithm>
#include <cstring>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The initials of a character's readings, in the order the file lists them.
using PinyinReadings = std::vector<char>;

struct PinyinTable {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    plat::SharedMutex lock;
    std::unordered_map<std::string, PinyinReadings, Hash, std::equal_to<>> readings;
};

PinyinTable& ThePinyinTable() {
    static PinyinTable table;
    return table;
}

void AddPinyinLetter(PinyinTable& table, std::string_view character, char letter) {
    PinyinReadings& readings = table.readings[std::string(character)];
    if (std::find(readings.begin(), readings.end(), letter) == readings.end()) readings.push_back(letter);
}

// A letter's section and key name.
struct LetterName {
    explicit LetterName(char letter) : text{letter, '\0'} {}
    char text[2];
};

void AddPinyinSection(PinyinTable& table, const CString& file, char letter) {
    const LetterName name(letter);
    const CString list = IniReadLongString(name.text, name.text, "", file);
    plat::ForEachPiece(list.str(), ",", [&](std::string_view character) { AddPinyinLetter(table, character, letter); });
}

// The characters of a name with their readings (empty for characters the
// table does not know).
std::vector<const PinyinReadings*> PinyinCharacters(const PinyinTable& table, const char* name, int length) {
    static const PinyinReadings kNoReadings;
    std::vector<const PinyinReadings*> characters;
    for (int i = 0; i < length;) {
        const bool wide = i + 1 < length && (name[i] & 0x80) && (name[i + 1] & 0x80);
        const int size = wide ? 2 : 1;
        const auto found = table.readings.find(std::string_view(name + i, static_cast<std::size_t>(size)));
        characters.push_back(found == table.readings.end() ? &kNoReadings : &found->second);
        i += size;
    }
    return characters;
}

// Writes one group of four letters; choose gives the letter of a
// character with readings.
template <class Choose>
void FillPinyinGroup(const std::vector<const PinyinReadings*>& characters, char* group, Choose choose) {
    int written = 0;
    for (const PinyinReadings* readings : characters) {
        if (written == 4) break;
        if (!readings->empty()) group[written++] = choose(*readings);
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
    PinyinTable& table = ThePinyinTable();
    const std::unique_lock guard(table.lock);
    table.readings.clear();
    const CString file = GetAppPath(kPathSetting) + kPinyinTableFile;
    if (!plat::PathExists(file.str())) return;
    for (char letter = 'A'; letter <= 'Z'; ++letter) AddPinyinSection(table, file, letter);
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
    FillPinyinGroup(characters, buffer, [&](const PinyinReadings& readings) {
        if (readings.size() >= 2 && several < 2) ++several;
        return readings.front();
    });
    if (several >= 1) {
        FillPinyinGroup(characters, buffer + 4, [](const PinyinReadings& readings) { return readings.back(); });
    }
    if (several == 2) {
        bool metFirst = false;
        FillPinyinGroup(characters, buffer + 8, [&](const PinyinReadings& readings) {
            if (readings.size() < 2) return readings[0];
            const char letter = metFirst ? readings[1] : readings[0];
            metFirst = true;
            return letter;
        });
        metFirst = false;
        FillPinyinGroup(characters, buffer + 12, [&](const PinyinReadings& readings) {
            if (readings.size() < 2 || metFirst) return readings[0];
            metFirst = true;
            return readings[1];
        });
    }
}
