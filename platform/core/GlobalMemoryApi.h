#pragma once
// Global memory blocks, as the clipboard and DIB hand-overs use them: a
// handle names a heap block that is locked to get its address. Blocks are
// always zero-filled and never move while locked; a handle is never reused,
// so a stale one fails cleanly. Thread safe.

#include <cstddef>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null (last error ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had;
// blocks above 2 GiB are refused, as on the 32-bit original.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address (null for an unknown handle); each lock counts.
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while locks remain after this one.
BOOL GlobalUnlock(HGLOBAL mem);
// Null on success, else the handle.
HGLOBAL GlobalFree(HGLOBAL mem);
// 0 for an unknown handle.
std::size_t GlobalSize(HGLOBAL mem);
// Resizes a block that is not locked, keeping its bytes and zero-filling
// new ones; the same handle, or null on failure (block unchanged).
HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags);
