#pragma once
// The download dialogs' exchange with the main quote server (type
// kPacketDownload), as the dialog asks and the quote servers answer.
//
// Request, 62 + 8N bytes, zero where not named: the key (the asking
// window) at 4, N + 5 at 16, the kind at 20, the period at 22, the start
// and end values at 26 and 30 (-1: the whole history), the password at
// 34, the flags at 38, N at 42 and the N codes from 46. The market-list
// request is the same with N = 0 and kind kDownloadKindMarketList.
//
// Answer: the code it is about at 8, the answer code at 16, the period at
// 18, the data length (the entry count for the market list) at 22 and the
// data from 26: 40-byte bars, 66-byte market entries (the market type and
// its 64-byte display name), or for a quote-server file its 256-byte name
// and the file's bytes from 282.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

namespace downloadpacket {

// Kinds of a request.
inline constexpr WORD kKindMarketList = 128;
inline constexpr WORD kKindDownload = 1;
inline constexpr WORD kKindCorrect = 2;
inline constexpr WORD kKindServerFiles = 4;
inline constexpr WORD kKindDelete = 16;

// Periods.
inline constexpr DWORD kPeriodDay = 0x10;
inline constexpr DWORD kPeriodFiveMinutes = 0x30;
inline constexpr DWORD kPeriodMinute = 0xC0;
inline constexpr DWORD kPeriodTrend = 0x304;

// Answer codes.
inline constexpr WORD kAnswerMarketList = 128;
inline constexpr WORD kAnswerReplace = 1;
inline constexpr WORD kAnswerMerge = 8;
inline constexpr WORD kAnswerDeleted = 0x10;
inline constexpr WORD kAnswerServerFile = 4;
inline constexpr WORD kAnswerEnd = 0x1000;

// Flags of a request: bit 0 leaves out today's data; bit 1 is always set.
inline constexpr BYTE kFlagNoToday = 0x01;
inline constexpr BYTE kFlagAlways = 0x02;

// A start or end value for the whole history.
inline constexpr std::uint32_t kWholeHistory = 0xFFFFFFFF;

inline constexpr std::size_t kRequestHead = 62;
inline constexpr std::size_t kCountAt = 16;
inline constexpr std::size_t kKindAt = 20;
inline constexpr std::size_t kPeriodAt = 22;
inline constexpr std::size_t kStartAt = 26;
inline constexpr std::size_t kEndAt = 30;
inline constexpr std::size_t kPasswordAt = 34;
inline constexpr std::size_t kFlagsAt = 38;
inline constexpr std::size_t kCodeCountAt = 42;
inline constexpr std::size_t kCodesAt = 46;
inline constexpr int kCountBase = 5;

inline constexpr std::size_t kAnswerCodeAt = 16;
inline constexpr std::size_t kAnswerPeriodAt = 18;
inline constexpr std::size_t kAnswerLengthAt = 22;
inline constexpr std::size_t kAnswerDataAt = 26;
inline constexpr std::size_t kMarketEntrySize = 66;
inline constexpr std::size_t kMarketNameBytes = 64;
inline constexpr std::size_t kFileNameBytes = 256;
inline constexpr std::size_t kFileDataAt = kAnswerDataAt + kFileNameBytes;

struct Request {
    DWORD key = 0;
    WORD kind = kKindDownload;
    DWORD period = kPeriodDay;
    std::uint32_t start = kWholeHistory;
    std::uint32_t end = kWholeHistory;
    DWORD password = 0;
    BYTE flags = kFlagAlways;
    std::vector<StockCode> codes;
};

std::string BuildRequest(const Request& request);
// The market-list request of the asking window, with the request flags.
std::string BuildMarketListRequest(DWORD key, BYTE flags);

// The request correcting the code's bars on the server (kind
// kKindCorrect): 325 + 40 x count bytes, the count field 298, the code at
// 46, the records' length at 304 and the 40-byte records from 308.
std::string BuildModifyRequest(DWORD key, DWORD period, const StockCode& code, const void* records, int count);

// The minute-bar time number of a minute: decimal YYMMDDhhmm with YY the
// year - 1990 (15 May 2012 00:00: 2205150000). hhmm may be 2400.
std::uint32_t MakeMinuteTimeNumber(int year, int month, int day, int hhmm);

// The answer with its head (code, answer code, period, length) and data.
std::string BuildAnswer(const StockCode& code, WORD answerCode, WORD period, std::uint32_t length,
                        const std::string& data);

}  // namespace downloadpacket
