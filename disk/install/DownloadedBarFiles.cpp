/*
 * Stores downloaded bars and trend records in local files. The path from DownloadedDataFilePath
 * goes either to ReplaceDownloadedData, which writes the data as the new content, or to
 * MergeDownloadedBars, which keeps the old bars outside the received date range. An empty path
 * stands for a refusal and makes both return false. Both write under the file's BarFileWriteLock;
 * byte order and trend layout are converted in memory beforehand.
 */
#include "disk/install/DownloadedBarFiles.h"

#include <cstring>
#include <mutex>
#include <string>

#include "disk/files/BarFiles.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MarketDisplayName.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr DWORD kTrendPeriod = 0x304;
constexpr std::size_t kTrendFieldBytes = 120;
constexpr std::size_t kTrendCountAt = 168;
constexpr std::size_t kTrendEntryBytes = 20;
// Eight fields are 32 of a bar's 40 bytes; the last 8 bytes keep their order.
constexpr std::size_t kSwappedFields = 8;

std::uint32_t BarDate(const KLineRecord& bar) { return static_cast<std::uint32_t>(bar.time); }

// The whole bars of the data; the bytes past the last whole bar are left.
KLineArray WholeBars(std::string_view data) {
    KLineArray bars(data.size() / kKLineRecordSize);
    if (!bars.empty()) std::memcpy(bars.data(), data.data(), bars.size() * kKLineRecordSize);
    return bars;
}

// Whole bars are swapped, and a shorter tail is copied as it came.
std::string SwappedBars(std::string_view data) {
    std::string swapped(data);
    for (std::size_t at = 0; at + kKLineRecordSize <= swapped.size(); at += kKLineRecordSize) {
        KLineRecord bar;
        std::memcpy(&bar, swapped.data() + at, sizeof bar);
        SwapBarRecordBytes(bar);
        std::memcpy(swapped.data() + at, &bar, sizeof bar);
    }
    return swapped;
}

// The count test also covers empty arrays, whose pointers may be null.
void CopyBars(KLineRecord* to, const KLineRecord* from, int count) {
    if (count > 0) std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(KLineRecord));
}

}  // namespace

CString DownloadedDataFilePath(const StockCode& code, DWORD period, const CString& afterHoursFolder) {
    // The period comes from the answer: any other value would name another
    // kind's file (0x505 the notice file).
    if (period != kBarKindDay && period != kBarKindFiveMinutes && period != kBarKindMinute && period != kTrendPeriod) {
        return CString();
    }
    const auto kind = static_cast<WORD>(period);
    if (afterHoursFolder.IsEmpty()) return GetLocalDataFilePath(&code, kind, kPathModeCodeText, nullptr, 1);
    // The folder must end in a backslash, as the market's name is put straight after it.
    const CString root = afterHoursFolder + GetMarketDisplayName(code.marketType) + "\\";
    if (!plat::CreateFolders(root.str())) return CString();
    return GetLocalDataFilePath(&code, kind, kPathModeForceSubFolder, root, 1);
}

bool ReplaceDownloadedData(const CString& path, DWORD period, std::string_view data,
                           const DownloadedDataOptions& options) {
    if (path.IsEmpty()) return false;
    std::string bytes = options.swapBytes ? SwappedBars(data) : std::string(data);
    if (period == kTrendPeriod && options.shortTrend) bytes = ShortTrendRecords(bytes);
    const std::lock_guard guard(BarFileWriteLock(path));
    return plat::ReplaceFileContents(path.str(), bytes);
}

bool MergeDownloadedBars(const CString& path, std::string_view data) {
    const KLineArray received = WholeBars(data);
    if (path.IsEmpty() || received.empty()) return false;
    // Held from the read to the write, so that no other holder of the lock can change the file in
    // between and have its bars lost.
    const std::lock_guard guard(BarFileWriteLock(path));
    // A file of no whole number of bars takes the received ones; one that
    // cannot be read is left as it is rather than lose what it holds.
    KLineArray old;
    if (!ReadBarsToMerge(path, old, DamagedBarFile::kReplace)) return false;
    RecordBuffer40 merged;
    if (!MergeBarRecords(old.data(), static_cast<int>(old.size()), received.data(), static_cast<int>(received.size()),
                         merged) ||
        merged.Count() == 0) {
        return false;
    }
    return WriteBarFile(path, merged.Data(), merged.Count());
}

// Both arrays must be in ascending date order; of the received one just the two ends are compared.
// Old dates 1, 2, 3, 5, 6 with received 3, 4, 5 give kept = 2 and after = 4, so the result is 2 +
// 3 + 1 = 6 bars, dated 1 to 6.
bool MergeBarRecords(const KLineRecord* old, int n, const KLineRecord* received, int m, RecordBuffer40& result) {
    // Freed before the inputs are read, so neither of them may lie in this buffer.
    result.Free();
    if (m <= 0) return false;
    const std::uint32_t first = BarDate(received[0]);
    const std::uint32_t last = BarDate(received[m - 1]);
    if (last < first) return false;
    if (n < 0) n = 0;
    int kept = 0;
    while (kept < n && BarDate(old[kept]) < first) ++kept;
    int after = kept;
    while (after < n && BarDate(old[after]) <= last) ++after;
    if (!result.SetSize(kept + m + (n - after))) return false;
    KLineRecord* out = result.Data();
    CopyBars(out, old, kept);
    CopyBars(out + kept, received, m);
    CopyBars(out + kept + m, old + after, n - after);
    return true;
}

void SwapBarRecordBytes(KLineRecord& record) {
    std::uint32_t fields[kSwappedFields];
    std::memcpy(fields, &record, sizeof fields);
    for (std::uint32_t& field : fields) field = __builtin_bswap32(field);
    std::memcpy(&record, fields, sizeof fields);
}

// With two entries, 170 + 40 = 210 bytes come in and 120 + 2 + 40 = 162 go out.
std::string ShortTrendRecords(std::string_view data) {
    std::string shortened;
    std::size_t at = 0;
    while (at + kTrendCountAt + sizeof(WORD) <= data.size()) {
        WORD entries = 0;
        std::memcpy(&entries, data.data() + at + kTrendCountAt, sizeof entries);
        const std::size_t entryBytes = kTrendEntryBytes * entries;
        const std::size_t entriesAt = at + kTrendCountAt + sizeof(WORD);
        // The loop condition keeps entriesAt within the data, so the subtraction cannot wrap.
        if (entryBytes > data.size() - entriesAt) break;
        shortened.append(data.substr(at, kTrendFieldBytes));
        shortened.append(data.substr(at + kTrendCountAt, sizeof(WORD) + entryBytes));
        at = entriesAt + entryBytes;
    }
    return shortened;
}
