/*
 * Splits a statement data file into one file per stock. InstallRecords checks the head and feeds
 * the records singly to StoreStatements, which finds the stock's open file and appends the record
 * or writes it over the last one. Meanwhile an Installation object points folder_ at a staging
 * folder, which Commit moves into place and the destructor otherwise deletes. The open files are
 * cached by code, so they have to be closed before a folder is moved or deleted.
 */
#include "disk/jobs/FinanceStatmentFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "disk/jobs/DataJobProgress.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/RunLog.h"
#include "platform/core/CMemoryException.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileApi.h"

namespace financestatements {

constexpr char kSource[] = ".\\FinanceStatmentFile";
constexpr std::int32_t kMagic = 20040401;
constexpr std::int32_t kVersion = 2;
constexpr int kHeadSize = 16;
constexpr int kCodeLength = 6;
constexpr int kPeriodKeyOffset = 6;
constexpr int kStampOffset = 10;
constexpr int kValuesOffset = 14;
constexpr int kValueCount = 118;
constexpr double kZeroBand = 0.0005;
constexpr char kStampSection[] = "LastUpdated";
constexpr char kStampKey[] = "hisfinance.dat";
constexpr char kFailedText[] = "安装失败！";
// Names its files get opened with: one per stock of the market.
constexpr std::size_t kExpectedStocks = 1300;

// Ties the offsets to the record size: 14 + 118 * 4 = 486. The per-stock files use the same
// layout, so a change here makes existing files unreadable.
static_assert(kValuesOffset + kValueCount * 4 == FinanceStatmentFile::kRecordSize);

void LogFileError(int line, const CFileException& error) {
    WriteErrorLine(kLogModuleFoundation, kSource, line, DescribeFileException(error));
}

void LogMemoryError(int line) { WriteErrorLine(kLogModuleFoundation, kSource, line, kMemoryExceptionText); }

// Copied bytewise because the fields at 6 and 10 of a record are not aligned for a 32-bit read.
std::int32_t FieldAt(const BYTE* bytes, int offset) {  // the file's head, not a packet
    std::int32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Gives 0 both without a profile and when the value was never written.
int ReadLastUpdated() {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile == nullptr ? 0 : static_cast<int>(profile->GetProfileInt(kStampSection, kStampKey, 0));
}

void WriteLastUpdated(int stamp) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) profile->WriteProfileInt(kStampSection, kStampKey, stamp);
}

// The record's code; empty when it has none or holds anything but letters
// and digits, which could not name a file of the folder.
std::string CodeOf(const BYTE* record) {
    std::string code(reinterpret_cast<const char*>(record), kCodeLength);
    // Without a zero byte find gives npos and the minimum keeps all six characters; "ABC", a zero
    // and two more bytes give "ABC".
    code.resize(std::min(code.find('\0'), code.size()));
    while (!code.empty() && code.back() == ' ') code.pop_back();
    const bool usable = std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return usable ? code : std::string();
}

bool HasValues(const BYTE* record) {
    for (int i = 0; i < kValueCount; ++i) {
        float value = 0;
        std::memcpy(&value, record + kValuesOffset + i * 4, sizeof value);
        // Written as a negated range so that a NaN, which fails both comparisons, counts as a
        // value. 0.0004 counts as zero, 0.01 does not.
        if (!(value >= -kZeroBand && value <= kZeroBand)) return true;
    }
    return false;
}

CString FinalFolder() { return GetAppPath(kPathFinancialData); }

CString WithoutTrailingBackslash(CString folder) {
    folder.TrimRight('\\');
    return folder;
}

// A sibling of the final folder: "X\" gives "X.installing\". Both share a parent, so Commit can
// move the folder by renaming it.
CString StagingFolder() { return WithoutTrailingBackslash(FinalFolder()) + ".installing\\"; }

// The format must take the count as %d first and the folder as %s second.
CString CountText(LPCTSTR format, int count, const CString& folder) {
    CString text;
    text.Format(format, count, folder.GetString());
    return text;
}

}  // namespace financestatements

// The statements of one installation go to a staging folder that replaces
// the installed folder on Commit; without a Commit they are dropped and
// the previous "LastUpdated" value comes back.
struct FinanceStatmentFile::Installation {
    // The old stamp is read here, before the body overwrites it with 0.
    explicit Installation(FinanceStatmentFile& owner) : owner(owner), oldStamp(financestatements::ReadLastUpdated()) {
        const CString staging = financestatements::StagingFolder();
        // Stock files are opened without truncating, so leftovers of an interrupted installation
        // would mix with the new records.
        DeleteFolderTree(staging);
        CreateFolderPath(staging, TRUE);
        owner.folder_ = staging;
        // StoreStatements only ever raises the stamp. Starting from 0, new data with stamps up to
        // 40 ends at 40 even if the old stamp was 50.
        financestatements::WriteLastUpdated(0);
    }
    // The files are closed first because open files would keep the staging folder from being
    // deleted. The path goes back to the final folder whether or not the installation was
    // committed.
    ~Installation() {
        owner.CloseAll();
        owner.folder_ = financestatements::FinalFolder();
        if (committed) return;
        DeleteFolderTree(financestatements::StagingFolder());
        financestatements::WriteLastUpdated(oldStamp);
    }
    bool Commit() {
        // An open file in the staging folder would block the move.
        owner.CloseAll();
        // Named before the delete: naming the folder creates it again.
        const CString final = financestatements::FinalFolder();
        const CString staging = financestatements::StagingFolder();
        // MoveFile does not replace an existing folder, so the move is tried only once the old one
        // is gone. The result also tells the destructor whether to drop the staging folder.
        committed = DeleteFolderTree(final) && MoveFile(financestatements::WithoutTrailingBackslash(staging),
                                                        financestatements::WithoutTrailingBackslash(final));
        if (!committed) WriteErrorLine(kLogModuleFoundation, financestatements::kSource, __LINE__, "File:" + final + ", not replaced");
        return committed;
    }

    FinanceStatmentFile& owner;
    const int oldStamp;
    bool committed = false;
};

FinanceStatmentFile::FinanceStatmentFile() : folder_(financestatements::FinalFolder()) {
    files_.reserve(financestatements::kExpectedStocks);
}

FinanceStatmentFile::~FinanceStatmentFile() { CloseAll(); }

CString FinanceStatmentFile::InstallStatementFile(const DataJobRequest& request, const ContinueFlag& proceed) {
    CFile source;
    if (!source.Open(request.path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        return "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！";
    }
    try {
        // When an exception arrives here, unwinding has already run the Installation's destructor,
        // so only the result text is left to choose.
        return InstallRecords(source, request, proceed);
    } catch (CException* error) {
        error->Delete();
    } catch (const std::bad_alloc&) {
    }
    return financestatements::kFailedText;
}

CString FinanceStatmentFile::InstallRecords(CFile& source, const DataJobRequest& request, const ContinueFlag& proceed) {
    BYTE head[financestatements::kHeadSize] = {};
    // The buffer starts zeroed, so a file shorter than the head fails the check below instead of
    // being judged by stray bytes.
    source.Read(head, sizeof head);
    const std::int32_t magic = financestatements::FieldAt(head, 0);
    const std::int32_t version = financestatements::FieldAt(head, 8);
    if (magic != financestatements::kMagic || version != financestatements::kVersion) {
        CString refusal;
        refusal.Format("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:%d 版本:%d", magic, version);
        return refusal;
    }
    const ULONGLONG length = source.GetLength();
    // The smallest file accepted has 16 + 486 = 502 bytes.
    if (length < financestatements::kHeadSize + kRecordSize) return "试图安装没有数据的文件,失败!";
    // A partial record at the end is ignored: 1000 bytes give (1000 - 16) / 486 = 2 records.
    const ULONGLONG total = (length - financestatements::kHeadSize) / kRecordSize;
    const std::int32_t reportedLength = ProgressValue(length);
    // Created only after the checks, so a refused file touches neither the folders nor the stamp.
    // From here on, each return without a Commit undoes the installation.
    Installation installation(*this);
    ULONGLONG installed = 0;
    for (; installed < total; ++installed) {
        // Progress counts bytes of the source: before the third record it is 16 + 2 * 486 = 988.
        const ULONGLONG done = financestatements::kHeadSize + installed * kRecordSize;
        SendJobProgress(request.window, {kJobStep, reportedLength, ProgressValue(done)});
        // A stop leaves the loop and does not return, so the records stored so far are still
        // committed; a short read below returns and drops them.
        if (!proceed.ShouldContinue()) break;
        BYTE record[kRecordSize];
        if (source.Read(record, kRecordSize) != kRecordSize) return financestatements::kFailedText;
        StoreStatements(record, 1);
    }
    const CString folder = financestatements::FinalFolder();
    const int count = static_cast<int>(installed);
    if (installed == 0) return "被用户强制终止, 没有安装任何数据!";
    if (!installation.Commit()) return financestatements::kFailedText;
    if (installed < total) {
        return financestatements::CountText("被用户强制终止,但已成功安装了%d个数据,请到%s查看安装结果\r\n\r\n", count, folder);
    }
    // The loop reports the position before each record, so the full length has to be sent here.
    SendJobProgress(request.window, {kJobStep, reportedLength, reportedLength});
    return financestatements::CountText("成功安装了%d个数据,请到%s查看安装结果", count, folder);
}

void FinanceStatmentFile::StoreStatements(const BYTE* records, int count) {
    if (records == nullptr) return;
    const int before = financestatements::ReadLastUpdated();
    int highest = before;
    for (int i = 0; i < count; ++i) {
        const BYTE* record = records + static_cast<std::size_t>(i) * kRecordSize;
        const std::string code = financestatements::CodeOf(record);
        if (code.empty()) continue;
        CFile* file = GetStockFile(code);
        if (file == nullptr || !financestatements::HasValues(record)) continue;
        try {
            StoreRecord(*file, record);
            highest = std::max(highest, financestatements::FieldAt(record, financestatements::kStampOffset));
        } catch (CFileException* error) {
            // Only this stock's file is given up: the next record of the same code opens it
            // afresh, and the other stocks go on.
            financestatements::LogFileError(__LINE__, *error);
            error->Delete();
            DropStockFile(code);
        }
    }
    if (highest != before) financestatements::WriteLastUpdated(highest);
}

// Compares with the last record only. If that has period 7 and stamp 20, a record of period 7 with
// stamp 25 overwrites it, one with stamp 20 is dropped, and one of period 8 is appended. A period
// further back is not searched for, so its record is appended too.
void FinanceStatmentFile::StoreRecord(CFile& file, const BYTE* record) {
    const ULONGLONG length = file.GetLength();
    if (length >= static_cast<ULONGLONG>(kRecordSize)) {
        BYTE last[kRecordSize];
        file.Seek(static_cast<LONGLONG>(length - kRecordSize), CFile::begin);
        if (file.Read(last, kRecordSize) == kRecordSize &&
            financestatements::FieldAt(last, financestatements::kPeriodKeyOffset) ==
                financestatements::FieldAt(record, financestatements::kPeriodKeyOffset)) {
            if (financestatements::FieldAt(record, financestatements::kStampOffset) <=
                financestatements::FieldAt(last, financestatements::kStampOffset)) {
                return;
            }
            // Reading the last record moved the position to the end, so it has to go back before
            // the overwrite.
            file.Seek(static_cast<LONGLONG>(length - kRecordSize), CFile::begin);
            file.Write(record, kRecordSize);
            return;
        }
    }
    file.SeekToEnd();
    file.Write(record, kRecordSize);
}

// The map owns the file; the pointer is good until DropStockFile or CloseAll. Adding other stocks
// does not move it.
CFile* FinanceStatmentFile::GetStockFile(std::string_view code) {
    const std::string key(code);
    if (const auto found = files_.find(key); found != files_.end()) return found->second.get();
    try {
        auto file = std::make_unique<CFile>();
        CFileException error;
        if (!file->Open(StatementFilePath(code),
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone |
                            CFile::typeBinary,
                        &error)) {
            financestatements::LogFileError(__LINE__, error);
            return nullptr;
        }
        // Stored only after a successful open, so a failed one is tried again at the stock's next
        // record.
        return files_.emplace(key, std::move(file)).first->second.get();
    } catch (const std::bad_alloc&) {
        financestatements::LogMemoryError(__LINE__);
    } catch (CMemoryException* error) {
        error->Delete();
        financestatements::LogMemoryError(__LINE__);
    }
    return nullptr;
}

CString FinanceStatmentFile::StatementFilePath(std::string_view code) const {
    if (code.empty()) return folder_;
    return folder_ + CString(code) + ".dat";
}

void FinanceStatmentFile::DropStockFile(const std::string& code) {
    const auto found = files_.find(code);
    if (found == files_.end()) return;
    // Abort closes without throwing, which matters here because the file has just failed.
    found->second->Abort();
    files_.erase(found);
}

// Errors are caught file by file, so one failing Close does not leave the rest open, and a file
// error does not escape into the destructors that call this.
void FinanceStatmentFile::CloseAll() {
    for (auto& [code, file] : files_) {
        try {
            file->Close();
        } catch (CFileException* error) {
            financestatements::LogFileError(__LINE__, *error);
            error->Delete();
            file->Abort();
        }
    }
    files_.clear();
}
