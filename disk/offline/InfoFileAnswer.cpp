/*
 * Turns an information request into a packet that carries the content of a local file. ReadContent
 * picks the folder and the file name by packet type, and BuildInfoFile puts the content behind the
 * item fields echoed from the request. The two public functions check type and payload size before
 * the item block is read; one delivers the packet to the session, the other returns its bytes.
 * Absent or empty content ends in no packet.
 */
#include "disk/offline/InfoFileAnswer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/RequestPayload.h"
#include "platform/sys/FileSystem.h"

namespace infoanswer {

// Compared with a path's key format as it stands, with the %s not filled in.
constexpr const char kReportInfoKey[] = "%s报表资讯路径";

// The kBlock offsets count from the start of this slice, not from the start of the packet.
PacketReader ItemBlock(const PacketReader& request) {
    return request.Slice(infolayout::kRequestBlockOffset, infolayout::kItemBlockSize);
}

// An empty name would leave the bare folder as the path, so it counts as no file.
std::optional<std::string> ReadFile(const CString& folder, const CString& name) {
    if (name.IsEmpty()) return std::nullopt;
    return plat::ReadFileContents((folder + name).str());
}

// The requested range of the content: a start outside it is 0, a length
// that is not positive or runs past the end takes the rest.
std::string Range(const std::string& content, const PacketReader& block) {
    const std::int64_t size = static_cast<std::int64_t>(content.size());
    std::int64_t start = block.Get<std::int32_t>(infolayout::kBlockContentStart);
    if (start < 0 || start >= size) start = 0;
    // The end is measured from the corrected start. With 100 bytes, start 40 and end 70 give 30
    // bytes, end 0 gives -40 and so the 60 bytes left, and start 100 with end 70 gives the first
    // 70. The 64-bit values keep the subtraction from overflowing.
    std::int64_t length = static_cast<std::int64_t>(block.Get<std::int32_t>(infolayout::kBlockContentEnd)) - start;
    if (length <= 0 || start + length > size) length = size - start;
    return content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::optional<std::string> ReadContent(const PacketReader& request) {
    const WORD type = request.Type();
    const PacketReader block = ItemBlock(request);
    const CString storedPath(block.TextAt(infolayout::kBlockPath, infolayout::kPathSize));
    // User-defined information has a folder of its own and needs neither the path entry nor the
    // stock.
    if (type == kPacketInfoUserDefined) return ReadFile(GetUserDefInfoFolder(), InfoFileName(storedPath));
    const InfoPathFields fields = SplitInfoPath(CString(block.TextAt(infolayout::kBlockPathEntry, infolayout::kPathEntrySize)));
    if (type != kPacketInfoContent && fields.keyFormat == kReportInfoKey) return std::nullopt;
    const StockCode code = request.CodeAt(8);
    CString folder;
    // A default code means that the request names no stock, which the folder lookup is told by a
    // null pointer.
    if (!GetInfoFolder(code == StockCode() ? nullptr : &code, fields, folder)) return std::nullopt;
    if (type != kPacketInfoContent) return ReadFile(folder, InfoFileName(storedPath));
    const CString title(block.TextAt(infolayout::kBlockTitle, infolayout::kTitleSize));
    // The file named by title and path goes out whole even when the request gives a range; only
    // the file named by the path alone is cut.
    if (auto whole = ReadFile(folder, InfoStoredFileName(title, storedPath))) return whole;
    const std::optional<std::string> content = ReadFile(folder, InfoFileName(storedPath));
    if (!content) return std::nullopt;
    return Range(*content, block);
}

// Copies a field of the request's item block to its place in the answer's.
void CopyBlockField(PacketWriter& answer, const PacketReader& block, std::size_t field, std::size_t size) {
    answer.Bytes(infolayout::kAnswerBlockOffset + field, block.Bytes(field, size));
}

bool BuildInfoFile(const PacketReader& request, PacketWriter& answer) {
    const std::optional<std::string> content = ReadContent(request);
    // The upper bound leaves room for the bytes before the content and for the closing zero, so
    // the total still fits a signed 32-bit length.
    if (!content || content->empty() || content->size() > INT32_MAX - infolayout::kAnswerData - 1) return false;
    answer = AnswerTo(request);
    const PacketReader block = ItemBlock(request);
    CopyBlockField(answer, block, infolayout::kBlockPathEntry, infolayout::kPathEntrySize);
    CopyBlockField(answer, block, infolayout::kBlockTitle, infolayout::kTitleSize);
    // The length counts the content alone, without the zero added after it.
    answer.Put(infolayout::kAnswerDataLength, static_cast<std::int32_t>(content->size()));
    answer.Bytes(infolayout::kAnswerData, *content);
    // The text ends with a zero.
    answer.Zeros(1);
    return true;
}

}  // namespace infoanswer

void AnswerInfoFile(DWORD session, const PacketReader& request) {
    if (request.Type() < kPacketInfoPrivateIndex || request.Type() > kPacketInfoUserDefined || !HasPayload(request.Data(), 400, 0)) return;
    PacketWriter answer;
    if (infoanswer::BuildInfoFile(request, answer)) DeliverAnswer(session, answer);
}

std::string BuildInfoAttachmentAnswer(const PacketReader& request) {
    PacketWriter answer;
    if (request.Type() != kPacketInfoBrowserContent || !HasPayload(request.Data(), 400, 0) ||
        !infoanswer::BuildInfoFile(request, answer)) {
        return {};
    }
    return answer.Take();
}
