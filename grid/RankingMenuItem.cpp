/*
 * Reads the ranking records of one profile section by listing its keys and decoding each into a
 * fixed-size struct, whose text fields are read with a bounded length.
 */
#include "grid/RankingMenuItem.h"

#include "comm/FixedText.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"

namespace {

constexpr char kRankingSection[] = "排名菜单项目";

}  // namespace

CString RankingMenuItem::TextA() const { return CString(FixedTextView(textA, kTextLength)); }
CString RankingMenuItem::TextB() const { return CString(FixedTextView(textB, kTextLength)); }

std::vector<RankingMenuEntry> ReadRankingMenuItems(int* keysRead) {
    const CString file = GetDefaultProfileFile();
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys(kRankingSection, keys, file);
    if (keysRead != nullptr) *keysRead = static_cast<int>(keys.size());
    std::vector<RankingMenuEntry> entries;
    for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
        RankingMenuEntry entry;
        // The position among all keys, not among the returned entries: if the second of three
        // records fails, the entries carry 0 and 2.
        entry.keyIndex = k;
        if (ReadIniStruct(kRankingSection, keys[k], &entry.item, sizeof entry.item, file) > 0) entries.push_back(entry);
    }
    return entries;
}
