/*
 * Runs one install or export job on the calling thread. The stock list is copied first; an install
 * then expands the request's path into sources, opens a reader for each, and merges the bars stock
 * by stock into the local bars, while an export goes to the exporter as a whole. An install polls
 * the window's continue flag between these steps. Text gathers in one log, which Finish sends
 * after the finished record; after an exception Abandon takes the place of Finish and that log is
 * not sent.
 */
#include "disk/jobs/DataJobDriver.h"

#include <cstring>
#include <new>
#include <vector>

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "disk/files/BarFiles.h"
#include "disk/offline/CCommSession.h"
#include "disk/jobs/DataJobProgress.h"
#include "disk/jobs/FinanceStatmentFile.h"
#include "disk/jobs/ImportSources.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/files/RequestPayload.h"
#include "disk/jobs/VtqExporter.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/CException.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace datajob {

constexpr WPARAM kStatementsInstalled = 0x1002;
// A local bar counts volume in units of a thousand ".dad" units.
constexpr double kDadVolumeDivisor = 1000;

// A job's own copy of the stock fields it needs, so that it can run long after the market tables
// are unlocked.
struct JobStock {
    StockCode code;
    CString name;
    int priceUnit;
};

// The lock is held until the return, because the collected pointers refer to records of the
// tables; only copies leave the function.
std::vector<JobStock> CollectJobStocks() {
    const MarketTableLock lock = LockMarketTables();
    std::vector<CStockInfo*> records;
    CollectMarketStocks(&records, 0);
    std::vector<JobStock> stocks;
    stocks.reserve(records.size());
    for (const CStockInfo* record : records) {
        stocks.push_back({record->code, record->GetName(), GetPriceUnit(&record->code)});
    }
    return stocks;
}

// The folder being installed, published for the folder reader while it
// reads.
class ImportFolderScope {
public:
    explicit ImportFolderScope(const CString& folder) { SetBarImportFolder(folder); }
    ImportFolderScope(const ImportFolderScope&) = delete;
    ImportFolderScope& operator=(const ImportFolderScope&) = delete;
    // Runs on each way out of InstallSource, also on an exception, so the next source does not
    // find the folder of this one.
    ~ImportFolderScope() { SetBarImportFolder(""); }
};

class DataJob {
public:
    explicit DataJob(const DataJobRequest& request) : request_(request) {}

    void Run();

private:
    bool Install();
    bool InstallStatements();
    bool InstallDayBars();
    // False when the user stopped the job.
    bool InstallSource(const CString& source);
    // Market 0 reads every stock, else that market's stocks.
    bool InstallStocks(const ImportReader& reader, bool dadVolumes, WORD market);
    // The installed count is the number of the next log line, carried from stock to stock within
    // one source.
    void InstallStock(const ImportReader& reader, const JobStock& stock, bool dadVolumes, int& installed);
    void Export();
    void Abandon();
    void Finish(bool succeeded);

    // Held by reference: the caller's request must outlive the job.
    const DataJobRequest& request_;
    HWND window_{};
    ContinueFlag proceed_;
    CString log_;
    std::vector<JobStock> stocks_;
    // A folder's ImportReader only points at this reader, so it lives as long as the job and
    // serves each folder source in turn.
    CCommSession folderReader_;
    // The bars of a ".dad" stock with their volumes scaled.
    KLineArray scaled_;
};

void DataJob::Run() {
    const HWND known = GetDataJobWindow();
    if (!known || !IsWindow(known)) SetDataJobWindow(request_.window);
    window_ = GetDataJobWindow();
    stocks_ = CollectJobStocks();
    log_ = "提示信息开始\r\n\r\n";
    // Install wins when both flags are set; with neither flag the job just reports failure and
    // sends its log. Flags 0x8008 install finance statements, 0x0008 day bars.
    if ((request_.flags & kDataJobInstall) != 0) {
        try {
            Finish(Install());
        } catch (CException* error) {
            // These exceptions are thrown as pointers, so the handler has to delete them.
            error->Delete();
            Abandon();
        } catch (const std::bad_alloc&) {
            Abandon();
        }
    } else if ((request_.flags & kDataJobExport) != 0) {
        Export();
        Finish(true);
    } else {
        Finish(false);
    }
}

bool DataJob::Install() {
    proceed_ = StartJobProgress(window_);
    // Finish and Abandon leave 0 in the flag. A window that answers with the same flag again would
    // otherwise stop this job at its first poll.
    proceed_.Store(1);
    return (request_.flags & kDataJobFinanceStatements) != 0 ? InstallStatements() : InstallDayBars();
}

bool DataJob::InstallStatements() {
    log_ += "操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + request_.path + "\r\n\r\n信息:\r\n";
    FinanceStatmentFile statements;
    log_ += statements.InstallStatementFile(request_, proceed_) + "\r\n\r\n";
    // Posted, not sent, so the job does not wait for the window to handle it.
    if (window_) PostMessage(window_, g_msgCompileDragData, kStatementsInstalled, 0);
    return true;
}

bool DataJob::InstallDayBars() {
    std::vector<CString> sources;
    ClassifyImportSource(request_.path, sources);
    if (sources.empty()) {
        log_ += "无法识别的数据格式!!!\r\n\r\n";
        return false;
    }
    for (const CString& source : sources) {
        // False means only that the user stopped. A source that cannot be opened is logged and
        // counts as true, so the next one still gets its turn.
        if (!InstallSource(source)) return false;
    }
    return true;
}

bool DataJob::InstallSource(const CString& source) {
    const ImportReader reader = ClassifyImportSource(source, &folderReader_);
    if (!reader) {
        log_ += "打开文件 " + source + " 错误!!!\r\n\r\n";
        return true;
    }
    // Has to be a named local: the folder must stay set through Open and all the ReadBars calls
    // below.
    const ImportFolderScope folder((reader.kind & kImportSourceBits) == kImportFolder ? source : CString());
    if (!reader->Open(source, proceed_)) {
        log_ += "初始化文件 " + source + " 失败，请您确认磁盘空间是否够用!!!\r\n\r\n";
        SendJobProgress(window_, {kJobSourceUnreadable, 0, 0});
        return true;
    }
    log_ += "):安装文件 " + source + " 数据开始!!!\r\n\r\n";
    if (!proceed_.ShouldContinue()) {
        log_ += "被用户强制终止!!!\r\n\r\n";
        return false;
    }
    if (!InstallStocks(reader, HasExtension(source, "dad") != 0, ImportSourceMarket(source))) return false;
    log_ += "\r\n):安装文件 " + source + " 数据结束!!!\r\n\r\n";
    return true;
}

bool DataJob::InstallStocks(const ImportReader& reader, bool dadVolumes, WORD market) {
    const auto total = static_cast<std::int32_t>(stocks_.size());
    SendJobProgress(window_, {kJobStep, total, 0});
    int installed = 0;
    for (std::int32_t done = 0; done < total; ++done) {
        if (!proceed_.ShouldContinue()) {
            log_ += "\r\n被用户强制终止!!!\r\n\r\n";
            return false;
        }
        // Stocks of other markets are passed over but still counted as done, so the progress
        // reaches the total for a one-market folder too.
        if (market == 0 || MarketKeyOf(stocks_[done].code.marketType) == market) {
            InstallStock(reader, stocks_[done], dadVolumes, installed);
        }
        SendJobProgress(window_, {kJobStep, total, done + 1});
    }
    return true;
}

// Asks the reader with a packet made of a header and the stock code, then merges the answer. A
// stock without bars gets no log line and uses up no number.
void DataJob::InstallStock(const ImportReader& reader, const JobStock& stock, bool dadVolumes, int& installed) {
    const WORD type = reader.kind & kImportPeriodBits;
    RequestHeader header;
    header.type = type;
    PacketWriter request(header);
    request.Put(stock.code);
    const KLineArray* bars = reader->ReadBars(request.Data().data(), stock.priceUnit);
    if (bars == nullptr || bars->empty()) return;
    if (dadVolumes) {
        // The reader's bars are const, so the scaling works on a copy; a volume of 5000000 becomes
        // 5000.
        scaled_ = *bars;
        ScaleBarVolumes(scaled_.data(), static_cast<int>(scaled_.size()), kDadVolumeDivisor);
        bars = &scaled_;
    }
    BarRequestSpec barQuery{};
    barQuery.period = 1;
    barQuery.kind = type;
    barQuery.code = stock.code;
    // A file of recent days adds to the history, it does not replace it.
    const BOOL saved = MergeAfterHoursData(&barQuery, bars->data(), static_cast<int>(bars->size()));
    CString line;
    // Numbers start at 0000 and also count stocks whose merge failed.
    line.Format(" %04i.股票 ", installed++);
    log_ += line + stock.code.GetCode() + "-" + stock.name + (saved ? " 数据成功安装!\r\n" : " 数据安装失败!\r\n");
}

void DataJob::Export() {
    VtqExporter exporter;
    exporter.SetProgressTarget(window_, g_msgDownloadData);
    log_ += exporter.Export(request_.exportRequest);
}

// After an unexpected error the window hears no more of this job.
void DataJob::Abandon() {
    log_ += "处理过程中出现异常错误,不能完整进行!!!\r\n\r\n";
    SendJobProgress(window_, {kJobBroken, 0, 0});
    SetDataJobWindow(nullptr);
    proceed_.Store(0);
}

void DataJob::Finish(bool succeeded) {
    // The finished record goes out before the log, and the flag is cleared only after both sends
    // have returned.
    SendJobProgress(window_, {kJobFinished, succeeded ? 1 : -1, 0});
    log_ += "提示信息终止\r\n\r\n";
    SendJobLog(window_, log_);
    proceed_.Store(0);
}

}  // namespace datajob

void RunDataJob(const DataJobRequest* request) {
    if (request == nullptr) return;
    datajob::DataJob(*request).Run();
}
