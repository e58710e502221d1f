/*
 * Gives DadFileReader the parts that differ for this format: the sizes, the file check, the step
 * from block to block and the conversion of a record.
 */
#include "disk/jobs/VtqFileReader.h"

#include <cstring>

#include "disk/jobs/VtqFormat.h"

VtqFileReader::VtqFileReader() : DadFileReader(kVtqBlockHeadSize, kVtqRecordSize, ".vtq") {}

bool VtqFileReader::AcceptsFile() {
    std::int32_t magic = 0;
    return FileLength() >= kVtqHeaderSize && ReadAt(0, &magic, sizeof magic) && magic == kVtqMagic;
}

bool VtqFileReader::ReadBlockCode(ULONGLONG blockOffset, StockCode& code) {
    return ReadAt(blockOffset + kVtqCodeOffset, &code, sizeof code);
}

// Takes the offset of a block head and moves it to the next one: a block at 16 with 60 record
// bytes has its records at 44 and the next head at 104. Both outputs stay unchanged on failure.
bool VtqFileReader::NextBlock(ULONGLONG& position, ULONGLONG& recordBytes) {
    BYTE head[kVtqBlockHeadSize];
    if (!ReadAt(position, head, sizeof head)) return false;
    std::int32_t marker = 0;
    std::uint32_t length = 0;
    std::memcpy(&marker, head, sizeof marker);
    std::memcpy(&length, head + kVtqLengthOffset, sizeof length);
    if (marker != kBlockMarker) return false;
    const ULONGLONG records = position + kVtqBlockHeadSize;
    if (length > FileLength() - records) {
        LogDamagedBlock(position);
        return false;
    }
    recordBytes = length;
    position = records + length;
    return true;
}

KLineRecord VtqFileReader::BarOfRecord(const char* record, int, const StockCode&) const {
    return BarOfVtqRecord(record);
}

const std::string* VtqFileReader::ReadShortRecords(const StockCode& code) {
    const std::string_view records = ReadBlock(code);
    if (records.empty()) return nullptr;
    // Drops an incomplete last record, so 65 bytes become 60. The next call overwrites the
    // returned string.
    shortRecords_.assign(records.substr(0, records.size() - records.size() % kVtqRecordSize));
    return &shortRecords_;
}
