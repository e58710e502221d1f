/*
 * Keeps one list of fixed-size records per market, behind a header that ties the file to a trading
 * day. FileOf supplies both the path and the expected header from the market table. Reading goes
 * through OpenMassFile, which empties a file with another header, so even a read can reset the
 * file. Storing does not open the old file this way but replaces it whole, and InstallMassData
 * splits a batch by market and stores each run.
 */
#include "disk/files/MassDataStorage.h"

#include <cstring>
#include <string>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"

namespace massdatafile {

constexpr std::int32_t kMagic = 20031005;
constexpr std::int32_t kVersion = 2003;
constexpr std::size_t kMarketTypeOffset = offsetof(MassDataRecord, code) + offsetof(StockCode, marketType);

// Written and read as raw bytes, so the order and size of the fields are the file format. The
// defaults make a new object a valid header once its date is set.
struct MassFileHeader {
    std::int32_t magic = kMagic;
    std::int32_t tradeDate = 0;
    std::int32_t version = kVersion;
    std::int32_t reserved = 0;
};
static_assert(sizeof(MassFileHeader) == 16);

// Takes over the exception and deletes it, so the caller must not use it afterwards. Anything but
// a file exception is logged with the memory text.
void LogFileError(CException* error) {
    const auto* fileError = dynamic_cast<const CFileException*>(error);
    const CString description =
        fileError != nullptr ? DescribeFileException(*fileError) : CString(kMemoryExceptionText);
    WriteErrorLine(kLogModuleDisk, ".\\MassDataFile", __LINE__, description);
    error->Delete();
}

// The market's file and the header of its trading day; an empty path
// without a market table.
CString FileOf(WORD marketType, MassFileHeader& header) {
    const CMarketTable* table = GetMarketTable(marketType);
    if (table == nullptr) return CString();
    header.tradeDate = table->marketImage.header.tradeDate;
    return MakeOtherDataFileName(marketType, kPacketMassData);
}

// The date must be equal, so a file of a later day counts as stale just like one of an earlier
// day.
bool IsCurrent(const MassFileHeader& header, std::int32_t tradeDate) {
    return header.magic == kMagic && header.version == kVersion && header.tradeDate == tradeDate;
}

WORD MarketTypeOf(const BYTE* record) {
    WORD type = 0;
    // Copied bytewise because a record inside a byte buffer need not be aligned for a WORD.
    std::memcpy(&type, record + kMarketTypeOffset, sizeof type);
    return type;
}

}  // namespace massdatafile

BOOL OpenMassFile(CFile& file, WORD marketType) {
    massdatafile::MassFileHeader current;
    const CString path = massdatafile::FileOf(marketType, current);
    if (path.IsEmpty() ||
        !file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone)) {
        return FALSE;
    }
    try {
        massdatafile::MassFileHeader header;
        // A newly created file is empty, so the read falls short and the file gets its header the
        // same way as a stale one.
        const bool read = file.Read(&header, sizeof header) == sizeof header;
        if (!read || !massdatafile::IsCurrent(header, current.tradeDate)) {
            file.SetLength(0);
            // The read moved the file position; the header has to land at byte 0.
            file.SeekToBegin();
            file.Write(&current, sizeof current);
        }
        return TRUE;
    } catch (CException* error) {
        massdatafile::LogFileError(error);
        file.Abort();
        return FALSE;
    }
}

BOOL ReadMassData(std::vector<BYTE>& records, WORD marketType) {
    records.clear();
    CFile file;
    if (!OpenMassFile(file, marketType)) return FALSE;
    try {
        const ULONGLONG length = file.GetLength();
        // Without the comparison, a file shorter than the header would wrap around to a huge
        // unsigned length.
        const ULONGLONG body =
            length > sizeof(massdatafile::MassFileHeader) ? length - sizeof(massdatafile::MassFileHeader) : 0;
        // A body of 50 bytes gives 48, two whole records of 24.
        records.resize(static_cast<std::size_t>(body - body % kMassDataRecordSize));
        file.Seek(sizeof(massdatafile::MassFileHeader), CFile::begin);
        // Cut again to what was really read, rounded down to whole records: 40 bytes read leave
        // 24.
        records.resize(file.Read(records.data(), static_cast<UINT>(records.size())) / kMassDataRecordSize *
                       kMassDataRecordSize);
        file.Close();
    } catch (CException* error) {
        massdatafile::LogFileError(error);
        // Drops a partly filled buffer, so a failed read returns FALSE and no records.
        records.clear();
    }
    return records.empty() ? FALSE : TRUE;
}

BOOL StoreMassData(WORD marketType, const void* records, int count) {
    massdatafile::MassFileHeader header;
    // A negative count takes the empty-path exit before it is used as a size. A count of 0 is
    // valid and stores the header alone, which ReadMassData later reports as FALSE.
    const CString path = count < 0 ? CString() : massdatafile::FileOf(marketType, header);
    if (path.IsEmpty()) return FALSE;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    if (count > 0) bytes.append(static_cast<const char*>(records), static_cast<std::size_t>(count) * kMassDataRecordSize);
    // Replaced whole: a failure or a kill leaves the list stored before.
    if (plat::ReplaceFileContents(path.str(), bytes)) return TRUE;
    WriteErrorLine(kLogModuleDisk, ".\\MassDataFile", __LINE__, "The file " + path + " could not be written");
    return FALSE;
}

// Types 0x1100, 0x1100, 0x1200 give two stores, of 2 records and of 1. Each store replaces the
// market's whole list, so a market's records must be consecutive: if they come in two runs, only
// the later run remains. A failed store does not stop the next.
void InstallMassData(const void* records, int count) {
    if (records == nullptr || count < 1) return;
    const auto* bytes = static_cast<const BYTE*>(records);
    std::size_t first = 0;
    const auto total = static_cast<std::size_t>(count);
    while (first < total) {
        const WORD marketType = massdatafile::MarketTypeOf(bytes + first * kMassDataRecordSize);
        std::size_t end = first + 1;
        while (end < total && massdatafile::MarketTypeOf(bytes + end * kMassDataRecordSize) == marketType) ++end;
        StoreMassData(marketType, bytes + first * kMassDataRecordSize, static_cast<int>(end - first));
        first = end;
    }
}
