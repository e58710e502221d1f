/*
 * Answers information-service requests with fixed content, keeping no state between them. Answer()
 * tells two request forms apart: an action text, matched by its first line against a short list,
 * and a text packet, whose function number picks a table of columns and rows. Replies of both
 * forms are built with the request's key. An empty string means no answer, as for an unlisted
 * action or a packet without the marker; an unlisted function number does get a reply.
 */
#include "server/ConsultingStandIn.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/TextAnswerApi.h"
#include "comm/TextPacket.h"

namespace {

namespace layout = infoservicelayout;

// The packet's text header: marker, version, function, tag, text length.
constexpr BYTE kStandInTextMarker = 1;
constexpr SHORT kStandInUnknownFunctionResult = 1;

// The answers of the actions the publishing dialog asks for: the action,
// the error number (above 0: done), its text and the data line of items
// "key|value" separated by 0x02.
struct StandInAction {
    const char* action;
    const char* data;
};
// The literals are split after \x02 because a hex escape takes in every hex digit that follows it;
// joined to the next digit it would read as one longer escape.
constexpr StandInAction kStandInActions[] = {
    {"Action=getservicedetail",
     "servicedetail=1|研究报告|101|晨会纪要,0|每日早评\x02" "1|研究报告|102|行业周报,0|\x02" "2|公司点评|103|个股点评,0|"},
    {"Action=getdepartment", "department=1|总部\x02" "8|杭州营业部\x02" "9|宁波营业部"},
    {"Action=getrankinfo", "rankinfo=1|普通会员|0|100|0|0|0|资产||0|\x02" "2|高级会员|100|1000|300|180|60|资产|1|0|高级会员服务协议"},
};

std::string ActionAnswer(const PacketReader& request) {
    const auto length = request.Get<DWORD>(layout::kActionLengthAt);
    if (!request.Holds(layout::kActionTextAt, length)) return {};
    const std::string_view text = request.Bytes(layout::kActionTextAt, length);
    for (const StandInAction& action : kStandInActions) {
        // With position 0, rfind tests only the start of the text. The line end is part of the
        // comparison, so a longer action name that merely begins like a listed one does not match,
        // nor does an action line sent without CR LF.
        if (text.rfind(std::string(action.action) + "\r\n", 0) != 0) continue;
        return BuildInfoServiceAnswer(request.Key(), std::string(action.action) +
                                                                          "\r\nerrorno=1\r\nerrorinfo=成功\r\n" +
                                                                          action.data + "\r\n");
    }
    return {};
}

using StandInTable = std::vector<std::vector<std::string>>;

// The columns a user has: number, site, name, kind, description, colour,
// check value, title flag.
const StandInTable& UserColumns() {
    // Numbers, names and descriptions recur in GradeColumns(), so a change belongs in both tables.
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

// The grades: department, number, index type, kind, name, the asset range
// (highest, lowest), fee, the three period fees, stamp, agreement,
// commission and level.
const StandInTable& Grades() {
    // The asset ranges join up, 0 to 10, 10 to 50 and 50 to 200, with the upper end written first.
    static const StandInTable grades = {
        {"10000", "1", "0", "3", "普通用户", "10", "0", "0", "300", "500", "900", "0",
         "普通用户服务协议：本服务提供每日晨会纪要。", "0.30%", "1"},
        {"10000", "2", "0", "3", "银卡用户", "50", "10", "0", "600", "1000", "1800", "0",
         "银卡用户服务协议：本服务提供晨会纪要与行业周报。", "0.25%", "2"},
        {"10000", "3", "0", "3", "金卡用户", "200", "50", "0", "1200", "2000", "3600", "0",
         "金卡用户服务协议：本服务提供全部资讯栏目。", "0.20%", "3"},
    };
    return grades;
}

// The columns of each grade: department, grade number and name, column
// number, titles only, column name, link, site, kind, description.
const StandInTable& GradeColumns() {
    // Each grade widens the one before: grade 1 has 101 as titles only, grade 2 has 101 in full
    // and 102 as titles only, and grade 3 has all three in full.
    static const StandInTable columns = {
        {"10000", "1", "普通用户", "101", "1", "晨会纪要", "", "A", "1", "每个交易日开盘前的研究所晨会要点。"},
        {"10000", "2", "银卡用户", "101", "0", "晨会纪要", "", "A", "1", "每个交易日开盘前的研究所晨会要点。"},
        {"10000", "2", "银卡用户", "102", "1", "行业周报", "", "A", "1", "每周一份的行业景气跟踪。"},
        {"10000", "3", "金卡用户", "101", "0", "晨会纪要", "", "A", "1", "每个交易日开盘前的研究所晨会要点。"},
        {"10000", "3", "金卡用户", "102", "0", "行业周报", "", "A", "1", "每周一份的行业景气跟踪。"},
        {"10000", "3", "金卡用户", "103", "0", "个股点评", "", "B", "2", "重点公司的业绩与公告点评。"},
    };
    return columns;
}

// Turns columns and rows into text, adds the result and function number, then the prefix. Cells
// belong to columns by position, so each row needs one cell for each column name, in the same
// order; an unused cell stays as an empty string.
std::string Table(SHORT function, int result, const std::vector<std::string>& columns, const StandInTable& rows) {
    return PrefixTextAnswerData(BuildTextAnswerData(BuildTableText(columns, rows), result, function));
}

// The function number alone decides the answer; the rest of the request is not looked at, so each
// user gets the same tables.
std::string AnswerData(SHORT function) {
    switch (function) {
        case 20054:
            return Table(function, 0,
                         {"l_service_no", "vc_service_site", "vc_service_name", "vc_service_type", "vc_service_content",
                          "l_color", "l_crc_zx", "l_title"},
                         UserColumns());
        case 20105:
            return Table(function, 0, {"l_reservation_no", "vc_reservation_name", "vc_comments"}, ReservableColumns());
        case 20012:
            return Table(function, 0,
                         {"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type", "vc_rank_name", "en_index_max",
                          "en_index_min", "en_rank_fee", "en_rank_fee1", "en_rank_fee2", "en_rank_fee3", "l_rank_ts",
                          "vc_agreement", "en_commision", "l_level"},
                         Grades());
        case 20037:
            return Table(function, 0,
                         {"l_depart_no", "l_rank_no", "vc_rank_name", "l_service_no", "l_title", "vc_service_name",
                          "vc_kind_link", "vc_service_site", "vc_service_type", "vc_service_content"},
                         GradeColumns());
        case 20056:
            // The last cell packs two grade names into one, separated by |. They and the grade
            // number 1 in the cell before it have to agree with Grades().
            return Table(function, 0,
                         {"l_depart_no", "vc_user_no", "vc_user_name", "vc_depart_name", "l_open_star", "l_date_zx",
                          "l_hq_depart", "l_getzx_count", "l_getzx_date", "vc_remind_info", "l_pass", "l_falg",
                          "l_zb_appliction", "l_vip_appliction", "vc_rank_no", "vc_applicate_rank"},
                         {{"10000", "zx8001", "张三", "澄岭证券营业部", "1", "20240315", "10000", "0", "0", "", "1", "0",
                           "1", "1", "1", "金卡用户|银卡用户"}});
        // The application is acknowledged without being stored, so a later 20056 still shows grade
        // 1.
        case 20030: return Table(function, 0, {"error_no", "error_info"}, {{"0", "等级申请已受理"}});
        case 20111: return Table(function, 0, {"vc_answer", "vc_applicate_rank"}, {{"0", "金卡用户"}});
        case 20100: return Table(function, 0, {"error_no", "error_info"}, {{"0", "预约申请已受理"}});
        case 20098: return Table(function, 0, {"error_no", "error_info"}, {{"0", "您的意见已收到,谢谢"}});
        default:
            // The failure is told twice, by result 1 and by the row's error_no, while the reply
            // keeps the table form of the other answers.
            return Table(function, kStandInUnknownFunctionResult, {"error_no", "error_info"},
                         {{"1", "该功能暂未开通"}});
    }
}

}  // namespace

std::string ConsultingStandIn::Answer(const PacketReader& request) {
    // A request too short to hold the sub-type is not an action and goes on to the text-packet
    // checks.
    if (request.Holds(layout::kActionSubTypeAt, sizeof(WORD)) &&
        request.Get<WORD>(layout::kActionSubTypeAt) == layout::kActionSubType) {
        return ActionAnswer(request);
    }
    if (!request.Holds(layout::kPacketLengthAt, sizeof(std::uint32_t))) return {};
    const auto packetLength = request.Get<std::uint32_t>(layout::kPacketLengthAt);
    // The order matters: the length must cover the text header and lie inside the request before
    // the marker, and then the function number, are read from the packet.
    if (packetLength < layout::kTextHeaderSize || !request.Holds(layout::kPacketAt, packetLength) ||
        request.Get<BYTE>(layout::kPacketAt) != kStandInTextMarker) {
        return {};
    }
    return BuildInfoServiceAnswer(request.Key(),
                                  AnswerData(request.Get<SHORT>(layout::kPacketAt + layout::kFunctionInHeader)));
}
