#pragma once
// The extra bytes of classes and windows, read and written at an offset
// as 32-bit or pointer-sized values.

#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::detail {

// Reads size bytes (4 or 8) at offset, sign-extended; false when they do
// not fit.
bool ReadExtraBytes(const std::vector<BYTE>& bytes, int offset, std::size_t size, LONG_PTR& out);
// Reads the old value, then writes value there.
bool WriteExtraBytes(std::vector<BYTE>& bytes, int offset, std::size_t size, LONG_PTR value, LONG_PTR& old);

}  // namespace plat::detail
