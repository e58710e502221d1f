#pragma once
// Quote and finance fields by field id (FieldIds.h). Values are doubles;
// a field that has no value gives kMissingValue.

#include <cstddef>
#include <cstdint>

#include "comm/FieldIds.h"
#include "comm/LiveQuoteRecord.h"
#include "platform/base/WinTypes.h"

inline constexpr double kMissingValue = -2147483648.0;

// A finance record holds 40 floats.
inline constexpr int kFinanceValueCount = 40;
// Masked quote records: 28 field slots and 6 further slots.
inline constexpr int kMaskedFieldCount = 28;
inline constexpr int kMaskedExtraCount = 6;

// The finance field of the record; missing for ids outside the share data
// and finance figures or without a record.
double GetQuoteFieldValue(const float* financeValues, int fieldId);

// A live quote field by field number (3-39) or id. A divisor of 0 or less
// counts as 1 and a lot size below 1 as 100; volumes are divided by the
// lot size as unsigned integers, ratios that cannot be formed are missing.
double GetLiveQuoteValue(const LiveQuoteRecord* record, int field, int divisor);

// Reads a masked quote record of size bytes: two header words, a value for
// each set bit of the 28-bit field mask, then one for each set bit of the
// 6-bit mask. Only the slots of set bits are written; header may be null.
// Returns the byte behind the last value, or null when the record or an
// array is missing or the record is shorter than its masks say.
const BYTE* UnpackMaskedFields(const void* record, std::size_t size, DWORD fieldMask, DWORD extraMask,
                               std::int32_t* values, std::int32_t* extras, DWORD* header);
// 256 when bit 6 is set, else 4 bytes per set bit.
int GetMaskedFieldsSize(DWORD mask);
// The slot (0-27) of a field id in the 28-bit mask, or -1.
int GetMaskedFieldIndex(int fieldId);
