#include "server/ConsultingStandIn.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/TextAnswerApi.h"

namespace {

constexpr std::size_t kStandInKeyAt = 4;
constexpr std::size_t kStandInPacketLengthAt = 20;
constexpr std::size_t kStandInPacketAt = 24;
constexpr std::size_t kStandInFunctionAt = kStandInPacketAt + 4;
// The packet's text header: marker, version, function, tag, text length.
constexpr std::size_t kStandInTextHeaderSize = 19;
constexpr BYTE kStandInTextMarker = 1;
constexpr SHORT kStandInUnknownFunctionResult = 1;

using StandInTable = std::vector<std::vector<std::string>>;

// The columns a user has: number, site, name, kind, description, colour,
// check value, title flag.
const StandInTable& UserColumns() {
    static const StandInTable columns = {
        {"101", "A", "晨会纪要", "1", "每个交易日开盘前的研究所晨会要点。", "0", "1", "1"},
        {"102", "A", "行业周报", "1", "每周一份的行业景气跟踪。", "0", "1", "1"},
        {"103", "B", "个股点评", "2", "重点公司的业绩与公告点评。", "0", "1", "1"},
    };
    return columns;
}

// The columns open to reservation: number, name, description.
const StandInTable& ReservableColumns() {
    static const StandInTable columns = {
        {"201", "新股申购提示", "申购日前一天提示申购代码与价格上限。"},
        {"202", "盘中异动提醒", "个股急涨急跌时的即时提醒。"},
    };
    return columns;
}

std::string Table(SHORT function, int result, const std::vector<std::string>& columns, const StandInTable& rows) {
    return PrefixTextAnswerData(BuildTextAnswerData(BuildTableText(columns, rows), result, function));
}

std::string AnswerData(SHORT function) {
    switch (function) {
        case 20054:
            return Table(function, 0,
                         {"l_service_no", "vc_service_site", "vc_service_name", "vc_service_type", "vc_service_content",
                          "l_color", "l_crc_zx", "l_title"},
                         UserColumns());
        case 20105:
            return Table(function, 0, {"l_reservation_no", "vc_reservation_name", "vc_comments"}, ReservableColumns());
        case 20100: return Table(function, 0, {"error_no", "error_info"}, {{"0", "预约申请已受理"}});
        case 20098: return Table(function, 0, {"error_no", "error_info"}, {{"0", "您的意见已收到,谢谢"}});
        default:
            return Table(function, kStandInUnknownFunctionResult, {"error_no", "error_info"},
                         {{"1", "该功能暂未开通"}});
    }
}

}  // namespace

std::string ConsultingStandIn::Answer(const PacketReader& request) {
    if (!request.Holds(kStandInPacketLengthAt, sizeof(std::uint32_t))) return {};
    const auto packetLength = request.Get<std::uint32_t>(kStandInPacketLengthAt);
    if (packetLength < kStandInTextHeaderSize || !request.Holds(kStandInPacketAt, packetLength) ||
        request.Get<BYTE>(kStandInPacketAt) != kStandInTextMarker) {
        return {};
    }
    return BuildInfoServiceAnswer(request.Get<DWORD>(kStandInKeyAt),
                                  AnswerData(request.Get<SHORT>(kStandInFunctionAt)));
}
