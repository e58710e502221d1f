#include "disk/offline/InfoFileAnswer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/info/InfoFolders.h"
#include "disk/files/RequestPayload.h"
#include "platform/sys/FileSystem.h"

namespace infoanswer {

constexpr std::size_t kStartOffset = 24;
constexpr std::size_t kEndOffset = 28;
constexpr std::size_t kEntryOffset = 36;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kTitleOffset = 164;
constexpr std::size_t kTitleSize = 64;
constexpr std::size_t kStoredPathOffset = 228;
constexpr std::size_t kStoredPathSize = 192;
constexpr std::size_t kAnswerEntryOffset = 32;
constexpr std::size_t kAnswerTitleOffset = 160;
constexpr std::size_t kContentLengthOffset = 416;
constexpr std::size_t kContentOffset = 420;
constexpr const char kReportInfoKey[] = "%s报表资讯路径";

std::optional<std::string> ReadFile(const CString& folder, const CString& name) {
    if (name.IsEmpty()) return std::nullopt;
    return plat::ReadFileContents((folder + name).str());
}

// The requested range of the content: a start outside it is 0, a length
// that is not positive or runs past the end takes the rest.
std::string Range(const std::string& content, const PacketReader& request) {
    const std::int64_t size = static_cast<std::int64_t>(content.size());
    std::int64_t start = request.Get<std::int32_t>(kStartOffset);
    if (start < 0 || start >= size) start = 0;
    std::int64_t length = static_cast<std::int64_t>(request.Get<std::int32_t>(kEndOffset)) - start;
    if (length <= 0 || start + length > size) length = size - start;
    return content.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::optional<std::string> ReadContent(const PacketReader& request) {
    const WORD type = request.Type();
    const CString storedPath(request.TextAt(kStoredPathOffset, kStoredPathSize));
    if (type == kPacketInfoUserDefined) return ReadFile(GetUserDefInfoFolder(), InfoFileName(storedPath));
    const InfoPathFields fields = SplitInfoPath(CString(request.TextAt(kEntryOffset, kEntrySize)));
    if (type != kPacketInfoContent && fields.keyFormat == kReportInfoKey) return std::nullopt;
    const StockCode code = request.CodeAt(8);
    CString folder;
    if (!GetInfoFolder(code == StockCode() ? nullptr : &code, fields, folder)) return std::nullopt;
    if (type != kPacketInfoContent) return ReadFile(folder, InfoFileName(storedPath));
    const CString title(request.TextAt(kTitleOffset, kTitleSize));
    if (auto whole = ReadFile(folder, InfoStoredFileName(title, storedPath))) return whole;
    const std::optional<std::string> content = ReadFile(folder, InfoFileName(storedPath));
    if (!content) return std::nullopt;
    return Range(*content, request);
}

void CopyField(BYTE* answer, std::size_t to, const PacketReader& request, std::size_t from, std::size_t size) {
    const std::string_view field = request.Bytes(from, size);
    if (!field.empty()) std::memcpy(answer + to, field.data(), field.size());
}

bool BuildInfoFile(const PacketReader& request, CDataBuffer& answer) {
    const std::optional<std::string> content = ReadContent(request);
    if (!content || content->empty() || content->size() > INT32_MAX - kContentOffset - 1) return false;
    if (!StartAnswer(answer, kContentOffset + content->size() + 1, request)) return false;
    CopyField(answer.data, kAnswerEntryOffset, request, kEntryOffset, kEntrySize);
    CopyField(answer.data, kAnswerTitleOffset, request, kTitleOffset, kTitleSize);
    PutAt(answer.data, kContentLengthOffset, static_cast<std::int32_t>(content->size()));
    std::memcpy(answer.data + kContentOffset, content->data(), content->size());
    return true;
}

}  // namespace infoanswer

void AnswerInfoFile(DWORD session, const PacketReader& request) {
    if (request.Type() < kPacketInfoPrivateIndex || request.Type() > kPacketInfoUserDefined || !HasPayload(request.Data(), 400, 0)) return;
    CDataBuffer answer;
    if (infoanswer::BuildInfoFile(request, answer)) DeliverAnswer(session, answer.data, answer.length);
}
