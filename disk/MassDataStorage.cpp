/*
 * Keeps the mass data records of a market in a file that is valid for one trade date. Reading and
 * storing both go through OpenMassFile, which compares the file's header with the market table's
 * date and starts the file afresh when they differ, so records of another day are not returned. A
 * received batch is split into runs of one market, each replacing that market's file. File
 * exceptions end here as a log line and a failed or empty result.
 */
#include "disk/MassDataStorage.h"

#include <cstring>

#include "comm/MarketTables.h"
#include "disk/LocalDataPaths.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"

namespace massdatafile {

constexpr std::int32_t kMagic = 20031005;
constexpr std::int32_t kVersion = 2003;
constexpr std::size_t kMarketTypeOffset = 4;

// Read and written as raw bytes, so the order and size of the fields are the file's format.
struct MassFileHeader {
    std::int32_t magic = kMagic;
    std::int32_t tradeDate = 0;
    std::int32_t version = kVersion;
    std::int32_t reserved = 0;
};
static_assert(sizeof(MassFileHeader) == 16);

void LogFileError(CException* error) {
    // Any exception that is not a file exception is logged with the memory text.
    const auto* fileError = dynamic_cast<const CFileException*>(error);
    const CString description =
        fileError != nullptr ? DescribeFileException(*fileError) : CString(kMemoryExceptionText);
    WriteErrorLine(kLogModuleDisk, ".\\MassDataFile", __LINE__, description);
    // The exception was thrown as a pointer, and the handler that ends it must delete it, after
    // its text has been taken.
    error->Delete();
}

bool IsCurrent(const MassFileHeader& header, std::int32_t tradeDate) {
    return header.magic == kMagic && header.version == kVersion && header.tradeDate == tradeDate;
}

WORD MarketTypeOf(const BYTE* record) {
    WORD type = 0;
    std::memcpy(&type, record + kMarketTypeOffset, sizeof type);
    return type;
}

}  // namespace massdatafile

BOOL OpenMassFile(CFile& file, WORD marketType, BOOL reset) {
    const CMarketTable* table = GetMarketTable(marketType);
    if (table == nullptr) return FALSE;
    const std::int32_t tradeDate = table->marketImage.header.tradeDate;
    const CString path = MakeOtherDataFileName(marketType, kPacketMassData);
    // modeNoTruncate keeps the contents of an existing file, which modeCreate alone would empty
    // before the header could be checked.
    if (path.IsEmpty() ||
        !file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone)) {
        return FALSE;
    }
    try {
        massdatafile::MassFileHeader header;
        const bool read = file.Read(&header, sizeof header) == sizeof header;
        // A newly created file gives a short read and so gets its header here as well.
        if (reset || !read || !massdatafile::IsCurrent(header, tradeDate)) {
            file.SetLength(0);
            // The read may have filled the header with old values, so it is set back to its
            // defaults before the date goes in.
            header = massdatafile::MassFileHeader();
            header.tradeDate = tradeDate;
            file.SeekToBegin();
            file.Write(&header, sizeof header);
        }
        // On both paths the file is left open just behind the 16-byte header, and closing it is up
        // to the caller.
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
    if (!OpenMassFile(file, marketType, FALSE)) return FALSE;
    try {
        const ULONGLONG length = file.GetLength();
        const ULONGLONG body =
            length > sizeof(massdatafile::MassFileHeader) ? length - sizeof(massdatafile::MassFileHeader) : 0;
        // Only whole records are read: a body of two and a half records gives two.
        records.resize(static_cast<std::size_t>(body - body % kMassDataRecordSize));
        file.Seek(sizeof(massdatafile::MassFileHeader), CFile::begin);
        records.resize(file.Read(records.data(), static_cast<UINT>(records.size())) / kMassDataRecordSize *
                       kMassDataRecordSize);
        file.Close();
    } catch (CException* error) {
        massdatafile::LogFileError(error);
        // Records that arrived before the failure are dropped, so the result is FALSE.
        records.clear();
    }
    return records.empty() ? FALSE : TRUE;
}

BOOL StoreMassData(WORD marketType, const void* records, int count) {
    CFile file;
    // The reset discards the stored records even when they are of the same trade date. A count of
    // 0 leaves a file with only its header.
    if (count < 0 || !OpenMassFile(file, marketType, TRUE)) return FALSE;
    try {
        file.SeekToEnd();
        file.Write(records, static_cast<UINT>(count * kMassDataRecordSize));
        file.Close();
        return TRUE;
    } catch (CException* error) {
        massdatafile::LogFileError(error);
        return FALSE;
    }
}

void InstallMassData(const void* records, int count) {
    if (records == nullptr || count < 1) return;
    const auto* bytes = static_cast<const BYTE*>(records);
    std::size_t first = 0;
    const auto total = static_cast<std::size_t>(count);
    while (first < total) {
        const WORD marketType = massdatafile::MarketTypeOf(bytes + first * kMassDataRecordSize);
        // The records of one market must stand together. Markets A, A, B, A make three runs, and
        // the last one would replace what the first stored for A.
        std::size_t end = first + 1;
        while (end < total && massdatafile::MarketTypeOf(bytes + end * kMassDataRecordSize) == marketType) ++end;
        StoreMassData(marketType, bytes + first * kMassDataRecordSize, static_cast<int>(end - first));
        first = end;
    }
}
