#pragma once
// A little-endian value at an offset of an intraday packet or record whose
// length the caller has checked.

#include <type_traits>

#include "platform/base/ByteReader.h"
#include "platform/base/WinTypes.h"

template <class T>
T ReadTrendValue(const BYTE* bytes, int offset) {
    plat::ByteReader reader(bytes + offset, sizeof(T));
    return reader.Read<T>();
}
