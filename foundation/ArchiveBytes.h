#pragma once
// Files kept in the little-endian archive layout and saved whole: written
// in memory (about sizeHint bytes) and then through a temporary file
// renamed over the target, read straight from the file.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/base/CString.h"

class CArchive;

enum class ArchiveLoad { Missing, Whole, Damaged };

std::string StoreArchiveBytes(const std::function<void(CArchive&)>& store, std::size_t sizeHint = 0);
// False when the file could not be written; the target is then untouched.
bool SaveArchiveFile(const CString& path, const std::function<void(CArchive&)>& store, std::size_t sizeHint = 0);
// Damaged when the load threw (a short or damaged file).
ArchiveLoad LoadArchiveFile(const CString& path, const std::function<void(CArchive&)>& load);
