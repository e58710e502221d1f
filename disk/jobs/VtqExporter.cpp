/*
 * Builds the whole export file in memory and writes it out in one step at the end. Export lists
 * the source files before the dates, because the dates may come from the first source.
 * ListSourceFiles also fills in header_, which ExportDates copies to the front of the file. Each
 * source is then decoded by ReadSourceBars, filtered by SelectRecords and added by AppendBlock. A
 * source without matching bars adds no block, though the header still counts it.
 */
#include "disk/jobs/VtqExporter.h"

#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "comm/MarketType.h"
#include "comm/StockSelection.h"
#include "disk/files/BarFiles.h"
#include "disk/jobs/DataJobProgress.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/jobs/VtqFormat.h"
#include "foundation/DateTime.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace vtqexport {

// Up to this value countOrEndDate is a number of days, above it a yyyymmdd end date: 30 means
// thirty days, 20240131 means up to that day.
constexpr std::int32_t kLastDayCount = 9999999;
constexpr int kModeFirstOfDate = 0;
constexpr int kModeMonthAndDay = 1;
// Minute bar times may carry (year - 1990) in this unit.
constexpr std::uint32_t kMinuteYearUnit = 100000000;
constexpr int kMinuteBaseYear = 1990;
constexpr char kNoTargetText[] = "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";

// Carries day into month and month into year by hand: 20231231 gives day 32, so day 1 of month 13,
// which becomes month 1 of 2024, or 20240101. GetDaysInMonth counts months from 0, hence month -
// 1.
std::int32_t NextCalendarDate(std::int32_t date) {
    int year = date / 10000;
    int month = date / 100 % 100;
    int day = date % 100 + 1;
    if (day > GetDaysInMonth(year, month - 1)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return year * 10000 + month * 100 + day;
}

// The bars of a bar file; nullopt when it cannot be opened, no bars when
// it is empty or not whole. Failures are logged.
std::optional<KLineArray> ReadSourceBars(const CString& path) {
    try {
        const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
        if (!bytes) {
            WriteRunLog("Can't  Open the File: " + path);
            return std::nullopt;
        }
        KLineArray bars;
        if (bytes->empty()) {
            WriteRunLog("the File Is Empty ! " + path);
        } else if (!DecodeBars(*bytes, bars)) {
            WriteRunLog("Read data failes " + path);
        }
        return bars;
    } catch (const std::bad_alloc&) {
        WriteRunLog("Malloc Momery Error! " + path);
        // Empty rather than nullopt, because ListDates falls back to the start date only on
        // nullopt; ExportDates treats both as a source without bars.
        return KLineArray();
    }
}

// Whether a minute bar's time falls on the month and day of the date; a
// time that carries its year must match the year too.
bool IsOnMonthAndDay(std::int32_t time, std::int32_t date) {
    // Unsigned because a time with its year can pass the signed range: 3401150935 has 34 for 2024,
    // then 0115 for the day and 0935 for the time. Dividing by 10000 and keeping four digits gives
    // 115, the same as 20240115 % 10000.
    const auto value = static_cast<std::uint32_t>(time);
    if (static_cast<std::int32_t>(value / 10000 % 10000) != date % 10000) return false;
    const std::uint32_t years = value / kMinuteYearUnit;
    // A time without a year part, such as 1150935, matches January 15 of whatever year the date
    // has.
    return years == 0 || static_cast<int>(years) + kMinuteBaseYear == date / 10000;
}

// The 30-byte records the mode selects from the bars for each date in
// turn: mode 0 the first bar of the date, mode 1 every bar of its month
// and day in file order.
std::string SelectRecords(const KLineArray& bars, const std::vector<std::int32_t>& dates, int mode) {
    std::string records;
    if (mode == kModeFirstOfDate) {
        // One pass over the bars makes each date a lookup instead of a scan. try_emplace keeps the
        // index already stored, so the first of several bars with the same time wins.
        std::unordered_map<std::int32_t, std::size_t> firstOfTime;
        for (std::size_t i = 0; i < bars.size(); ++i) firstOfTime.try_emplace(bars[i].time, i);
        // Records follow the order of the dates, not of the file, and a date without a bar is
        // passed over.
        for (const std::int32_t date : dates) {
            if (const auto found = firstOfTime.find(date); found != firstOfTime.end()) {
                AppendVtqRecord(records, bars[found->second]);
            }
        }
    } else if (mode == kModeMonthAndDay) {
        // A group can mix bars of several years that share a month and day, so IsOnMonthAndDay
        // checks each bar again below.
        std::unordered_map<std::uint32_t, std::vector<std::size_t>> byMonthAndDay;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            byMonthAndDay[static_cast<std::uint32_t>(bars[i].time) / 10000 % 10000].push_back(i);
        }
        for (const std::int32_t date : dates) {
            const auto found = byMonthAndDay.find(static_cast<std::uint32_t>(date % 10000));
            if (found == byMonthAndDay.end()) continue;
            for (const std::size_t i : found->second) {
                if (IsOnMonthAndDay(bars[i].time, date)) AppendVtqRecord(records, bars[i]);
            }
        }
    }
    // A mode other than these two leaves the string empty, which ExportDates takes as a source
    // without data.
    return records;
}

void AppendBytes(std::string& target, const void* bytes, std::size_t size) {
    target.append(static_cast<const char*>(bytes), size);
}

// The order of the appends is the file layout: marker at 0, code at 4, zeros at 12 and length at
// 24, where the reader looks for them. The length counts bytes, so two records give 60.
void AppendBlock(std::string& target, const StockCode& code, const std::string& records) {
    const std::int32_t marker = kBlockMarker;
    const std::int32_t zeros[3] = {};
    const auto length = static_cast<std::uint32_t>(records.size());
    AppendBytes(target, &marker, sizeof marker);
    AppendBytes(target, &code, sizeof code);
    AppendBytes(target, zeros, sizeof zeros);
    AppendBytes(target, &length, sizeof length);
    target += records;
}

// A title longer than kCodeLength is cut to it, and a shorter one is passed whole.
StockCode BlockCode(WORD marketType, std::string_view fileTitle) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(fileTitle.substr(0, StockCode::kCodeLength));
    return code;
}

}  // namespace vtqexport

// header_ is written as raw memory, so its four 32-bit fields must fill the header of the format
// exactly.
static_assert(sizeof(std::int32_t) * 4 == kVtqHeaderSize);

// Call this before Export, which hands both values to the progress calls as it runs.
void VtqExporter::SetProgressTarget(HWND window, UINT message) {
    window_ = window;
    message_ = message;
}

CString VtqExporter::Export(const ExportRequest& request) {
    InitLocalDataPaths();
    targetPath_ = request.outputPath;
    // Must come before ListDates, which reads the first entry of sources_.
    ListSourceFiles(request.minuteBars != 0);
    const std::vector<std::int32_t> dates = ListDates(request);
    // An empty date list passes when it was taken from a file; ExportDates then reports that no
    // data was found.
    if (targetPath_.IsEmpty() || (dates.empty() && !datesFromFiles_)) return vtqexport::kNoTargetText;
    CString result;
    // Only a list of exactly one date picks its mode from the bar type; other lists use the mode
    // of the request.
    if (dates.size() != 1) {
        // The last argument only changes the wording of the success message.
        result = ExportDates(dates, request.selectionMode, false);
    } else if (!IsValidDate(dates.front())) {
        // A single date can be the unchecked start date that ListDates falls back to, or a time
        // read from a file, so it is validated here.
        result = vtqexport::kNoTargetText;
    } else {
        const int mode = request.minuteBars != 0 ? vtqexport::kModeMonthAndDay : vtqexport::kModeFirstOfDate;
        result = ExportDates(dates, mode, true);
    }
    proceed_.Store(0);
    return result;
}

void VtqExporter::ListSourceFiles(bool minuteBars) {
    sources_.clear();
    const std::vector<StockCode> selection = GetStockSelection();
    ListMarketFiles(kMarketShanghai, minuteBars, selection);
    ListMarketFiles(kMarketShenzhen, minuteBars, selection);
    header_.created = static_cast<std::int32_t>(plat::Clock::UnixTime());
    header_.fileCount = static_cast<std::int32_t>(sources_.size());
}

void VtqExporter::ListMarketFiles(WORD marketType, bool minuteBars, const std::vector<StockCode>& selection) {
    const WORD kind = minuteBars ? kBarKindFiveMinutes : kBarKindDay;
    // A selection replaces the folder listing even when none of its stocks belongs to this market;
    // the market then adds nothing.
    if (!selection.empty()) {
        for (const StockCode& stock : selection) {
            if (MarketKeyOf(stock.marketType) != marketType) continue;
            const CString path = GetLocalDataFilePath(&stock, kind, kPathModeCodeText, nullptr, 1);
            // Stocks without a local file are dropped here, so they count neither in the header
            // nor in the progress total.
            const DWORD attributes = GetFileAttributes(path);
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
            // The code gets the market being listed instead of the stock's own market type, so
            // blocks are labelled alike in both branches.
            sources_.push_back({path, vtqexport::BlockCode(marketType, stock.CodeView())});
        }
        return;
    }
    const CString folder = GetMarketDataFolder(marketType, kind, 1);
    if (folder.IsEmpty()) return;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        // FindNextFile has to run before the entry can be queried. It returns 0 while delivering
        // the last entry, so the body still handles that one.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        sources_.push_back({finder.GetFilePath(), vtqexport::BlockCode(marketType, finder.GetFileTitle().str())});
    }
}

std::vector<std::int32_t> VtqExporter::ListDates(const ExportRequest& request) {
    std::vector<std::int32_t> dates;
    // A count of 0 asks for the dates found in the first source file.
    datesFromFiles_ = request.countOrEndDate == 0;
    if (datesFromFiles_) {
        const std::optional<KLineArray> bars =
            sources_.empty() ? std::nullopt : vtqexport::ReadSourceBars(sources_.front().path);
        if (!bars) return {request.startDate};
        std::unordered_set<std::int32_t> seen;
        for (const KLineRecord& bar : *bars) {
            // Keeps the first occurrence of each time, in file order.
            if (seen.insert(bar.time).second) dates.push_back(bar.time);
        }
        return dates;
    }
    const bool untilEndDate = request.countOrEndDate > vtqexport::kLastDayCount;
    // Steps through calendar days, weekends included: 20240130 with a count of 3 gives 20240130,
    // 20240131 and 20240201. An invalid start, a negative count or an end before the start gives
    // no dates.
    for (std::int32_t date = request.startDate; IsValidDate(date); date = vtqexport::NextCalendarDate(date)) {
        if (untilEndDate ? date > request.countOrEndDate
                         : static_cast<std::int32_t>(dates.size()) >= request.countOrEndDate) {
            break;
        }
        dates.push_back(date);
    }
    return dates;
}

// The file is made in memory and replaces an older one whole at the end,
// so a stop, a failure or a kill leaves the older file as it was.
CString VtqExporter::ExportDates(const std::vector<std::int32_t>& dates, int mode, bool singleDate) {
    try {
        std::string target;
        vtqexport::AppendBytes(target, &header_, sizeof header_);
        proceed_ = StartJobProgress(window_, message_);
        proceed_.Store(1);
        const auto total = static_cast<std::int32_t>(sources_.size());
        int blocks = 0;
        for (std::int32_t done = 0; done < total; ++done) {
            // Asked once per source, so a stop takes effect between two files.
            if (!proceed_.ShouldContinue()) return TargetText("O_O 用户终止生成%s\r\n\r\n");
            const SourceFile& source = sources_[done];
            // An unreadable source counts as one without bars and does not end the export.
            const std::string records =
                vtqexport::SelectRecords(vtqexport::ReadSourceBars(source.path).value_or(KLineArray()), dates, mode);
            if (!records.empty()) {
                vtqexport::AppendBlock(target, source.code, records);
                ++blocks;
            }
            // Sent for sources without records too, so the count reaches the total.
            SendJobProgress(window_, {kJobStep, total, done + 1}, message_);
        }
        if (blocks == 0) return TargetText(":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n");
        // These 8 bytes are shorter than a block head, so reading a full head here would run past
        // the end of the file.
        const std::int32_t endMarker[2] = {kBlockMarker, 0};
        vtqexport::AppendBytes(target, endMarker, sizeof endMarker);
        if (!plat::ReplaceFileContents(targetPath_.str(), target)) return TargetText(":-( 操作文件:%s失败\r\n\r\n");
        if (singleDate) return "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:" + targetPath_ + "!\r\n\r\n";
        return TargetText("^_^ 数据生成成功,结果文件:%s\r\n\r\n");
    } catch (const std::bad_alloc&) {
    }
    // Reached only after bad_alloc, since every other path returns inside the try.
    return TargetText(":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n");
}

// The format must hold exactly one %s, which takes the target path.
CString VtqExporter::TargetText(LPCTSTR format) const {
    CString text;
    text.Format(format, targetPath_.GetString());
    return text;
}
