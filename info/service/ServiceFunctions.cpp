/*
 * Ties each service function number to the column names of its answer and to a call that builds
 * its request with default values. The name arrays are local to this unit, and the exported
 * records keep a pointer and a count into them, which works because the arrays live as long as the
 * program. The request is held as a function pointer, not as a finished text, so nothing is
 * formatted until someone calls it, and each call returns a new text from the builders of
 * ServiceRequestApi. Including the header matters for linkage: its extern declarations make these
 * const records visible to other units, where a plain namespace-level const would stay local.
 */
#include "info/service/ServiceFunctions.h"

#include <iterator>

#include "info/service/ServiceRequestApi.h"

namespace {

// The order of the names is part of the table, since a record hands out only the pointer and the
// count; inserting a name moves the position of the ones after it.
constexpr const char* kOperatorListColumns[] = {
    "vc_operator_no", "vc_operator_name", "l_depart_no",  "c_operator_kind", "c_status",
    "l_registe_date", "l_cancel_date",    "vc_passwords", "l_login_times",   "l_modipwd_date"};
constexpr const char* kRankListColumns[] = {"l_depart_no",  "l_rank_no",    "c_index_type", "l_rank_type",
                                            "vc_rank_name", "en_index_max", "en_index_min", "en_rank_fee",
                                            "en_rank_fee1", "en_rank_fee2", "en_rank_fee3", "l_rank_ts",
                                            "vc_agreement", "en_commision", "l_level"};
constexpr const char* kServiceListColumns[] = {
    "l_service_no", "vc_service_site", "vc_service_name", "vc_service_type", "vc_service_content",
    "vc_send_time", "vc_sources",      "vc_link",         "l_color"};
constexpr const char* kOperatorLoginColumns[] = {"l_depart_no", "vc_operator_no", "vc_operator_name", "c_status"};
constexpr const char* kDepartmentListColumns[] = {"l_company_no",   "l_depart_no",    "vc_branch_no", "vc_region_no",
                                                  "vc_depart_name", "vc_manager",     "vc_address",   "vc_tel_no",
                                                  "vc_summary",     "l_realcellindex"};
// Shared by four functions: 20030, 20096, 20098 and 20100. A change here alters the answer columns
// of them all.
constexpr const char* kErrorColumns[] = {"error_no", "error_info"};
constexpr const char* kRankServiceColumns[] = {
    "l_depart_no",     "l_rank_no",    "vc_rank_name",    "l_service_no",    "l_title",
    "vc_service_name", "vc_kind_link", "vc_service_site", "vc_service_type", "vc_service_content"};
constexpr const char* kUserServiceColumns[] = {
    "l_service_no",       "vc_service_site", "vc_service_name", "vc_service_type",
    "vc_service_content", "l_color",         "l_crc_zx",        "l_title"};
constexpr const char* kUserInfoColumns[] = {"l_depart_no",     "vc_user_no",       "vc_user_name", "vc_depart_name",
                                            "l_open_star",     "l_date_zx",        "l_hq_depart",  "l_getzx_count",
                                            "l_getzx_date",    "vc_remind_info",   "l_pass",       "l_falg",
                                            "l_zb_appliction", "l_vip_appliction", "vc_rank_no",   "vc_applicate_rank"};
constexpr const char* kOperatorRightColumns[] = {"c_func_type", "vc_operator_no", "l_service_no", "vc_operator_name",
                                                 "vc_service_name"};
constexpr const char* kReservationListColumns[] = {"l_reservation_no", "vc_reservation_name", "vc_comments"};
constexpr const char* kUserIndexColumns[] = {"vc_answer", "vc_applicate_rank"};

}  // namespace

// std::size takes the count from the array itself, so adding a name needs no second edit. The
// lambda must stay without captures, because only then does it convert to the plain function
// pointer in the record.
const InfoServiceFunction kOperatorListFunction = {20003, kOperatorListColumns, std::size(kOperatorListColumns), [] {
                                                       // The values come out as an empty field, 10000, 0,
                                                       // two empty fields, a, an empty field and 0: an
                                                       // empty text still takes its place between two
                                                       // separators, so the eight values stay lined up with
                                                       // the eight request columns.
                                                       return BuildOperatorQuery("", 10000, '0', "", "", 'a', "", 0);
                                                   }};
// '0' is a character and 3 a number, as the builder's %c and %d expect; the values read 10000, 0,
// 0, 3, empty, 0.
const InfoServiceFunction kRankListFunction = {20012, kRankListColumns, std::size(kRankListColumns),
                                               [] { return BuildRankQuery(10000, 0, '0', 3, "", 0); }};
const InfoServiceFunction kServiceListFunction = {20018, kServiceListColumns, std::size(kServiceListColumns),
                                                  [] { return BuildServiceQuery(0, "", 0); }};
const InfoServiceFunction kOperatorLoginFunction = {20020, kOperatorLoginColumns, std::size(kOperatorLoginColumns),
                                                    [] { return BuildOperatorLogin(10000, "", ""); }};
const InfoServiceFunction kDepartmentListFunction = {20027, kDepartmentListColumns, std::size(kDepartmentListColumns),
                                                     [] { return BuildDepartmentQuery(1, 10000, "", "", "", 0); }};
// Character, text and number arguments are mixed here, yet all end up as plain digits: the values
// read 10000, empty, 0, 0, 3, 0, 0, 1, 1, 1, ten in all like the request columns.
const InfoServiceFunction kGradeApplicationFunction = {
    20030, kErrorColumns, std::size(kErrorColumns),
    [] { return BuildGradeApplication(10000, "", '0', "0", '3', "0", "0", '1', '1', 1); }};
// The request goes through BuildTitleQuery, whose first four arguments are all int, so their order
// decides which column gets the 10000: here the department.
const InfoServiceFunction kRankServiceFunction = {20037, kRankServiceColumns, std::size(kRankServiceColumns),
                                                  [] { return BuildTitleQuery(10000, 0, 0, 0, "", 0); }};
const InfoServiceFunction kUserServiceFunction = {20054, kUserServiceColumns, std::size(kUserServiceColumns),
                                                  [] { return BuildUserCrcQuery(10000, "", 0); }};
const InfoServiceFunction kUserInfoFunction = {20056, kUserInfoColumns, std::size(kUserInfoColumns),
                                               [] { return BuildUserQuery(""); }};
const InfoServiceFunction kOperatorRightFunction = {20061, kOperatorRightColumns, std::size(kOperatorRightColumns),
                                                    [] { return BuildFunctionQuery(0, "", 0, "", 0); }};
const InfoServiceFunction kIndexSubmitFunction = {20096, kErrorColumns, std::size(kErrorColumns),
                                                  [] { return BuildIndexQuery(0, "", 0, ""); }};
const InfoServiceFunction kAdviceFunction = {20098, kErrorColumns, std::size(kErrorColumns),
                                             [] { return BuildAdviceRequest(10000, "", 0, "", "", "", 1); }};
const InfoServiceFunction kReservationFunction = {20100, kErrorColumns, std::size(kErrorColumns),
                                                  [] { return BuildReservationRequest(10000, "", 0, "", "", "", 1); }};
const InfoServiceFunction kReservationListFunction = {
    20105, kReservationListColumns, std::size(kReservationListColumns), [] { return BuildReservationQuery(0); }};
// The integer 0 becomes a float parameter and is written with six decimals, so the values read
// 10000, empty, 0.000000.
const InfoServiceFunction kUserIndexFunction = {20111, kUserIndexColumns, std::size(kUserIndexColumns),
                                                [] { return BuildUserIndexUpdate(10000, "", 0); }};
