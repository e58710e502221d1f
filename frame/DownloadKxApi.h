#pragma once
// "DOWNLOAD_KX_MESSAGE" at a page frame: the finance, ex-rights, block and
// former-name files reloaded after a download (codes 0 to 2, 4), the
// offline provider handed out (5) and a compressed block inflated into the
// program's one decompression buffer (1000: data points to an
// InflateRecord whose bytes are a 32-bit word left alone, the packed
// length, the unpacked length and the packed bytes; the buffer when
// exactly the unpacked length came out, else 0, also when the packed
// length runs past the record's size). Other
// codes answer 0. Main thread only.

#include <cstddef>

#include "platform/base/WinTypes.h"

class ChannelEventHost;

inline constexpr WPARAM kReloadFinanceCode = 0;
inline constexpr WPARAM kReloadExRightsCode = 1;
inline constexpr WPARAM kReloadBlocksCode = 2;
inline constexpr WPARAM kReloadStockNamesCode = 4;
inline constexpr WPARAM kOfflineProviderCode = 5;
inline constexpr WPARAM kInflateCode = 1000;

// The sender's whole compressed record, so its packed length can be checked.
struct InflateRecord {
    const void* bytes = nullptr;
    std::size_t size = 0;
};

LRESULT AnswerDownloadKx(ChannelEventHost& frame, WPARAM code, LPARAM data);
