#pragma once
// Reading and writing a run of bytes at a file offset, as the record and
// history files of this folder do for every slot they touch. File errors
// are thrown as the file throws them.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/sys/CFile.h"

// True when all size bytes were read; a short read leaves the rest as it was.
inline bool ReadFileAt(CFile& file, LONGLONG offset, void* buffer, std::size_t size) {
    file.Seek(offset, CFile::begin);
    return file.Read(buffer, static_cast<UINT>(size)) == size;
}

inline void WriteFileAt(CFile& file, LONGLONG offset, const void* data, std::size_t size) {
    file.Seek(offset, CFile::begin);
    file.Write(data, static_cast<UINT>(size));
}

// The pieces one after another from offset, in one call where the system
// takes them all: no piece is copied to join them.
void WriteFileAtGathered(CFile& file, LONGLONG offset, std::span<const std::string_view> pieces);
