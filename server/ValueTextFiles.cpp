/*
 * Answers a file request by reading the named value-text file whole and sending it behind the
 * request's own leading bytes and item block.
 */
#include "server/ValueTextFiles.h"

#include <cstdint>
#include <optional>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/ServerDataFiles.h"
#include "comm/ValueTextIndex.h"
#include "platform/base/CString.h"
#include "platform/sys/FileSystem.h"

std::string ValueTextFiles::Answer(const PacketReader& request) {
    using namespace infolayout;
    if (request.Type() != kPacketFileTransfer || !request.Holds(kRequestBlockOffset, kItemBlockSize)) return {};
    const CString name(request.TextAt(kRequestBlockOffset + kBlockPath, kPathSize));
    // The name comes from the request, so the index must know it before a path is made of it.
    if (name.IsEmpty() || !ValueTextIndex::IsValueTextFile(name)) return {};
    const std::optional<std::string> content = plat::ReadFileContents(GetSettingsFilePath(name).str());
    // Content that is present but empty still gets an answer, with a length of 0.
    if (!content) return {};
    PacketWriter out;
    out.Bytes(request.Bytes(0, kAnswerBlockOffset));
    out.Bytes(request.Bytes(kRequestBlockOffset, kItemBlockSize));
    out.Put(static_cast<std::int32_t>(content->size()));
    out.Bytes(*content);
    return out.Take();
}
