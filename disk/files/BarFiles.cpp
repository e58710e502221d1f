#include "disk/files/BarFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "comm/MarketVocabulary.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/ServerFlags.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/files/RequestPayload.h"
#include "foundation/RunLog.h"
#include "platform/sys/FileReader.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/ProjectLock.h"

namespace barfiles {

void ClearEventIds(KLineRecord* bars, std::size_t count) {
    // Files hold none: looking costs a load per bar where clearing costs a
    // store. Four running ors, so the loads are not queued behind one.
    DWORD any[4] = {};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        any[0] |= bars[i].eventId;
        any[1] |= bars[i + 1].eventId;
        any[2] |= bars[i + 2].eventId;
        any[3] |= bars[i + 3].eventId;
    }
    for (; i < count; ++i) any[0] |= bars[i].eventId;
    if ((any[0] | any[1] | any[2] | any[3]) == 0) return;
    for (i = 0; i < count; ++i) bars[i].eventId = 0;
}

// Reads the bars of a whole open file. The buffer's size is the guess of
// the file's (the same file or one like it is what was read last) and what
// lies past it lands in a spill of the thread's, so a file no longer than
// both takes one read and no question of its length. Reused buffers of the
// same size are not cleared first.
bool ReadWholeFile(plat::FileReader& file, KLineArray& bars) {
    constexpr std::size_t kSpillBars = 2048;
    thread_local const auto spill = std::make_unique_for_overwrite<KLineRecord[]>(kSpillBars);
    const std::size_t guess = bars.size();
    const std::optional<std::size_t> bytes =
        file.ReadFront(bars.data(), guess * kKLineRecordSize, spill.get(), kSpillBars * kKLineRecordSize);
    if (!bytes) return false;
    const bool mayGoOn = *bytes == (guess + kSpillBars) * kKLineRecordSize;
    const std::optional<std::uint64_t> length = mayGoOn ? file.Length() : bytes;
    if (!length || *length < *bytes || *length % kKLineRecordSize != 0) return false;
    bars.resize(static_cast<std::size_t>(*length / kKLineRecordSize));
    if (bars.size() <= guess) return true;
    const std::size_t spilled = std::min(bars.size() - guess, kSpillBars);
    std::memcpy(bars.data() + guess, spill.get(), spilled * kKLineRecordSize);  // a file's bars, not a packet
    const std::size_t rest = (bars.size() - guess - spilled) * kKLineRecordSize;
    if (rest == 0) return true;
    // A file cut meanwhile gives the bars read.
    const std::size_t got = file.ReadAt(*bytes, bars.data() + guess + spilled, rest).value_or(0);
    bars.resize(guess + spilled + got / kKLineRecordSize);
    return true;
}

// Reads the bars [first, first + count) of an open file, where the file's
// bar count is known only once it is open: pick(barCount, first, count)
// chooses the range and answers false to read nothing; fewer bars when the
// file ends early.
template <class Pick>
bool ReadPickedBars(plat::FileReader& file, KLineArray& bars, Pick pick) {
    const std::optional<std::uint64_t> length = file.Length();
    ULONGLONG first = 0;
    std::size_t count = 0;
    if (!length || *length == 0 || *length % kKLineRecordSize != 0 || !pick(*length / kKLineRecordSize, first, count)) {
        return false;
    }
    bars.resize(count);
    const std::optional<std::size_t> bytes = file.ReadAt(first * kKLineRecordSize, bars.data(), count * kKLineRecordSize);
    bars.resize(bytes.value_or(0) / kKLineRecordSize);
    return true;
}

// Reads bars from the file at path with read(file, bars), their event ids
// cleared. False, bars cleared, for a missing or unusable file or no bars.
template <class Read>
bool ReadBarFile(const CString& path, KLineArray& bars, Read read) {
    plat::FileReader file;
    if (path.IsEmpty() || !file.Open(path.str()) || !read(file, bars)) {
        bars.clear();
        return false;
    }
    ClearEventIds(bars.data(), bars.size());
    return !bars.empty();
}

bool IsSavedPeriod(const BarRequestSpec& barQuery) {
    if ((StockServerFlags.load() & kServerBuildsPeriods) != 0) return IsServerPeriod(barQuery.period) != FALSE;
    return barQuery.kind == kBarKindDay || barQuery.kind == kBarKindFiveMinutes || barQuery.kind == kBarKindMinute;
}

// The bars a window read takes: wanted bars ending leaveOut bars before
// the end, or, when the file is shorter, all but the last leaveOut bars.
bool PickWindow(const BarRequestSpec& barQuery, ULONGLONG barCount, ULONGLONG& first, std::size_t& count) {
    const ULONGLONG leaveOut = barQuery.leaveOut;
    const ULONGLONG wanted = barQuery.wanted;
    if (leaveOut >= barCount) return false;
    first = barCount < leaveOut + wanted ? 0 : barCount - leaveOut - wanted;
    count = static_cast<std::size_t>(barCount < leaveOut + wanted ? barCount - leaveOut : wanted);
    return true;
}

// The file that bars may be saved to; empty, logged, when there are no
// bars, the kind or period is not kept or the stock has no file.
CString SavedBarFilePath(const BarRequestSpec* barQuery, const KLineRecord* bars, int count) {
    if (barQuery == nullptr || bars == nullptr || count <= 0) {
        WriteRunLog("盘后数据保存:数据为空");
        return CString();
    }
    if (!IsSavedPeriod(*barQuery)) {
        WriteRunLog("盘后数据保存:类型错误");
        return CString();
    }
    const CString path = GetBarFilePath(*barQuery);
    if (path.IsEmpty()) WriteRunLog("盘后数据保存:行情数据没有初始化或代码不存在");
    return path;
}

// Minute-bar times pass 2^31, so times compare unsigned.
std::uint32_t TimeKey(const KLineRecord& bar) { return static_cast<std::uint32_t>(bar.time); }

bool EarlierBar(const KLineRecord& a, const KLineRecord& b) { return TimeKey(a) < TimeKey(b); }

// Files and received data are mostly in order already: sorting is skipped then.
void SortByTime(KLineArray& bars) {
    if (!std::is_sorted(bars.begin(), bars.end(), EarlierBar)) std::stable_sort(bars.begin(), bars.end(), EarlierBar);
}

// The stored bars with the received ones merged in by time: a received bar
// replaces the stored bars of its time (the last of several received for one
// time wins), every other bar is kept, the result in time order.
KLineArray MergeBarsByTime(KLineArray& stored, const KLineRecord* bars, int count) {
    KLineArray received(bars, bars + count);
    SortByTime(received);
    const auto lastOfTime = std::unique(received.rbegin(), received.rend(),
                                        [](const KLineRecord& a, const KLineRecord& b) { return a.time == b.time; });
    received.erase(received.begin(), lastOfTime.base());
    SortByTime(stored);
    KLineArray merged;
    merged.reserve(stored.size() + received.size());
    auto kept = stored.cbegin();
    for (const KLineRecord& bar : received) {
        for (; kept != stored.cend() && TimeKey(*kept) <= TimeKey(bar); ++kept) {
            if (EarlierBar(*kept, bar)) merged.push_back(*kept);
        }
        merged.push_back(bar);
    }
    merged.insert(merged.end(), kept, stored.cend());
    return merged;
}

KLineArray& ReadBuffer() {
    thread_local KLineArray bars;
    return bars;
}

struct ImportFolder {
    plat::Mutex lock;
    CString folder;
};

ImportFolder& TheImportFolder() {
    static ImportFolder import;
    return import;
}

}  // namespace barfiles

bool ReadBarsToMerge(const CString& path, KLineArray& stored, DamagedBarFile damaged) {
    if (barfiles::ReadBarFile(path, stored, barfiles::ReadWholeFile)) return true;
    const ULONGLONG size = GetLocalFileSize(path);
    if (size == 0 || (damaged == DamagedBarFile::kReplace && size % kKLineRecordSize != 0)) return true;
    WriteRunLog("盘后数据保存:文件不能读取" + path);
    return false;
}

bool WriteBarFile(const CString& path, const KLineRecord* bars, int count) {
    if (plat::ReplaceFileContents(path.str(), EncodeBars(bars, count))) return true;
    // A full disk fails the writing, not the opening.
    WriteRunLog((GetLastError() == ERROR_DISK_FULL ? "盘后数据保存:磁盘已满,文件不能写入" : "盘后数据保存:文件不能打开") +
                path);
    return false;
}

plat::Mutex& BarFileWriteLock(const CString& path) {
    static std::array<plat::Mutex, 64> locks;
    std::size_t hash = 0;
    for (const char c : path.str()) hash = hash * 31 + static_cast<std::size_t>(std::tolower(static_cast<unsigned char>(c)));
    return locks[hash % locks.size()];
}

bool DecodeBars(std::string_view bytes, KLineArray& bars) {
    bars.clear();
    if (bytes.size() % kKLineRecordSize != 0) return false;
    if (bytes.empty()) return true;
    bars.resize(bytes.size() / kKLineRecordSize);
    std::memcpy(bars.data(), bytes.data(), bytes.size());
    barfiles::ClearEventIds(bars.data(), bars.size());
    return true;
}

std::string EncodeBars(const KLineRecord* bars, int count) {
    if (bars == nullptr || count <= 0) return std::string();
    std::string bytes(reinterpret_cast<const char*>(bars), static_cast<std::size_t>(count) * kKLineRecordSize);
    for (int i = 0; i < count; ++i) {
        std::memset(bytes.data() + i * kKLineRecordSize + offsetof(KLineRecord, eventId), 0, sizeof(DWORD));
    }
    return bytes;
}

CString GetBarFilePath(const BarRequestSpec& barQuery) {
    return GetLocalDataFilePath(&barQuery.code, barQuery.kind, kPathModeCodeText, nullptr, barQuery.period);
}

BOOL SaveAfterHoursData(const BarRequestSpec* barQuery, const KLineRecord* bars, int count) {
    const CString path = barfiles::SavedBarFilePath(barQuery, bars, count);
    if (path.IsEmpty()) return 0;
    const std::lock_guard guard(BarFileWriteLock(path));
    return WriteBarFile(path, bars, count) ? 1 : 0;
}

BOOL MergeAfterHoursData(const BarRequestSpec* barQuery, const KLineRecord* bars, int count) {
    const CString path = barfiles::SavedBarFilePath(barQuery, bars, count);
    if (path.IsEmpty()) return 0;
    const std::lock_guard guard(BarFileWriteLock(path));
    // One that cannot be read is left as it is rather than lose what it holds.
    KLineArray stored;
    if (!ReadBarsToMerge(path, stored, DamagedBarFile::kKeep)) return 0;
    const KLineArray merged = barfiles::MergeBarsByTime(stored, bars, count);
    return WriteBarFile(path, merged.data(), static_cast<int>(merged.size())) ? 1 : 0;
}

const KLineArray* ReadLocalHistoryData(const void* request, const BarRequestSpec* barQuery, int mode, DWORD exRights) {
    if (barQuery == nullptr || !HasPayload(request, kRequestHeaderSize, 0)) return nullptr;
    if (mode == kReadAllUnrolled && barQuery->leaveOut != 0) return nullptr;
    BarRequestSpec rollQuery = *barQuery;
    if (mode != kReadAllRolled) rollQuery.period = 1;
    // Bars that need no rolling go straight into the result buffer.
    KLineArray* bars = KeepsBarsUnrolled(rollQuery) ? GetRollBuffer(mode) : &barfiles::ReadBuffer();
    if (bars == nullptr) return nullptr;
    const bool wholeFile = mode == kReadAllRolled || mode == kReadAllUnrolled;
    const bool read = barfiles::ReadBarFile(GetBarFilePath(*barQuery), *bars, [&](plat::FileReader& file, KLineArray& into) {
        if (wholeFile) return barfiles::ReadWholeFile(file, into);
        return barfiles::ReadPickedBars(file, into, [&](ULONGLONG barCount, ULONGLONG& first, std::size_t& count) {
            return barfiles::PickWindow(*barQuery, barCount, first, count);
        });
    });
    if (!read) return nullptr;
    AdjustDayBarsForExRights(bars->data(), static_cast<int>(bars->size()), *barQuery, exRights);
    if (bars != &barfiles::ReadBuffer()) return bars;
    const KLineArray* result = BuildPeriodKLines(bars->data(), static_cast<int>(bars->size()), &rollQuery, mode);
    return result != nullptr && !result->empty() ? result : nullptr;
}

const KLineArray* ReadLocalDayData(const StockCode& code) {
    constexpr std::int16_t kPayloadEntries = 3;
    BarRequestSpec barQuery{};
    barQuery.period = 1;
    barQuery.kind = kBarKindDay;
    barQuery.code = code;
    RequestHeader header;
    header.type = kPacketBars;
    header.count = kPayloadEntries;
    PacketWriter request(header);
    request.Put(barQuery);
    return ReadLocalHistoryData(request.Data().data(), &barQuery, kReadAllRolled);
}

void SetBarImportFolder(const CString& folder) {
    const std::lock_guard guard(barfiles::TheImportFolder().lock);
    barfiles::TheImportFolder().folder = folder;
}

CString GetBarImportFolder() {
    const std::lock_guard guard(barfiles::TheImportFolder().lock);
    return barfiles::TheImportFolder().folder;
}

const KLineArray* ReadWholeBarFile(WORD kind, const StockCode& code) {
    thread_local KLineArray bars;
    const CString path = GetLocalDataFilePath(&code, kind, kPathModeCodeText, GetBarImportFolder(), 0);
    return barfiles::ReadBarFile(path, bars, barfiles::ReadWholeFile) ? &bars : nullptr;
}
