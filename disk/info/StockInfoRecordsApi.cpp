/*
 * Gathers the dated information records of one stock from index lists on disk. Each key format is
 * resolved to a path and a local folder, the list found there is read whole, and its dated records
 * are appended to the caller's vector. Nothing is requested from a server.
 */
#include "disk/info/StockInfoRecordsApi.h"

#include <optional>
#include <string>

#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoPathApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr const char* kStockInfoKeyFormats[] = {"%sF10资讯路径", "%s盘后资讯路径"};
constexpr char kStockInfoPathFile[] = "infopath.ini";

void AppendDatedRecords(const std::string& list, std::vector<InfoIndexRecord>* records) {
    int count = 0;
    const InfoIndexRecord* first =
        LocateInfoIndexRecords(reinterpret_cast<const BYTE*>(list.data()), static_cast<int>(list.size()), &count);
    // A null start means no records were located, whatever the count says.
    for (int i = 0; first != nullptr && i < count; ++i) {
        if (first[i].Date() > 0) records->push_back(first[i]);
    }
}

}  // namespace

int GetStockInfoRecords(const StockCode* code, std::vector<InfoIndexRecord>* records) {
    if (records == nullptr) return 0;
    records->clear();
    if (code == nullptr) return 0;
    // The order of the formats is the order of the result; a kind without a path or file is
    // skipped and the next still read.
    for (const char* keyFormat : kStockInfoKeyFormats) {
        CString path;
        CString folder;
        if (!GetInfoIndexPath(code, keyFormat, &path, &folder, CString(), CString(), kStockInfoPathFile, nullptr)) {
            continue;
        }
        const CString name = InfoFileName(path);
        if (name.IsEmpty()) continue;
        if (const std::optional<std::string> list = plat::ReadFileContents((folder + name).str())) {
            AppendDatedRecords(*list, records);
        }
    }
    return static_cast<int>(records->size());
}
