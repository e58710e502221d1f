/*
 * Moves the three hot-key tables to and from one binary archive. Both directions go through a
 * memory file: loading parses the whole content into a HotKeyFileContent before the tables take
 * it, and saving builds all bytes before the file on disk is replaced. ReadHotKeyContent and
 * WriteHotKeyContent have to agree field by field, because the archive carries no names or types.
 * The layout is a header of four words, then entries, names and keys, each list preceded by its
 * count.
 */
#include "chart/core/HotKeyFileApi.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyTables.h"
#include "foundation/RunLog.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CException.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// Written at the start of each file. Reading skips as many words without comparing them, so a
// change of the length here shifts all that follows.
constexpr DWORD kHotKeyFileHeader[] = {0, 1, 0, 0};

// What a hot-key file holds, read whole before the tables take any of it.
struct HotKeyFileContent {
    // Owned here until TakeHotKeyContent moves them out; if reading fails they are freed with this
    // object.
    std::vector<std::unique_ptr<HotKeyEntry>> entries;
    std::vector<std::pair<CString, int>> names;
    std::vector<std::pair<DWORD, int>> keys;
};

int ReadHotKeyInt(CArchive& ar) {
    LONG value = 0;
    ar >> value;
    return value;
}

DWORD ReadHotKeyDword(CArchive& ar) {
    DWORD count = 0;
    ar >> count;
    return count;
}

// Counts are not trusted for allocation: records are read one by one, and
// a file shorter than its counts say ends the read with an exception.
HotKeyFileContent ReadHotKeyContent(CArchive& ar) {
    HotKeyFileContent content;
    for (std::size_t i = 0; i < std::size(kHotKeyFileHeader); ++i) ReadHotKeyDword(ar);
    for (DWORD n = ReadHotKeyDword(ar); n > 0; --n) {
        auto entry = std::make_unique<HotKeyEntry>();
        entry->actionId = ReadHotKeyInt(ar);
        // The key's two halves are read as separate WORDs, modifiers first, unlike the key list
        // below, which holds the joined table key as one DWORD.
        ar >> entry->actionName >> entry->pageName >> entry->key.modifiers >> entry->key.keyCode;
        content.entries.push_back(std::move(entry));
    }
    for (DWORD n = ReadHotKeyDword(ar); n > 0; --n) {
        CString name;
        ar >> name;
        content.names.emplace_back(name, ReadHotKeyInt(ar));
    }
    for (DWORD n = ReadHotKeyDword(ar); n > 0; --n) {
        // Read in a statement of its own: as two arguments of one call, the key and the action
        // could be read in either order.
        const DWORD key = ReadHotKeyDword(ar);
        content.keys.emplace_back(key, ReadHotKeyInt(ar));
    }
    return content;
}

// Adds what the file held; a name or key met before keeps its action.
void TakeHotKeyContent(HotKeyFileContent& content, HotKeyTables& tables) {
    for (auto& entry : content.entries) tables.entries.push_back(std::move(entry));
    // Only receives what Lookup finds; its value is not used.
    int held = 0;
    for (const auto& [name, id] : content.names) {
        if (!tables.names.Lookup(name, held)) tables.names.SetAt(name, id);
    }
    for (const auto& [key, id] : content.keys) {
        if (!tables.keys.Lookup(key, held)) tables.keys.SetAt(key, id);
    }
}

// The casts fix the stored width at 32 bits whatever the size of the containers' counts, matching
// ReadHotKeyDword and ReadHotKeyInt.
void WriteHotKeyContent(CArchive& ar, const HotKeyTables& tables) {
    for (DWORD value : kHotKeyFileHeader) ar << value;
    ar << static_cast<DWORD>(tables.entries.size());
    for (const auto& entry : tables.entries) {
        ar << static_cast<LONG>(entry->actionId) << entry->actionName << entry->pageName << entry->key.modifiers
           << entry->key.keyCode;
    }
    ar << static_cast<DWORD>(tables.names.GetCount());
    CString name;
    DWORD key = 0;
    int id = 0;
    // GetNextAssoc moves pos on and sets it to null after the last pair, so the loop has no step
    // of its own.
    for (POSITION pos = tables.names.GetStartPosition(); pos != nullptr;) {
        tables.names.GetNextAssoc(pos, name, id);
        ar << name << static_cast<LONG>(id);
    }
    ar << static_cast<DWORD>(tables.keys.GetCount());
    for (POSITION pos = tables.keys.GetStartPosition(); pos != nullptr;) {
        tables.keys.GetNextAssoc(pos, key, id);
        ar << key << static_cast<LONG>(id);
    }
}

BOOL LoadHotKeys(const CString& path) {
    ResetHotKeys();
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    // The tables are already empty here, without default entries, and the file is not renamed, as
    // it could not be read at all.
    if (!bytes) return FALSE;
    // The memory file reads straight from the buffer of bytes, which has to outlive it.
    CMemFile file(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
    try {
        CArchive ar(&file, CArchive::load);
        // An exception in here leaves the tables empty rather than half filled, since nothing has
        // been handed to them yet.
        HotKeyFileContent content = ReadHotKeyContent(ar);
        TakeHotKeyContent(content, GetHotKeyTables());
        return TRUE;
    } catch (CException* error) {
        error->Delete();
    }
    // Kept aside rather than deleted, so the user's keys can still be had.
    WriteErrorLine(kLogModuleChart, "HotKey", __LINE__, "The hot-key file " + path + " is damaged");
    // MoveFile fails when the target exists, so the copy kept from an earlier failure goes first.
    DeleteFile(path + ".bad");
    MoveFile(path, path + ".bad");
    return FALSE;
}

BOOL SaveHotKeys(const CString& path) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteHotKeyContent(ar, GetHotKeyTables());
        // Closing flushes the archive's buffer into the memory file; before that, GetLength could
        // miss the last bytes.
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return plat::ReplaceFileContents(path.str(), bytes) ? TRUE : FALSE;
}

}  // namespace

BOOL LoadSaveHotKeys(const CString& path, BOOL load) { return load ? LoadHotKeys(path) : SaveHotKeys(path); }
