/*
 * Walks a file once, block by block, noting where each stock's records lie, and later reads just
 * the block asked for and turns its records into bars. Open must come first: it fills the index
 * that ReadBlock searches, and ReadBars and ReadShortRecords build on ReadBlock. File contents are
 * read through ReadAt, which checks the range and keeps a window of recent bytes. The virtual
 * steps for format, code, block length and bar let a derived reader reuse the walk with another
 * layout. Results live in members that later calls overwrite.
 */
#include "disk/jobs/DadFileReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "comm/MarketType.h"
#include "disk/jobs/DataJobProgress.h"
#include "disk/files/RequestPayload.h"
#include "disk/jobs/VtqFormat.h"
#include "foundation/DateTime.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"

namespace dadfile {

// The file's layout: its head, then per stock an entry (the code text at
// 4) and 32-byte day records (amount at 20, volume at 24).
constexpr std::size_t kHeadSize = 32;       // not a packet
constexpr std::size_t kRecordSize = 32;     // not a packet
constexpr std::size_t kCodeOffset = 4;      // not a packet
constexpr std::size_t kCodeTextLength = 8;
constexpr std::size_t kAmountOffset = 20;   // not a packet
constexpr std::size_t kVolumeOffset = 24;   // not a packet
// Size of the read-ahead window in ReadAt; larger requests bypass it.
constexpr std::size_t kReadWindow = 1 << 16;

// Index key: the market without its sub-market and the code characters,
// so a Shanghai index and a Shenzhen stock of the same digits stay apart.
std::uint64_t IndexKey(const StockCode& code) {
    // The market ends up above the code characters, each of which takes one byte, so equal codes
    // of different markets give different keys.
    std::uint64_t key = MarketKeyOf(code.marketType);
    for (int i = 0; i < StockCode::kCodeLength; ++i) key = (key << 8) | static_cast<BYTE>(code.code[i]);
    return key;
}

// A file value truncated towards zero into [low, high]; 0 for NaN.
template <class Int>
Int Truncate(double value) {
    // Tested first because clamp lets NaN through and casting NaN to an integer is undefined.
    if (std::isnan(value)) return 0;
    const double low = static_cast<double>(std::numeric_limits<Int>::min());
    const double high = static_cast<double>(std::numeric_limits<Int>::max());
    // Clamped while still a double, since casting an out-of-range value is undefined. For a signed
    // 32-bit result 12.7 gives 12 and 3e9 gives 2147483647; for an unsigned one -5 gives 0.
    return static_cast<Int>(std::clamp(std::trunc(value), low, high));
}

float FloatAt(const char* record, std::size_t offset) {  // a file record, not a packet
    float value = 0;
    // Copied rather than cast, as a record inside a char buffer need not be aligned for a float.
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

std::int32_t IntAt(const char* record, std::size_t offset) {  // a file record, not a packet
    std::int32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// Prices become whole numbers of 1/priceUnit: 10.25 with unit 100 is stored as 1025. The product
// is formed as a double, so the unit costs no float precision before truncation.
KLineRecord BarOfDadRecord(const char* record, int priceUnit, bool indexVolume) {
    KLineRecord bar{};
    bar.time = GetDateOfTime(IntAt(record, 0));
    bar.open = Truncate<std::int32_t>(double(FloatAt(record, 4)) * priceUnit);
    bar.high = Truncate<std::int32_t>(double(FloatAt(record, 8)) * priceUnit);
    bar.low = Truncate<std::int32_t>(double(FloatAt(record, 12)) * priceUnit);
    bar.close = Truncate<std::int32_t>(double(FloatAt(record, 16)) * priceUnit);
    bar.amount = Truncate<std::int32_t>(FloatAt(record, kAmountOffset));
    // Index records hold the volume as an integer; reading those bits as a float would give an
    // unrelated number.
    bar.volume = indexVolume ? static_cast<std::uint32_t>(IntAt(record, kVolumeOffset))
                             : Truncate<std::uint32_t>(FloatAt(record, kVolumeOffset));
    return bar;
}

}  // namespace dadfile

DadFileReader::DadFileReader() : DadFileReader(dadfile::kHeadSize, dadfile::kRecordSize, ".dad") {}

DadFileReader::DadFileReader(std::size_t headSize, std::size_t recordSize, const char* extension)
    : headSize_(headSize), recordSize_(recordSize), extension_(extension) {}

DadFileReader::~DadFileReader() { Close(); }

void DadFileReader::Close() {
    // Abort closes the file without throwing, which matters because the destructor comes through
    // here.
    if (file_) file_->Abort();
    file_.reset();
    fileLength_ = 0;
    window_.clear();
    windowStart_ = 0;
    index_.clear();
}

BOOL DadFileReader::Open(const CString& path, const ContinueFlag& proceed) {
    // The previous file and its index go first, so they are gone even when this call returns 0.
    Close();
    if (path.IsEmpty()) return 1;
    if (path.GetLength() < 4 || path.Right(4).CompareNoCase(extension_) != 0) return 0;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return 0;
    file_ = std::move(file);
    try {
        // Must be set before AcceptsFile and BuildIndex, because ReadAt refuses anything beyond
        // fileLength_.
        fileLength_ = file_->GetLength();
        if (!AcceptsFile()) {
            Close();
            return 0;
        }
        BuildIndex(proceed);
    } catch (CFileException* error) {
        // What was indexed before the failure stays usable.
        WriteErrorLine(kLogModuleDisk, ".\\KxDisk", __LINE__, DescribeFileException(*error));
        // MFC throws these exceptions as pointers, and the handler that does not rethrow has to
        // delete them.
        error->Delete();
    }
    return 1;
}

bool DadFileReader::AcceptsFile() { return true; }

void DadFileReader::BuildIndex(const ContinueFlag& proceed) {
    ULONGLONG position = 0;
    // A file without a marker leaves the index empty, and Open still returns 1.
    if (!FindFirstMarker(position)) return;
    const HWND window = GetDataJobWindow();
    const std::int32_t total = ProgressValue(fileLength_);
    SendJobProgress(window, {kJobStep, total, 0});
    while (position < fileLength_ && proceed.ShouldContinue()) {
        // Kept because NextBlock moves position on to the following block, while the code and the
        // index entry need this block's start.
        const ULONGLONG blockOffset = position;
        ULONGLONG recordBytes = 0;
        StockCode code;
        if (!NextBlock(position, recordBytes) || !ReadBlockCode(blockOffset, code)) break;
        // With 32-byte heads and records, a block at 0 with two records ends at 96. In a 96-byte
        // file that is the end and the block counts; in a 98-byte file it is neither the end nor a
        // marker, so the block is logged and indexing stops.
        if (!EndsAtBlockBoundary(position)) {
            LogDamagedBlock(blockOffset);
            break;
        }
        // try_emplace leaves an existing entry alone, which is what makes the first block of a
        // stock win.
        index_.try_emplace(dadfile::IndexKey(code), BlockEntry{blockOffset, recordBytes});
        SendJobProgress(window, {kJobStep, total, ProgressValue(position)});
    }
}

bool DadFileReader::FindFirstMarker(ULONGLONG& position) {
    // The sum is compared rather than a difference, so a file shorter than four bytes ends the
    // loop at once instead of wrapping around.
    for (position = 0; position + sizeof(std::int32_t) <= fileLength_; position += sizeof(std::int32_t)) {
        std::int32_t value = 0;
        if (ReadAt(position, &value, sizeof value) && value == kBlockMarker) return true;
    }
    return false;
}

bool DadFileReader::EndsAtBlockBoundary(ULONGLONG position) {
    if (position == fileLength_) return true;
    std::int32_t value = 0;
    return ReadAt(position, &value, sizeof value) && value == kBlockMarker;
}

bool DadFileReader::NextBlock(ULONGLONG& position, ULONGLONG& recordBytes) {
    std::int32_t value = 0;
    if (!ReadAt(position, &value, sizeof value) || value != kBlockMarker) return false;
    const ULONGLONG records = position + headSize_;
    // The first record is taken as given, so for a block at 0 with 32-byte sizes the first marker
    // test is at 64, then 96, 128 and so on. The search also stops when ReadAt fails at the end of
    // the file; the caller then checks where it ended.
    ULONGLONG end = records + recordSize_;
    while (ReadAt(end, &value, sizeof value) && value != kBlockMarker) end += recordSize_;
    recordBytes = end - records;
    position = end;
    return true;
}

bool DadFileReader::ReadBlockCode(ULONGLONG blockOffset, StockCode& code) {
    char text[dadfile::kCodeTextLength + 1] = {};
    if (!ReadAt(blockOffset + dadfile::kCodeOffset, text, dadfile::kCodeTextLength)) return false;
    // The extra zero byte of text bounds strlen even when all eight characters are used.
    std::string_view codeText(text, std::strlen(text));
    while (!codeText.empty() && codeText.back() == ' ') codeText.remove_suffix(1);
    if (codeText.size() < 2) return false;
    const char market[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(codeText[0]))),
                            static_cast<char>(std::toupper(static_cast<unsigned char>(codeText[1])))};
    std::string digits(codeText.substr(2));
    if (std::string_view(market, 2) == "SH") {
        code.marketType = kMarketShanghai;
    } else if (std::string_view(market, 2) == "SZ") {
        code.marketType = kMarketShenzhen;
        // Short Shenzhen codes get two leading zeros: "SZ0001" has the digits "0001" and becomes
        // 000001, while the six digits of "SZ000001" stay as they are.
        if (digits.size() <= 5) digits.insert(0, "00");
    } else {
        return false;
    }
    code.SetCode(std::string_view(digits).substr(0, StockCode::kCodeLength));
    return true;
}

std::string_view DadFileReader::ReadBlock(const StockCode& code) {
    const auto found = index_.find(dadfile::IndexKey(code));
    if (!file_ || found == index_.end()) return {};
    // block_ is reused for each stock, so a view returned earlier must not be kept across calls.
    block_.resize(static_cast<std::size_t>(found->second.recordBytes));
    if (!ReadAt(found->second.offset + headSize_, block_.data(), block_.size())) return {};
    return block_;
}

const KLineArray* DadFileReader::ReadBars(const void* request, int priceUnit) {
    if (request == nullptr) return nullptr;
    StockCode code;
    std::memcpy(&code, static_cast<const BYTE*>(request) + kRequestHeaderSize, sizeof code);
    const std::string_view records = ReadBlock(code);
    if (records.empty()) return nullptr;
    // A unit of zero or less counts as 1, leaving prices in whole file units.
    const int unit = priceUnit > 0 ? priceUnit : 1;
    bars_.clear();
    bars_.reserve(records.size() / recordSize_);
    for (std::size_t at = 0; at + recordSize_ <= records.size(); at += recordSize_) {
        // The virtual call lets a derived reader decode its own record layout while this loop
        // keeps stepping by recordSize_.
        bars_.push_back(BarOfRecord(records.data() + at, unit, code));
    }
    return &bars_;
}

KLineRecord DadFileReader::BarOfRecord(const char* record, int priceUnit, const StockCode& code) const {
    return dadfile::BarOfDadRecord(record, priceUnit, IsIndexCodeType(code.marketType));
}

const std::string* DadFileReader::ReadShortRecords(const StockCode& code) {
    const std::string_view records = ReadBlock(code);
    if (records.empty()) return nullptr;
    shortRecords_.clear();
    // Steps by the ".dad" record size, not recordSize_, so this version fits that layout alone.
    for (std::size_t at = 0; at + dadfile::kRecordSize <= records.size(); at += dadfile::kRecordSize) {
        const std::size_t start = shortRecords_.size();
        shortRecords_.append(records.data() + at, kVtqBarBytes);
        shortRecords_.append(2, '\0');
        const std::int32_t date = GetDateOfTime(dadfile::IntAt(records.data() + at, 0));
        // Replaces the copied record's first four bytes, its time in seconds, with the date. It is
        // written through the offset start because append may have moved the buffer.
        std::memcpy(shortRecords_.data() + start, &date, sizeof date);  // a file record, not a packet
    }
    return &shortRecords_;
}

bool DadFileReader::ReadAt(ULONGLONG offset, void* bytes, std::size_t n) {
    // Comparing n with the bytes left avoids the overflow that offset + n could have for a huge
    // offset.
    if (!file_ || offset > fileLength_ || n > fileLength_ - offset) return false;
    if (n > dadfile::kReadWindow) {
        // Whole blocks go straight to their buffer.
        file_->Seek(static_cast<LONGLONG>(offset), CFile::begin);
        return file_->Read(bytes, static_cast<UINT>(n)) == n;
    }
    if (offset < windowStart_ || offset + n > windowStart_ + window_.size()) {
        // A miss loads up to 64 KB from offset onwards, fewer near the end of the file, so the
        // forward marker search in 32-byte steps is served mostly from memory.
        window_.resize(std::min<std::size_t>(dadfile::kReadWindow, fileLength_ - offset));
        file_->Seek(static_cast<LONGLONG>(offset), CFile::begin);
        // Shrunk to what was really read, so a short read leaves no filler bytes that a later call
        // could take for file data.
        window_.resize(file_->Read(window_.data(), static_cast<UINT>(window_.size())));
        windowStart_ = offset;
        if (window_.size() < n) return false;
    }
    std::memcpy(bytes, window_.data() + (offset - windowStart_), n);
    return true;
}

void DadFileReader::LogDamagedBlock(ULONGLONG blockOffset) const {
    CString line;
    line.Format("导入文件数据块不完整:%s,位置%llu", file_ ? file_->GetFilePath().GetString() : "",
                static_cast<unsigned long long>(blockOffset));
    WriteRunLog(line);
}
