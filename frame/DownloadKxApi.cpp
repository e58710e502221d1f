/*
 * Answers a page frame's download messages by reloading the tables concerned, handing out the
 * offline provider or inflating a block. The inflated bytes stay in one static buffer that each
 * successful call replaces, so callers borrow the pointer and must not free it.
 */
#include "frame/DownloadKxApi.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/BlockQuoteTable.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/FormerNameTable.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/road/ChannelEventHost.h"
#include "platform/base/CString.h"
#include "platform/core/InflateApi.h"

namespace {

// The stock tables are read; before that there is nothing to reload for.
bool HasMarketTables() {
    // The callback accepts any table, so a result other than null means that at least one exists.
    return WalkMarketTables([](const CMarketTable&) { return true; }) != nullptr;
}

std::unique_ptr<BYTE[]>& InflateBuffer() {
    static std::unique_ptr<BYTE[]> buffer;
    return buffer;
}

LRESULT InflateBlock(LPARAM data) {
    if (data == 0) return 0;
    // A code 1000 record: a compressed answer's head, the packed bytes.
    const auto& record = *reinterpret_cast<const InflateRecord*>(data);
    CompressedAnswerHead head;
    if (record.bytes == nullptr || record.size < sizeof head) return 0;
    std::memcpy(&head, record.bytes, sizeof head);
    // Both lengths must be positive before the cast below, where a negative one would become a
    // huge size. The earlier size check likewise keeps record.size - sizeof head from wrapping
    // below zero.
    if (head.packedLength <= 0 || head.unpackedLength <= 0) return 0;
    if (static_cast<std::size_t>(head.packedLength) > record.size - sizeof head) return 0;
    const char* packed = static_cast<const char*>(record.bytes) + sizeof head;
    // The old block is freed before inflating, so a pointer from an earlier call is dead even when
    // this one then fails and answers 0.
    InflateBuffer().reset();
    const std::optional<std::string> bytes =
        plat::InflateExact(std::string_view(packed, static_cast<std::size_t>(head.packedLength)),
                           static_cast<std::size_t>(head.unpackedLength));
    if (!bytes) return 0;
    InflateBuffer() = std::make_unique<BYTE[]>(bytes->size());
    std::memcpy(InflateBuffer().get(), bytes->data(), bytes->size());
    return reinterpret_cast<LRESULT>(InflateBuffer().get());
}

}  // namespace

LRESULT AnswerDownloadKx(ChannelEventHost& frame, WPARAM code, LPARAM data) {
    switch (code) {
        case kReloadFinanceCode:
            // An empty path is passed, and nothing is loaded while there are no market tables.
            if (HasMarketTables()) LoadFinanceData(CString());
            break;
        case kReloadExRightsCode:
            if (HasMarketTables()) LoadExRightsData(CString());
            break;
        case kReloadBlocksCode:
            LoadBlockDefinitions(true);
            LoadFormerNames(false);
            frame.ReloadKeyboardOrder();
            break;
        case kReloadStockNamesCode: frame.ReloadKeyboardOrder(); break;
        case kOfflineProviderCode: return reinterpret_cast<LRESULT>(g_OfflineProvider);
        case kInflateCode: return InflateBlock(data);
        default: break;
    }
    return 0;
}
