/*
 * Turns coded quote values into words through one store of three maps that share the market key.
 * LoadValueTextIndex must run first, since loading and lookup both pass over a market that is not
 * listed. LoadMarketValueTexts then reads a market's file on demand, while GetValueText only looks
 * in memory and never loads. MarkValueTextsForReload clears just the loaded flag, so the old texts
 * keep answering until the next load replaces or drops them.
 */
#include "comm/MarketValueTexts.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "comm/MarketType.h"
#include "comm/ServerDataFiles.h"
#include "comm/ValueTextIndex.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/sys/FileSystem.h"

namespace {

using MarketTextMap = std::unordered_map<std::string, CString>;

struct ValueTextStore {
    // Listed markets: whether their texts are loaded.
    std::unordered_map<std::string, bool> loaded;
    // Listed markets: their text files in the settings folder.
    std::unordered_map<std::string, CString> files;
    // Markets with texts: field name + "-" + value -> text.
    std::unordered_map<std::string, MarketTextMap> texts;
};

ValueTextStore& ValueTexts() {
    static ValueTextStore store;
    return store;
}

// Field "F" with the piece "1=Open" gives the key "F-1" and the text "Open". Only the first "="
// divides, so a text may contain others; a piece without one, or with nothing before it, is
// skipped. A repeated value keeps its last text.
void AddFieldTexts(const CString& field, const CString& items, MarketTextMap& texts) {
    std::vector<CString> pieces;
    SplitString(items, "\x02", pieces);
    for (const CString& item : pieces) {
        const int equals = item.Find('=');
        if (equals < 1) continue;
        texts[(field + "-" + item.Left(equals)).str()] = item.Mid(equals + 1);
    }
}

void ReadMarketTexts(const std::string& key, const CString& path) {
    std::vector<CString> fields;
    IniReadSectionKeys("INFO", fields, path);
    // Leaving before the map is touched keeps a market without fields out of texts, whose size is
    // the count returned to callers.
    if (fields.empty()) return;
    MarketTextMap& texts = ValueTexts().texts[key];
    for (const CString& field : fields) {
        CString items;
        if (IniReadString("INFO", field, items, path)) AddFieldTexts(field, items, texts);
    }
}

void UnloadMarket(const std::string& key) {
    ValueTextStore& store = ValueTexts();
    store.texts.erase(key);
    store.loaded[key] = false;
}

int LoadMarket(const std::string& key) {
    ValueTextStore& store = ValueTexts();
    const auto file = store.files.find(key);
    const CString name = file != store.files.end() ? file->second : ValueTextIndex::DefaultFile(CString(key));
    const CString path = GetSettingsFilePath(name);
    // The old texts go first, so values dropped from a new file do not linger.
    UnloadMarket(key);
    if (plat::PathExists(path.str())) {
        ReadMarketTexts(key, path);
        // Set even when the file held no fields, so that it is not read again at every load.
        store.loaded[key] = true;
    }
    return static_cast<int>(store.texts.size());
}

}  // namespace

CString GetValueTextMarketKey(WORD marketType) { return MarketTypeHexDigits(MarketKeyOf(marketType)); }

void LoadValueTextIndex() {
    ValueTextStore& store = ValueTexts();
    store.loaded.clear();
    store.files.clear();
    for (const ValueTextIndex::Market& market : ValueTextIndex::Markets()) {
        store.loaded[market.key.str()] = false;
        store.files[market.key.str()] = market.file;
    }
    store.texts.clear();
}

int LoadMarketValueTexts(WORD marketType, BOOL load) {
    ValueTextStore& store = ValueTexts();
    const std::string key = GetValueTextMarketKey(marketType).str();
    const auto state = store.loaded.find(key);
    if (load) return state != store.loaded.end() && !state->second ? LoadMarket(key) : 0;
    if (state != store.loaded.end() && state->second) UnloadMarket(key);
    return static_cast<int>(store.texts.size());
}

void MarkValueTextsForReload(const CString& fileName) {
    ValueTextStore& store = ValueTexts();
    if (const auto named = store.loaded.find(fileName.str()); named != store.loaded.end()) named->second = false;
    // The server names the file it sends whole; a bare key names its ".ini".
    const CString file = ValueTextIndex::DefaultFile(fileName);
    for (const auto& [key, name] : store.files) {
        // Both maps are filled with the same keys, so this changes an existing flag and adds no
        // market.
        if (name.CompareNoCase(fileName) == 0 || name.CompareNoCase(file) == 0) store.loaded[key] = false;
    }
}

CString GetValueText(const CString& name, WORD marketType) {
    const ValueTextStore& store = ValueTexts();
    const std::string key = GetValueTextMarketKey(marketType).str();
    if (!store.loaded.contains(key)) return CString();
    const auto market = store.texts.find(key);
    if (market == store.texts.end()) return CString();
    const auto text = market->second.find(name.str());
    return text == market->second.end() ? CString() : text->second;
}
