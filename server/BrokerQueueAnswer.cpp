#include "server/BrokerQueueAnswer.h"

#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"
#include "sample/SampleBrokers.h"

namespace {

constexpr std::size_t kRequestCodesAt = 20;

}  // namespace

std::string BrokerQueueAnswer::Build(const PacketReader& request, int minute) {
    std::vector<StockCode> codes;
    for (int i = 0; i < request.Count(); ++i) {
        const std::size_t at = kRequestCodesAt + sizeof(StockCode) * static_cast<std::size_t>(i);
        if (!request.Holds(at, sizeof(StockCode))) break;
        codes.push_back(request.CodeAt(at));
    }
    plat::ByteWriter out;
    out.U16(kPacketBrokerQueue);
    out.U8(request.RequestIndex());
    out.U8(0);
    out.U32(request.Key());
    const StockCode first = request.Code();
    out.Bytes(&first, sizeof first);
    out.I32(static_cast<std::int32_t>(codes.size()));
    for (const StockCode& code : codes) {
        const std::vector<SampleQueueItem> items = SampleBrokers::Queue(code, minute);
        out.Bytes(&code, sizeof code);
        out.I32(0);
        out.I32(0);
        out.I32(static_cast<std::int32_t>(items.size()));
        for (const SampleQueueItem& item : items) {
            out.Bytes(item.seat, sizeof item.seat);
            out.I16(item.side);
            out.I16(item.step);
        }
    }
    return out.Take();
}
