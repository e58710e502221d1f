#pragma once
// "DOWNLOAD_KX_MESSAGE" at a page frame: the finance, ex-rights and block
// files reloaded after a download (codes 0 to 2, 4), the offline provider
// handed out (5) and a compressed block inflated into the program's one
// decompression buffer (1000: data points to a 32-bit word left alone,
// the packed length, the unpacked length and the packed bytes; the buffer
// when exactly the unpacked length came out, else 0). Other codes answer
// 0. Main thread only.

#include "platform/base/WinTypes.h"

class ChannelEventHost;

inline constexpr WPARAM kReloadFinanceCode = 0;
inline constexpr WPARAM kReloadExRightsCode = 1;
inline constexpr WPARAM kReloadBlocksCode = 2;
inline constexpr WPARAM kReloadStockNamesCode = 4;
inline constexpr WPARAM kOfflineProviderCode = 5;
inline constexpr WPARAM kInflateCode = 1000;

LRESULT AnswerDownloadKx(ChannelEventHost& frame, WPARAM code, LPARAM data);
