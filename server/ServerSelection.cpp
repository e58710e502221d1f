#include "server/ServerSelection.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "foundation/AppPath.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"
#include "server/LiveMarket.h"

namespace {

constexpr std::size_t kSelectionHeadBytes = 16;
constexpr std::size_t kSelectionNameAt = 24;
constexpr std::size_t kSelectionNameBytes = 32;
constexpr std::size_t kSelectionLengthAt = 48;
constexpr std::uint32_t kSelectionBlockHead = 4;

// What a condition looks at: the share's day so far.
using Test = bool (*)(const SampleSeries& day);

struct Condition {
    const char* group;
    const char* name;
    const char* description;
    Test meets;
};

bool Traded(const SampleSeries& day) { return day.quote.last > 0 && day.previousClose > 0; }

constexpr std::array<Condition, 6> kConditions{{
    {"技术选股", "涨幅超过5%", "今日涨幅超过5%的股票。",
     [](const SampleSeries& day) { return Traded(day) && day.quote.last * 100LL >= day.previousClose * 105LL; }},
    {"技术选股", "跌幅超过5%", "今日跌幅超过5%的股票。",
     [](const SampleSeries& day) { return Traded(day) && day.quote.last * 100LL <= day.previousClose * 95LL; }},
    {"技术选股", "放量上涨", "上涨且成交量已超过前五日的日均量。",
     [](const SampleSeries& day) {
         return Traded(day) && day.quote.last > day.previousClose && day.averageVolume > 0 &&
                day.quote.volume > day.averageVolume;
     }},
    {"形态选股", "创今日新高", "上涨且现价即今日最高价。",
     [](const SampleSeries& day) {
         return Traded(day) && day.quote.last > day.previousClose && day.quote.last == day.quote.high;
     }},
    {"形态选股", "创今日新低", "下跌且现价即今日最低价。",
     [](const SampleSeries& day) {
         return Traded(day) && day.quote.last < day.previousClose && day.quote.last == day.quote.low;
     }},
    {"形态选股", "高开高走", "高开且现价高于开盘价。",
     [](const SampleSeries& day) {
         return Traded(day) && day.quote.open > day.previousClose && day.quote.last > day.quote.open;
     }},
}};

// The file: a section per group in order, a condition per key.
std::string ConditionsText() {
    std::string text = "[说明]\r\n来源=示例行情服务器\r\n";
    const char* group = nullptr;
    for (const Condition& condition : kConditions) {
        if (group == nullptr || std::strcmp(group, condition.group) != 0) {
            group = condition.group;
            text.append("[").append(group).append("]\r\n");
        }
        text.append(condition.name).append("=").append(condition.description).append("\r\n");
    }
    return text;
}

const Condition* FindCondition(std::string_view name) {
    for (const Condition& condition : kConditions) {
        // The request holds a name of 32 bytes or more cut to 32.
        if (CutFixedText(condition.name, kSelectionNameBytes) == name) return &condition;
    }
    return nullptr;
}

}  // namespace

bool ServerSelection::PublishConditions() {
    const CString path = GetAppPath(kPathSetting) + "condition.ini";
    return plat::PathExists(path.str()) || plat::ReplaceFileContents(path.str(), ConditionsText());
}

std::string ServerSelection::Answer(const PacketReader& request, const LiveMarket& market) {
    if (!request.Holds(kSelectionNameAt, kSelectionNameBytes)) return {};
    const auto* name = reinterpret_cast<const char*>(request.Data() + kSelectionNameAt);
    const Condition* condition = FindCondition(std::string_view(name, strnlen(name, kSelectionNameBytes)));
    if (condition == nullptr) return {};
    std::vector<StockCode> codes;
    const std::vector<SampleSecurity>& securities = market.Model().Universe().Securities();
    for (std::size_t security = 0; security < securities.size(); ++security) {
        if (securities[security].kind != SampleSecurity::Kind::kShare) continue;
        if (condition->meets(market.Today(static_cast<int>(security)))) codes.push_back(securities[security].code);
    }
    plat::ByteWriter out;
    out.Bytes(std::string_view(reinterpret_cast<const char*>(request.Data()), kSelectionHeadBytes));
    out.Bytes(std::string(kSelectionLengthAt - kSelectionHeadBytes, '\0'));
    out.U32(kSelectionBlockHead + static_cast<std::uint32_t>(sizeof(StockCode) * codes.size()));
    out.U32(0);
    for (const StockCode& code : codes) out.Bytes(std::string_view(reinterpret_cast<const char*>(&code), sizeof code));
    return out.Take();
}
