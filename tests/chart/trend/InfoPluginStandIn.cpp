/*
 * Stands in for the information plug-in: a static registrar enters the reader function under the
 * library and entry name at program start. Test answers are a request header followed by bare
 * records; the reader skips the header and appends one date group per record to the caller's list.
 */
#include "tests/chart/trend/InfoPluginStandIn.h"

#include <cstring>
#include <span>

#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoDateGroup.h"
#include "disk/info/InfoOutData.h"
#include "platform/core/LibraryRegistry.h"

namespace trendtest {
namespace {

int ItemsPluginGetOutData(InfoOutData* out, const void* input, int code) {
    const auto* answer = static_cast<const InfoOutData*>(input);
    auto* groups = static_cast<InfoDateGroupList*>(out->data);
    if (code != 257 || answer->size < kRequestHeaderSize) return 0;
    const auto* bytes = static_cast<const BYTE*>(answer->data);
    // A record cut off at the end of the answer is left out.
    for (int at = kRequestHeaderSize; at + int(InfoIndexRecord::kSize) <= answer->size; at += int(InfoIndexRecord::kSize)) {
        InfoDateGroup group;
        std::memcpy(group.records.emplace_back().bytes, bytes + at, InfoIndexRecord::kSize);
        group.date = group.records.back().Date();
        groups->push_back(group);
    }
    return 1;
}
const plat::LibraryRegistry::EntryRegistrar kInfoDll("infoDll.dll", "GetOutData", &ItemsPluginGetOutData);

}  // namespace

std::string InfoPluginAnswer(WORD type, const std::vector<InfoIndexRecord>& items) {
    RequestHeader header;
    header.type = type;
    // Only the low byte of the current sequence fits, so build the answer just before it is
    // delivered.
    header.requestIndex = static_cast<BYTE>(InfoRequestSequence);
    PacketWriter out(header);
    for (const InfoIndexRecord& item : items) out.Records(std::span<const BYTE>(item.bytes));
    return out.Take();
}

}  // namespace trendtest
