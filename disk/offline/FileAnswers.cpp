/*
 * Answers three kinds of request by copying stored records behind a header made from the request.
 * The public Answer functions check type or size and then run a Build function under the market
 * lock; a Build function that returns false leaves the request without an answer. The finance and
 * mass-data builders count the records they found, while the ranking builder passes the stored
 * file on with its own counts. When the ranking file does not exist, the work goes to
 * BuildCompositeRanking, which relies on the lock already being held.
 */
#include "disk/offline/FileAnswers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/offline/CompositeRanking.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MassDataStorage.h"
#include "disk/files/RequestPayload.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"

namespace fileanswers {

// An "81" file: the 24-byte head of a ranking answer, then 16-byte cells.
// The 81 file holds the ranking answer as it came.
constexpr ULONGLONG k81HeadSize = rankinglayout::kRecordsAt;
constexpr ULONGLONG k81CellSize = sizeof(RankingRecord);

// The number of records follows from the file size, and a partial record at the end is dropped.
// Missing files and files shorter than one record give no answer.
bool BuildFinanceFile(const PacketReader& request, PacketWriter& answer) {
    const StockCode code = request.Code();
    const std::optional<std::string> bytes =
        plat::ReadFileContents(GetLocalDataFilePath(&code, kPacketFinance, kPathModeCodeText, nullptr, 0).str());
    if (!bytes) return false;
    // The count is 16 bits: a longer file answers its first records.
    const std::size_t count = std::min<std::size_t>(bytes->size() / sizeof(FinanceReportRecord), INT16_MAX);
    if (count == 0) return false;
    RequestHeader header = AnswerHeader(request);
    header.count = static_cast<std::int16_t>(count);
    answer = PacketWriter(header);
    // The cut uses the limited count, so the bytes sent agree with the count in the header even
    // for a file of more than 32767 records.
    answer.Bytes(std::string_view(*bytes).substr(0, count * sizeof(FinanceReportRecord)));
    return true;
}

bool BuildMassData(const PacketReader& request, PacketWriter& answer) {
    const std::int32_t types = request.Get<std::int32_t>(masslayout::kMarketCountAt);
    // The number of types is taken from the packet, so it is checked against the packet's length
    // before the loop reads any of them.
    if (!request.HoldsEntries(masslayout::kMarketTypesAt, types, sizeof(WORD))) {
        request.LogMalformed();
        return false;
    }
    std::vector<BYTE> gathered;
    // Records are joined in the order of the request. A market without records adds nothing and
    // does not stop the others.
    for (std::int32_t i = 0; i < types; ++i) {
        std::vector<BYTE> records;
        const std::size_t typeAt = masslayout::kMarketTypesAt + sizeof(WORD) * static_cast<std::size_t>(i);
        ReadMassData(records, request.Get<WORD>(typeAt));
        gathered.insert(gathered.end(), records.begin(), records.end());
    }
    if (gathered.empty()) return false;
    answer = AnswerTo(request);
    // The answer echoes the request's block of zeros after its first 16 bytes.
    answer.Bytes(kAfterCodeAt, request.Bytes(masslayout::kZerosAt, masslayout::kZerosSize));
    // One count covers all markets together: 3 records of one and 2 of another give 5, with no
    // mark between them.
    answer.Put(masslayout::kCountAt, static_cast<std::int32_t>(gathered.size() / kMassDataRecordSize));
    answer.Records<BYTE>(masslayout::kRecordsAt, gathered);
    return true;
}

// The format must hold exactly one %s, which receives the path.
void Log81Failure(LPCTSTR format, const CString& path) {
    CString description;
    description.Format(format, path);
    WriteErrorLine(kLogModuleDisk, ".\\KxDisk", __LINE__, description);
}

// The whole "81" file, or nothing (logged).
std::optional<std::string> Read81File(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        Log81Failure("打开81文件:%s失败", path);
        return std::nullopt;
    }
    try {
        // The length must be 24 plus a multiple of 16, so its remainder by 16 must be 8: 24, 40
        // and 56 pass, 32 does not, and 8 fails for being shorter than the head. The INT32_MAX
        // limit lets the length pass through the casts below unchanged.
        const ULONGLONG length = file.GetLength();
        if (length == 0) {
            Log81Failure("81文件长度<=于0:%s失败", path);
            return std::nullopt;
        }
        // A file shorter than the head has no room for the answer's header.
        if (length % k81CellSize != k81HeadSize % k81CellSize || length < k81HeadSize || length > INT32_MAX) {
            Log81Failure("81文件长度不合法:%s失败", path);
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        // A short read does not return here; it falls through to the same log line as a read that
        // throws.
        if (file.Read(bytes.data(), static_cast<UINT>(length)) == length) return bytes;
    } catch (CFileException* error) {
        // An MFC file exception is caught by pointer and has to be released with Delete. Control
        // then goes on to the log below.
        error->Delete();
    }
    Log81Failure("读入81文件:%s失败", path);
    return std::nullopt;
}

bool BuildFrom81File(const PacketReader& request, PacketWriter& answer) {
    const auto asked = request.Get<RankingRequest>(rankinglayout::kRequestAt);
    // Rows and kinds are checked before the file is looked for, but they do not shape a stored
    // answer: the file is sent whole, whatever number of rows was asked.
    if (asked.rows < 1 || asked.kinds == 0) return false;
    const CString path = Get81FilePath(asked.market, asked.file);
    // The ranking is worked out only when the file is absent. A file that exists but is rejected
    // by Read81File gives no answer.
    if (!plat::PathExists(path.str())) return BuildCompositeRanking(request, answer);
    const std::optional<std::string> bytes = Read81File(path);
    if (!bytes) return false;
    // The stored answer after the request's type, sequence, key and code.
    answer = AnswerTo(request);
    // Read81File lets through nothing shorter than the 24-byte head, so the cut at kAfterCodeAt
    // lies inside the file.
    answer.Bytes(kAfterCodeAt, std::string_view(*bytes).substr(kAfterCodeAt));
    return true;
}

}  // namespace fileanswers

CString Get81FilePath(WORD marketType, int number) {
    CString path = MakeOtherDataFileName(marketType, kPacketRanking81);
    // The number is appended in plain decimal without padding, so 7 ends the name with "7" and 12
    // with "12".
    path.AppendFormat("%d", number);
    return path;
}

void AnswerFinanceFile(DWORD session, const PacketReader& request) {
    if (request.Type() != kPacketFinance) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return fileanswers::BuildFinanceFile(request, answer); });
}

void AnswerMassData(DWORD session, const PacketReader& request) {
    // Counted from offset 20, 138 bytes end at 158, just behind the count at 152 and a first
    // 16-bit type at 156.
    if (!HasPayload(request.Data(), 138, kPacketMassData)) return;
    AnswerUnderMarketLock(session, [&](PacketWriter& answer) { return fileanswers::BuildMassData(request, answer); });
}

void AnswerFrom81File(DWORD session, const PacketReader& request) {
    // The 8 bytes are the four 16-bit fields from 20 to 27: market type, rows, kinds and file
    // number.
    if (!HasPayload(request.Data(), 8, kPacketRanking81)) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return fileanswers::BuildFrom81File(request, answer); });
}
