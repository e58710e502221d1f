#pragma once
// The ".vtq" day-bar file that the export writes and the import reads:
// a 16-byte header {i32 12344321, i32 creation time, i32 file count,
// i32 4000}; per stock a 28-byte block head {i32 -1, StockCode, three i32
// 0, i32 byte length of the records} and 30-byte records; at the end the
// marker {i32 -1, i32 0}.

#include <cstddef>
#include <cstdint>
#include <string>

#include "disk/files/KLineRecord.h"

inline constexpr std::int32_t kVtqMagic = 12344321;
inline constexpr std::int32_t kVtqHeaderLastValue = 4000;
// Starts every block, and ends the file.
inline constexpr std::int32_t kBlockMarker = -1;
inline constexpr std::size_t kVtqHeaderSize = 16;
inline constexpr std::size_t kVtqBlockHeadSize = 28;
inline constexpr std::size_t kVtqCodeOffset = 4;
inline constexpr std::size_t kVtqLengthOffset = 24;
inline constexpr std::size_t kVtqRecordSize = 30;
// The first 28 bytes of a bar go into a record unchanged.
inline constexpr std::size_t kVtqBarBytes = 28;

// Appends the 30-byte record of a bar: its first 28 bytes and the low 16
// bits of its field at offset 28.
void AppendVtqRecord(std::string& records, const KLineRecord& bar);
// The bar of a 30-byte record; its field at offset 28 reads 0x7FFFFFFF.
KLineRecord BarOfVtqRecord(const char* record);
