/*
 * Builds the byte strings of download requests and answers by writing fields in offset order. The
 * gaps are zero runs computed as the next field's offset minus the end of the last one, so a
 * changed field width shifts everything after it unless the gap is changed too. The market-list
 * request goes through the general builder; the correction request and the answer write their own
 * layouts.
 */
#include "comm/DownloadPacket.h"

#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace downloadpacket {

namespace {

// The request head up to the codes, for N codes.
void WriteRequestHead(plat::ByteWriter& out, const Request& request) {
    const auto count = static_cast<std::uint32_t>(request.codes.size());
    out.U16(kPacketDownload);
    out.Zeros(2);
    out.U32(request.key);
    out.Zeros(kCountAt - 8);
    out.U16(static_cast<std::uint16_t>(count + kCountBase));
    out.Zeros(kKindAt - kCountAt - 2);
    out.U16(request.kind);
    out.U32(request.period);
    out.U32(request.start);
    out.U32(request.end);
    out.U32(request.password);
    out.U8(request.flags);
    out.Zeros(kCodeCountAt - kFlagsAt - 1);
    out.U32(count);
}

}  // namespace

std::string BuildRequest(const Request& request) {
    plat::ByteWriter out;
    WriteRequestHead(out, request);
    for (const StockCode& code : request.codes) out.Bytes(&code, sizeof code);
    // The 16 bytes that complete the 62-byte head follow the codes, so with one code they start at
    // 54.
    out.Zeros(kRequestHead - kCodesAt);
    return out.Take();
}

std::string BuildMarketListRequest(DWORD key, BYTE flags) {
    return BuildRequest({.key = key, .kind = kKindMarketList, .period = 0, .start = 0, .end = 0, .flags = flags, .codes = {}});
}

std::string BuildModifyRequest(DWORD key, DWORD period, const StockCode& code, const void* records, int count) {
    constexpr std::size_t kModifyCountField = 298;
    constexpr std::size_t kModifyLengthAt = 304;
    constexpr std::size_t kModifyHead = 325;
    constexpr std::size_t kModifiedRecordSize = 40;
    // A zero or negative count gives no records and 325 bytes; two records give a length of 80 and
    // 405 bytes in all.
    const std::size_t length = kModifiedRecordSize * static_cast<std::size_t>(count > 0 ? count : 0);
    plat::ByteWriter out;
    out.U16(kPacketDownload);
    out.Zeros(2);
    out.U32(key);
    out.Zeros(kCountAt - 8);
    out.U16(static_cast<std::uint16_t>(kModifyCountField));
    out.Zeros(kKindAt - kCountAt - 2);
    out.U16(kKindCorrect);
    out.U32(period);
    out.Zeros(kCodesAt - kPeriodAt - 4);
    out.Bytes(&code, sizeof code);
    out.Zeros(kModifyLengthAt - kCodesAt - sizeof code);
    out.U32(static_cast<std::uint32_t>(length));
    if (length > 0) out.Bytes(records, length);
    out.Zeros(kModifyHead - kModifyLengthAt - 4);
    return out.Take();
}

// The result fits 32 bits for the years 1990 to 2032; the last value, 4212312400, is below
// 4294967295.
std::uint32_t MakeMinuteTimeNumber(int year, int month, int day, int hhmm) {
    const auto yy = static_cast<std::uint32_t>(year - 1990);
    return ((yy * 100 + static_cast<std::uint32_t>(month)) * 100 + static_cast<std::uint32_t>(day)) * 10000 +
           static_cast<std::uint32_t>(hhmm);
}

std::string BuildAnswer(const StockCode& code, WORD answerCode, WORD period, std::uint32_t length,
                        const std::string& data) {
    plat::ByteWriter out;
    out.U16(kPacketDownload);
    out.Zeros(6);
    out.Bytes(&code, sizeof code);
    out.U16(answerCode);
    out.U16(period);
    out.Zeros(kAnswerLengthAt - kAnswerPeriodAt - 2);
    // The length is the caller's, not the size of data: for two market entries it is 2 while data
    // holds 132 bytes.
    out.U32(length);
    out.Bytes(data);
    return out.Take();
}

}  // namespace downloadpacket
