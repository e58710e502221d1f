/*
 * Turns an information path entry into an item's path, its local folder and an optional third
 * field. The index and content functions each pack their arguments into a request for one shared
 * resolver, which settles provider and path key, reads a value of fields joined by ";" from the
 * path file, and fills in the placeholders of the field wanted. Outputs passed as null are
 * skipped.
 */
#include "disk/info/InfoPathApi.h"

#include <string_view>
#include <vector>

#include "comm/MarketType.h"
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"

namespace infopaths {

enum class PathPart { Index, Content };

// The value of a content path without a path file: the record's file name.
constexpr char kBuiltInContentValue[] = "%s;%s;html";

// Other markets get an empty word, so "$jys" then simply disappears from the path.
CString ExchangeWord(WORD marketType) {
    if (MarketKeyOf(marketType) == kMarketShanghai) return "shase";
    if (MarketKeyOf(marketType) == kMarketShenzhen) return "sznse";
    if (MarketClassOf(marketType) == kMarketClassFutures) return "future";
    if (MarketClassOf(marketType) == kMarketClassForex) return "exchange";
    return CString();
}

CString TrimmedCode(const StockCode& code) {
    CString text = code.GetCode();
    return text.Trim();
}

// Templates come from files a server may replace, so "%s" is put in as
// text and never used as a format.
CString PutIn(CString text, const CString& value) {
    text.Replace("%s", value);
    return text;
}

// The value of the item in its path file, added empty when it is missing.
CString ReadPathValue(const CString& provider, const CString& key, const CString& pathFile) {
    const CString file = GetAppPath(kPathSetting) + pathFile;
    const CString value = IniGetString(provider, key, "", file);
    if (value.IsEmpty()) IniWriteString(provider, key, "", file);
    return value;
}

struct PathRequest {
    PathPart part;
    const StockCode* code;
    const InfoIndexRecord* record;
    CString keyFormat;
    CString provider;
    CString pathKey;
    CString pathFile;
};

CString ExpandPath(const PathRequest& request, const std::vector<CString>& fields) {
    if (request.part == PathPart::Index) {
        const CString path = ExpandInfoPathTemplate(fields[0], request.code);
        // Without a code a "%s" stays in the index path as it stands.
        return request.code != nullptr ? PutIn(path, TrimmedCode(*request.code)) : path;
    }
    // A content path asked for without a record comes back empty, while ResolvePath can still
    // return 1.
    if (request.record == nullptr) return CString();
    // With a path file the template supplies the directories, so "a/b.html" is cut to "b.html";
    // the built-in value has none and keeps the record's whole relative path.
    const CString name = request.pathFile.IsEmpty() ? request.record->FileName()
                                                    : InfoPathLastComponent(request.record->FileName());
    // The name goes in last, after the template was lowered and expanded, so its capitals and any
    // "$code" inside it survive.
    return PutIn(ExpandInfoPathTemplate(fields[1], request.code), name);
}

int ResolvePath(const PathRequest& request, CString* path, CString* folder, CString* third) {
    const CString provider = request.provider.IsEmpty() ? GetInfoProvider() : request.provider;
    const CString key = GetInfoPathKey(request.code, request.keyFormat, request.pathKey);
    if (provider.IsEmpty() || key.IsEmpty()) return 0;
    if (path != nullptr || third != nullptr) {
        CString value = kBuiltInContentValue;
        if (!request.pathFile.IsEmpty()) {
            // Path entries come back from the server: a path file is only
            // ever a file of the settings folder.
            if (InfoFileName(request.pathFile) != request.pathFile) return 0;
            value = ReadPathValue(provider, key, request.pathFile);
            if (value.IsEmpty()) return 0;
        } else if (request.part == PathPart::Index) {
            // The built-in value serves content paths only; an index path cannot be had without a
            // path file.
            return 0;
        }
        std::vector<CString> fields;
        const int count = SplitString(value, ";", fields);
        // An index path needs only the first field, a content path the second as well.
        if (count < (request.part == PathPart::Index ? 1 : 2)) return 0;
        if (path != nullptr) *path = ExpandPath(request, fields);
        // With fewer than three fields the caller's value is left as it was. The built-in value
        // gives "html".
        if (third != nullptr && count > 2) *third = fields[2];
    }
    // When only the folder is asked for, the block above is skipped and no path file is needed. A
    // failure here returns 0 although path and third may already be written.
    if (folder != nullptr) {
        const InfoPathFields fields{request.keyFormat, provider, key, request.pathFile};
        if (!GetInfoFolder(request.code, fields, *folder)) return 0;
    }
    return 1;
}

}  // namespace infopaths

CString ExpandInfoPathTemplate(const CString& pathTemplate, const StockCode* code) {
    if (code == nullptr) return pathTemplate;
    CString path = pathTemplate;
    // Lowering comes first so that "$JYS" and "$Code" are found too, and the code put in
    // afterwards keeps its case. For Shanghai code 600000, "/$JYS/$Code.idx" becomes
    // "/shase/600000.idx".
    path.MakeLower();
    path.Replace("$jys", infopaths::ExchangeWord(code->marketType));
    path.Replace("$code", infopaths::TrimmedCode(*code));
    return path;
}

int GetInfoIndexPath(const StockCode* code, const CString& keyFormat, CString* path, CString* folder,
                     const CString& provider, const CString& pathKey, const CString& pathFile, CString* third) {
    const infopaths::PathRequest request{infopaths::PathPart::Index, code, nullptr, keyFormat, provider, pathKey, pathFile};
    return infopaths::ResolvePath(request, path, folder, third);
}

int GetInfoContentPath(const StockCode* code, const InfoIndexRecord* record, const CString& keyFormat,
                       CString* path, CString* folder, const CString& provider, const CString& pathKey,
                       const CString& pathFile, CString* third) {
    const infopaths::PathRequest request{infopaths::PathPart::Content, code, record, keyFormat, provider, pathKey, pathFile};
    return infopaths::ResolvePath(request, path, folder, third);
}

bool IsSystemInfoMenuItem(const CString& text) {
    const std::string_view view(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    for (const std::string_view prefix : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"}) {
        // Only the start of the text is compared, so longer texts match and a prefix further in
        // does not.
        if (view.starts_with(prefix)) return true;
    }
    return false;
}
