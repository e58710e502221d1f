/*
 * Checks how a service record reads a table answer, how request texts are built, and how telephone
 * numbers, email addresses and names are tested. Answers are built as text, stripped of their
 * transport header and handed to ParseAnswer; the record then offers its validity, error code and
 * text, and cells. Answers and requests share one layout: column count, row count, column names,
 * then the values row by row, with a separator after every field. A record keeps its state between
 * answers, which is why the table-driven test makes a new one for each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/TextAnswerApi.h"
#include "info/service/CServiceRecordOf.h"
#include "info/service/ServiceRequestApi.h"
#include "info/service/ServiceTextApi.h"

namespace {

const std::string kSeparator(1, '\x01');

// The text header (function, result) and the text of an answer.
std::string Answer(const std::string& text, int result = 0, SHORT function = 20105) {
    // BuildTextAnswerData puts 16 bytes in front of the text header, and ParseAnswer expects to
    // start at the text header.
    constexpr std::size_t kTransportHeaderSize = 16;
    return BuildTextAnswerData(text, result, function).substr(kTransportHeaderSize);
}

// Passes the size along with the bytes, because the header may contain zero bytes that would end a
// C string early.
int Parse(CInfoServiceRecord& record, const std::string& answer) {
    return record.ParseAnswer(reinterpret_cast<const BYTE*>(answer.data()), answer.size());
}

// The fields of a request text, separators made commas.
std::string Commas(CString text) {
    text.Replace('\x01', ',');
    return text.str();
}

TEST(ServiceRecordTest, AnswersAreTakenRefusedOrTakenWithoutRowsAsTheirTablesSay) {
    const std::vector<std::string> columns = {"l_reservation_no", "vc_reservation_name", "vc_comments"};
    const std::string reordered =
        BuildTableText({"VC_COMMENTS", "extra", "l_reservation_no", "Vc_Reservation_Name"}, {{"说明", "x", "7", "名"}});
    std::string beyond = Answer(BuildTableText(columns, {{"1", "a", "b"}}));
    // The last byte is dropped after the header was built, so the header still describes the full
    // text while the bytes end one short.
    beyond.pop_back();
    std::string foreign = Answer(BuildTableText(columns, {{"1", "a", "b"}}), 0, 20100);
    // The first byte is the marker. An answer of function 20100 is accepted with marker 1 but
    // refused once the marker is 2.
    foreign[0] = 2;
    // taken is what ParseAnswer returns and valid is what IsValid says; they part for a table
    // without rows, which is taken but not valid. An error table's own number replaces the result,
    // -12 and not 3, while an empty text leaves the result 4 as the error code. A lone field
    // becomes the error text itself. The counts must fit exactly: 3 columns and 1 row make 2 + 3 +
    // 3 = 8 fields, so the added x, a ninth, is refused.
    const struct {
        const char* name;
        std::string answer;
        int taken;
        int valid;
        int errorCode;
        const char* errorText;
    } cases[] = {
        {"taken", Answer(BuildTableText(columns, {{"1", "a", "b"}, {"2", "c", "d"}})), 1, 1, 0, ""},
        {"reordered, other case, extra column", Answer(reordered), 1, 1, 0, ""},
        {"no rows", Answer(BuildTableText(columns, {})), 1, 0, 0, ""},
        {"another function, marker 1", Answer(BuildTableText(columns, {{"1", "a", "b"}}), 0, 20100), 1, 1, 0, ""},
        {"another function", foreign, 0, 0, 0, "无效,或者功能号错误!!"},
        {"error table", Answer(BuildTableText({"error_no", "error_info"}, {{"-12", "没有权限"}}), 3), 0, 0, -12,
         "没有权限"},
        {"short error table", Answer("1" + kSeparator + "0" + kSeparator + "x" + kSeparator, 3), 0, 0, 0,
         "20105 待解析的数据不完整!!"},
        {"one field", Answer("服务忙"), 0, 0, 0, "服务忙"},
        {"nothing", Answer("", 4), 0, 0, 4, "20105 待解析的数据不完整!!"},
        {"negative rows", Answer("3" + kSeparator + "-1" + kSeparator), 0, 0, 0, "20105 待解析的数据不完整!!"},
        {"counts do not fit", Answer(BuildTableText(columns, {{"1", "a", "b"}}) + "x" + kSeparator), 0, 0, 0,
         "数据分解完成,传回数据个数和行列不匹配"},
        {"a column missing", Answer(BuildTableText({"l_reservation_no", "vc_comments"}, {{"1", "b"}})), 0, 0, 0,
         "返回表结构,和内部存储表格不匹配"},
        {"a column twice",
         Answer(BuildTableText({"vc_comments", "vc_comments", "l_reservation_no"}, {{"a", "b", "1"}})), 0, 0, 0,
         "返回表结构,和内部存储表格不匹配"},
        {"text beyond the bytes", beyond, 0, 0, 0, "20105 待解析的数据不完整!!"},
    };
    for (const auto& c : cases) {
        CReservationListRecord record;
        EXPECT_EQ(Parse(record, c.answer), c.taken) << c.name;
        EXPECT_EQ(record.IsValid(), c.valid) << c.name;
        EXPECT_EQ(record.GetErrorCode(), c.errorCode) << c.name;
        EXPECT_EQ(record.GetErrorText(), c.errorText) << c.name;
    }
    CReservationListRecord none;
    // Without any bytes there is no header to read, and the record reports the wrong-function text
    // rather than incomplete data.
    EXPECT_EQ(none.ParseAnswer(nullptr, 0), 0);
    EXPECT_EQ(none.GetErrorText(), "无效,或者功能号错误!!");
}

TEST(ServiceRecordTest, CellsAreAddressedInTheAnswersColumnOrder) {
    CReservationListRecord record;
    // Before an answer the row count is -1, which keeps "no table" apart from a table with 0 rows.
    EXPECT_EQ(record.GetRowCount(), -1);
    ASSERT_EQ(Parse(record, Answer(BuildTableText({"vc_comments", "extra", "L_RESERVATION_NO", "vc_reservation_name"},
                                                  {{"说明一", "x", "7", "甲"}, {"说明二", "y", "8", "乙"}}))),
              1);
    EXPECT_EQ(record.GetRowCount(), 2);
    EXPECT_EQ(record.GetColumnCount(), 4);
    EXPECT_EQ(record.FindColumn("l_reservation_no"), 2);
    EXPECT_EQ(record.FindColumn("vc_reservation_name"), 3);
    // FindColumn knows the record's own column names and gives their place in the answer. The
    // extra column is not among them, yet its cells still count in the indexes: GetRow returns its
    // "x" at index 1.
    EXPECT_EQ(record.FindColumn("extra"), -1);
    EXPECT_EQ(record.GetCell(1, 0), "说明二");
    // A cell outside the table reads as empty, so callers cannot tell it from a cell that is
    // really empty. GetColumn and GetRow return -1 in that case.
    EXPECT_EQ(record.GetCell(2, 0), "");
    EXPECT_EQ(record.GetCell(0, 4), "");
    std::vector<CString> values;
    EXPECT_EQ(record.GetColumn(2, values), 2);
    EXPECT_EQ(values, (std::vector<CString>{"7", "8"}));
    EXPECT_EQ(record.GetRow(0, values), 4);
    EXPECT_EQ(values, (std::vector<CString>{"说明一", "x", "7", "甲"}));
    EXPECT_EQ(record.GetColumn(4, values), -1);
    EXPECT_EQ(record.GetRow(-1, values), -1);

    // A refused answer leaves the table, which no longer counts.
    EXPECT_EQ(Parse(record, Answer("坏")), 0);
    EXPECT_EQ(record.GetRowCount(), -1);
    EXPECT_EQ(record.GetCell(0, 0), "");
    record.Reset();
    EXPECT_EQ(record.IsValid(), 0);
}

TEST(ServiceRecordTest, RequestsFillTheirFormatsAndSeparateEveryField) {
    // The first number must match the names and the values that follow: 6 names, then the 6 values
    // 10000, 0, 0, 3, an empty one and 0. An empty value still gets its separator, or the later
    // values would move to the wrong column.
    EXPECT_EQ(Commas(CRankListRecord().BuildDefaultRequest()),
              "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,10000,0,0,3,,0,");
    EXPECT_EQ(CRankListRecord().GetFunctionNo(), 20012);
    // The index is written with six decimals, so 1.5 goes out as 1.500000.
    EXPECT_EQ(Commas(BuildUserIndexUpdate(9, "u", 1.5F)), "3,1,l_depart_no,vc_user_no,en_index,9,u,1.500000,");
    EXPECT_EQ(Commas(BuildUserQuery("a,b")), "1,1,vc_user_no,a,b,");
    EXPECT_EQ(Commas(CGradeApplicationRecord().BuildDefaultRequest()),
              "10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,vc_origin_rank,vc_rank_no,"
              "c_state,c_service_type,l_action_in,10000,,0,0,3,0,0,1,1,1,");
    EXPECT_EQ(Commas(COperatorListRecord().BuildDefaultRequest()),
              "8,1,vc_operator_no,l_depart_no,c_operator_kind,l_registe_date_begin,l_registe_date_end,c_status,"
              "vc_audit_no,vc_audit_depart,,10000,0,,,a,,0,");
    EXPECT_EQ(CUserInfoRecord().FindColumn("l_falg"), -1) << "no answer yet";
}

TEST(ServiceTextTest, TelephoneAndEmailChecks) {
    const struct {
        const char* text;
        int minimum;
        bool anyPrefix;
        // Dashes and spaces are allowed but do not count as digits: "139-1234-5678" has the 11 it
        // needs. Letters and full-width digits are refused, and an empty text fails even with a
        // minimum of 0. Without anyPrefix the start matters too: 120 is refused where 139 passes.
        int valid;
    } phones[] = {
        {"12012345678", 11, false, 0},  {"139-1234-5678", 11, false, 1}, {"13912345678", 11, false, 1},
        {"1391234567", 11, false, 0},   {"123456", 7, true, 0},          {"0571 1234567", 7, true, 1},
        {"1234567", 7, true, 1},        {"123456a", 7, true, 0},         {"", 0, true, 0},
        {"１２３４５６７", 7, true, 0},
    };
    for (const auto& c : phones) EXPECT_EQ(IsPhoneNumber(c.text, c.minimum, c.anyPrefix), c.valid) << c.text;
    const struct {
        const char* text;
        int maximum;
        int valid;
    } mails[] = {
        {"a@b.cn", 0, 0}, {"ab@c.cn", 0, 1}, {"ab@cd", 0, 0},   {"ab@c.cn@d", 0, 0},
        {"", 0, 0},       {"ab@c.cn", 7, 0}, {"ab@c.cn", 8, 1}, {"ab@c", 0, 0},
    };
    for (const auto& c : mails) EXPECT_EQ(IsEmailAddress(c.text, c.maximum), c.valid) << c.text;
    const std::vector<CString> names = {"Alpha", "beta", "ALPHA"};
    EXPECT_EQ(FindStringNoCase(names, "alpha", 0), 0);
    // The search starts at the given index and returns a position in the whole list: from 1 it
    // passes beta and finds ALPHA at 2. A start outside the list gives -1, as does an empty text.
    EXPECT_EQ(FindStringNoCase(names, "alpha", 1), 2);
    EXPECT_EQ(FindStringNoCase(names, "", 0), -1);
    EXPECT_EQ(FindStringNoCase(names, "beta", 3), -1);
    EXPECT_EQ(FindStringNoCase(names, "beta", -1), -1);
}

}  // namespace
