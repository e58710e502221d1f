/*
 * Gathers a market's nine server files by name, judges whether the set can be used, and moves it
 * to another folder. CollectQuoteServerFiles only looks at the files; its realSize and tickPath
 * are the inputs PrepareTickFile needs to build a fresh tick file, and its names are in the form
 * CopyQuoteServerFiles takes. Folders are joined to names as they stand, so they must end with a
 * separator.
 */
#include "disk/files/QuoteServerFiles.h"

#include <array>
#include <cstring>
#include <string>

#include "disk/files/LocalDataPaths.h"
#include "disk/files/MarketDisplayName.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

struct ServerFileKind {
    const char* word;
    bool required;
    // Bytes per record; 0 for any length.
    ULONGLONG recordSize;
};
// The order here is the order of the names in the set. The size of "real" must stay equal to
// kRealRecordSize, which PrepareTickFile divides by.
constexpr std::array<ServerFileKind, 9> kServerFileKinds{{
    {"real", true, 112},
    {"tick", false, 0},
    {"trend", true, 0},
    {"stockinfo", true, 712},
    {"bourseinfo", true, 0},
    {"initinfo", true, 32},
    {"other", true, 24},
    {"cdp", false, 0},
    {"broker", false, 0},
}};
constexpr ULONGLONG kRealRecordSize = 112;
constexpr std::size_t kTickBlockSize = 14008;
constexpr std::size_t kServerFileNameBytes = 256;

bool HoldsWholeRecords(const ServerFileKind& kind, ULONGLONG size) {
    // The trend file has no fixed record size but must not be empty, so it is handled before the
    // any-length rule. For the sized kinds, 1424 bytes of stockinfo pass as 2 x 712, while 0 or
    // 1000 fail.
    if (std::strcmp(kind.word, "trend") == 0) return size > 0;
    if (kind.recordSize == 0) return true;
    return size > 0 && size % kind.recordSize == 0;
}

}  // namespace

QuoteServerFileSet CollectQuoteServerFiles(const CString& folder, WORD marketType) {
    QuoteServerFileSet set;
    set.present = true;
    set.complete = true;
    const CString market = GetMarketDisplayName(marketType);
    for (const ServerFileKind& kind : kServerFileKinds) {
        CString name;
        name.Format("%s-%s.%hx", market.GetString(), kind.word, marketType);
        const CString path = folder + name;
        const ULONGLONG size = GetLocalFileSize(path);
        const bool exists = plat::PathExists(path.str());
        if (kind.required && !exists) set.present = false;
        if (kind.required && !HoldsWholeRecords(kind, size)) set.complete = false;
        if (std::strcmp(kind.word, "real") == 0) set.realSize = size;
        if (std::strcmp(kind.word, "tick") == 0) set.tickPath = path;
        set.names.push_back(name);
    }
    // Needed for a kind of any length: a missing bourseinfo file passes HoldsWholeRecords and only
    // clears present.
    set.complete = set.complete && set.present;
    return set;
}

bool PrepareTickFile(ULONGLONG realSize, const CString& tickPath) {
    // A size of 224 means two records and so a tick file of 28016 bytes, built whole in memory
    // before it is written.
    if (realSize == 0 || realSize % kRealRecordSize != 0) return false;
    std::string block(kTickBlockSize, '\0');
    const std::int32_t none = -1;
    std::memcpy(block.data() + sizeof(std::int32_t), &none, sizeof none);
    std::string ticks;
    ticks.reserve(static_cast<std::size_t>(realSize / kRealRecordSize) * kTickBlockSize);
    for (ULONGLONG i = 0; i < realSize / kRealRecordSize; ++i) ticks += block;
    return plat::ReplaceFileContents(tickPath.str(), ticks);
}

CString ServerFileNameOf(std::string_view field) {
    field = field.substr(0, kServerFileNameBytes);
    const std::size_t end = field.find('\0');
    // A field without a zero byte is refused, not cut off at 256 bytes.
    if (end == std::string_view::npos || end == 0) return CString();
    const std::string_view name = field.substr(0, end);
    if (name.find_first_of("/\\:") != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return CString();
    }
    return CString(name);
}

int CopyQuoteServerFiles(const CString& source, const CString& target, const std::vector<CString>& names,
                         bool* allCopied) {
    int copied = 0;
    bool all = true;
    for (const CString& name : names) {
        // A missing file is no failure: it is neither counted nor does it keep the other sources
        // from being deleted.
        if (!plat::PathExists((source + name).str())) continue;
        if (CopyFile(source + name, target + name, FALSE)) {
            ++copied;
        } else {
            // The loop goes on after a failed copy. Files already copied stay in the target, and
            // all sources stay, so the call can be repeated.
            all = false;
        }
    }
    if (all) {
        for (const CString& name : names) DeleteFile(source + name);
    }
    if (allCopied != nullptr) *allCopied = all;
    return copied;
}
