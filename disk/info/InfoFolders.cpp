/*
 * Works out where local information files live: the current provider, the key that names a
 * market's folder, and the folder below the information data folder. The provider name is shared
 * by the process behind a mutex. It is chosen on first use, from the choice stored for the current
 * quote server or else the first provider listed, and stays until it is set or reset. Path entries
 * travel as one text of four ";" fields, which SplitInfoPath and JoinInfoPath convert.
 * GetInfoFolder combines these steps and checks both names before it builds the path.
 */
#include "disk/info/InfoFolders.h"

#include <algorithm>
#include <mutex>

#include "comm/FixedText.h"
#include "comm/MarketType.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"

namespace infofolders {

constexpr const char kProviderSection[] = "资讯商配置";
constexpr const char kSiteSection[] = "行情站点信息";
constexpr const char kCurrentServerKey[] = "Socket/Http/Https_Cur_Server";
constexpr const char kDefaultPathFile[] = "infopath.ini";
// The provider whose market names tell bonds, warrants and funds apart.
constexpr const char kDetailedProvider[] = "巨潮资讯";

struct CurrentProvider {
    std::mutex lock;
    CString name;
};

CurrentProvider& Current() {
    static CurrentProvider provider;
    return provider;
}

CString SettingsFile(LPCTSTR name) { return GetAppPath(kPathSetting) + name; }

CString CurrentQuoteServer() {
    return IniGetString(kSiteSection, kCurrentServerKey, "", SettingsFile("Communication.ini"));
}

std::vector<CString> ListedProviders() {
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, SettingsFile(kDefaultPathFile));
    return sections;
}

void StoreChoice(const CString& server, const CString& provider) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileString(kProviderSection, server, provider);
    }
}

CString ChooseProvider() {
    const CString server = CurrentQuoteServer();
    const plat::AppProfile* profile = GetApplicationProfile();
    const CString chosen = profile != nullptr ? profile->GetProfileString(kProviderSection, server, "") : CString();
    const std::vector<CString> listed = ListedProviders();
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [&](const CString& name) { return name.CompareNoCase(chosen) == 0; });
    // A stored choice holds only while the provider is still listed, letter case aside. With no
    // list there is nothing to check it against, so it is returned as it is, possibly empty.
    if (listed.empty() || (!chosen.IsEmpty() && known)) return chosen;
    StoreChoice(server, listed.front());
    return listed.front();
}

CString FolderBelowInfoData(const CString& relative) {
    const CString folder = GetAppPath(kPathInfoData) + relative;
    // Asking for a folder also creates it. The path is returned whether or not that worked, so
    // callers still have to handle file errors.
    CreateFolderPath(folder, TRUE);
    return folder;
}

// The key format with the market name for its "%s"; the format is a
// server's text, so it is never used as a format.
CString KeyOfMarket(const CString& keyFormat, WORD marketType) {
    CString key = keyFormat;
    const int at = key.Find("%s");
    // Only the first "%s" is replaced: "%s特色资讯路径" with market name "上证" becomes "上证特色资讯路径". A
    // format without it is the key unchanged.
    if (at >= 0) key = key.Left(at) + GetInfoMarketName(marketType) + key.Mid(at + 2);
    return key;
}

}  // namespace infofolders

InfoPathFields SplitInfoPath(const CString& entry) {
    std::vector<CString> pieces;
    SplitString(entry, ";", pieces);
    for (CString& piece : pieces) piece.Trim();
    InfoPathFields fields;
    CString* const targets[] = {&fields.keyFormat, &fields.provider, &fields.pathKey, &fields.pathFile};
    // Pieces beyond the fourth are ignored, and fields without a piece stay empty.
    for (std::size_t i = 0; i < pieces.size() && i < std::size(targets); ++i) *targets[i] = pieces[i];
    // The default applies only when the fourth piece is absent; a blank fourth piece leaves the
    // path file empty.
    if (pieces.size() < std::size(targets)) fields.pathFile = infofolders::kDefaultPathFile;
    return fields;
}

InfoPathFields PathFieldsOf(const InfoFavRecord& favourite) {
    // A long entry fills its field without a terminator, so the view is bounded by the field size.
    return SplitInfoPath(CString(FixedTextView(favourite.pathEntry, InfoFavRecord::kPathEntrySize)));
}

CString JoinInfoPath(const InfoPathFields& fields) {
    CString entry;
    for (const CString* field : {&fields.keyFormat, &fields.provider, &fields.pathKey, &fields.pathFile}) {
        if (!entry.IsEmpty() || field != &fields.keyFormat) entry += ';';
        // A blank holds the place of an empty field, and SplitInfoPath trims it away again.
        // Example: an empty format, "p", an empty key and "infopath.ini" give " ;p;
        // ;infopath.ini".
        entry += field->IsEmpty() ? CString(" ") : *field;
    }
    return entry;
}

CString GetInfoProvider() {
    infofolders::CurrentProvider& current = infofolders::Current();
    const std::lock_guard guard(current.lock);
    // The mutex is held while choosing and is not recursive, so ChooseProvider must not call back
    // into the provider functions. An empty result is not remembered: the next call chooses again.
    if (current.name.IsEmpty()) current.name = infofolders::ChooseProvider();
    return current.name;
}

void SetInfoProvider(const CString& name, BOOL save) {
    {
        // The block ends the lock before the settings are read and written below. An empty name
        // has the effect of a reset.
        infofolders::CurrentProvider& current = infofolders::Current();
        const std::lock_guard guard(current.lock);
        current.name = name;
    }
    // The choice is stored under the current quote server, so each server can have its own
    // provider.
    if (save) infofolders::StoreChoice(infofolders::CurrentQuoteServer(), name);
}

void ResetInfoProvider() {
    infofolders::CurrentProvider& current = infofolders::Current();
    const std::lock_guard guard(current.lock);
    // The empty name makes the next GetInfoProvider choose anew, for the server that is current
    // then.
    current.name.Empty();
}

// The names become part of folder keys through KeyOfMarket, so changing one sends its market to
// another folder. It may take the provider lock and must not be called while that is held.
CString GetInfoMarketName(WORD marketType) {
    const WORD marketClass = MarketClassOf(marketType);
    if (marketClass == kMarketClassHongKong) return "港股";
    if (marketClass == kMarketClassFutures) return "期货";
    if (marketClass == kMarketClassForex) return "外汇";
    if (marketClass == kMarketClassForeign) return "外盘";
    if (marketClass != kMarketClassStock) return "未知";
    const bool detailed = GetInfoProvider() == infofolders::kDetailedProvider;
    // Clearing the low four bits groups the sub-markets: 0x1103 and 0x110A both fall under 0x1100.
    switch (marketType & 0xFFF0) {
        case 0x1100:
            if (detailed && marketType == 0x1103) return "上证债券";
            if (detailed && marketType == 0x110A) return "上证权证";
            if (detailed && marketType == 0x1104) return "上证基金";
            return "上证";
        case 0x1200:
            if (detailed && marketType == 0x1203) return "深证债券";
            if (detailed && marketType == 0x120A) return "深证权证";
            if (detailed && marketType == 0x1204) return "上证基金";
            return "深证";
        default: return "股票";
    }
}

CString GetInfoPathKey(const StockCode* code, const CString& keyFormat, const CString& pathKey) {
    // An explicit key wins over the format; without a code there is no market to fill in, so the
    // key is returned even when empty.
    if (!pathKey.IsEmpty() || code == nullptr) return pathKey;
    return infofolders::KeyOfMarket(keyFormat, code->marketType);
}

bool GetInfoFolder(const StockCode* code, const InfoPathFields& fields, CString& folder) {
    const CString provider = fields.provider.IsEmpty() ? GetInfoProvider() : fields.provider;
    const CString key = GetInfoPathKey(code, fields.keyFormat, fields.pathKey);
    // Both names go into a path that is then created, so each must be a single name without
    // folders. On false the folder argument is left untouched.
    if (!plat::IsBareFileName(provider) || !plat::IsBareFileName(key)) return false;
    folder = infofolders::FolderBelowInfoData(provider + "\\" + key + "\\");
    return true;
}

CString GetUserDefInfoFolder() { return infofolders::FolderBelowInfoData("UsrDefInfo\\"); }

CString GetInfoSearchFolder() { return infofolders::FolderBelowInfoData("Search\\"); }

CString GetFavoritesFolder(LPCTSTR subFolder) {
    CString relative = "Favorites\\";
    if (subFolder != nullptr && *subFolder != '\0') relative += CString(subFolder) + "\\";
    return infofolders::FolderBelowInfoData(relative);
}

CString InfoPathLastComponent(const CString& path) {
    // ReverseFind gives -1 when nothing is found, so a path without separators starts at 0 and is
    // returned whole; "a\b/c.txt" gives "c.txt".
    return path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
}

CString InfoFileTitle(const CString& path) {
    const CString name = InfoPathLastComponent(path);
    const int dot = name.ReverseFind('.');
    // Only the last extension goes: "a.b.txt" becomes "a.b".
    return dot < 0 ? name : name.Left(dot);
}

CString InfoFileName(const CString& path) {
    CString name = InfoPathLastComponent(path);
    MakeValidFileName(name, '-');
    // A name that is still not usable after the replacement gives an empty text, which callers
    // must take as no name.
    return plat::IsBareFileName(name) ? name : CString();
}

CString InfoStoredFileName(const CString& title, const CString& path) {
    // Only the path is cut to its last part; the title goes in whole, so the replacement has to
    // run on the joined name.
    CString name = title + "-" + InfoPathLastComponent(path);
    MakeValidFileName(name, '-');
    return plat::IsBareFileName(name) ? name : CString();
}
