/*
 * Builds the request texts as one flat run of fields: the column count, the row count 1, the
 * column names, then one value for each name. Each builder holds its layout in a single format
 * string written with commas and passes its arguments to RequestText, which fills it in and turns
 * the commas into the byte 0x01. The count at the front, the names, the placeholders and the
 * arguments are kept in step by hand, so a new column means changing all four together. No state
 * is shared between the builders.
 */
#include "info/service/ServiceRequestApi.h"

namespace {

// The format filled in, then every comma made the separator.
template <class... Values>
CString RequestText(LPCTSTR format, const Values&... values) {
    CString text;
    text.Format(format, values...);
    // Runs after Format, so it reaches the commas of the filled-in values as well as those of the
    // layout. Values have to be free of commas for the number of fields to match the count at the
    // front. For BuildServiceQuery(0, "", 0) the result has eight fields: 3, 1, three names, 0, an
    // empty one and 0.
    text.Replace(',', '\x01');
    return text;
}

}  // namespace

CString BuildOperatorQuery(const CString& operatorNo, int departNo, char operatorKind, const CString& registerBegin,
                           const CString& registerEnd, char status, const CString& auditNo, int auditDepart) {
    // Adjacent literals are joined by the compiler, so a name may be split across two lines, as
    // l_registe_date_begin is here; a comma or blank added at such a break would change the name.
    return RequestText(
        "8,1,vc_operator_no,l_depart_no,c_operator_kind,l_registe_"
        "date_begin,l_registe_date_end,c_status,vc_audit_no,"
        "vc_audit_depart,%s,%d,%c,%s,%s,%c,%s,%d,",
        operatorNo, departNo, operatorKind, registerBegin, registerEnd, status, auditNo, auditDepart);
}

CString BuildRankQuery(int departNo, int rankNo, char indexType, int rankType, const CString& auditNo,
                       int auditDepart) {
    // The third value is written with %c and the fourth with %d, so indexType has to be a
    // character such as '0' while rankType is a plain number.
    return RequestText(
        "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_"
        "audit_no,vc_audit_depart,%d,%d,%c,%d,%s,%d,",
        departNo, rankNo, indexType, rankType, auditNo, auditDepart);
}

CString BuildServiceQuery(int serviceNo, const CString& auditNo, int auditDepart) {
    return RequestText("3,1,l_service_no,vc_audit_no,vc_audit_depart,%d,%s,%d,", serviceNo, auditNo, auditDepart);
}

CString BuildOperatorLogin(int departNo, const CString& operatorNo, const CString& passwords) {
    return RequestText("3,1,l_depart_no,vc_operator_no,vc_passwords,%d,%s,%s,", departNo, operatorNo, passwords);
}

CString BuildDepartmentQuery(int companyNo, int departNo, const CString& branchNo, const CString& regionNo,
                             const CString& auditNo, int auditDepart) {
    return RequestText(
        "6,1,l_company_no,l_depart_no,vc_branch_no,vc_region_no,"
        "vc_audit_no,vc_audit_depart,%d,%d,%s,%s,%s,%d,",
        companyNo, departNo, branchNo, regionNo, auditNo, auditDepart);
}

CString BuildGradeApplication(int departNo, const CString& userNo, char feeType, const CString& rankFee,
                              char applicationType, const CString& originRank, const CString& rankNo, char state,
                              char serviceType, int actionIn) {
    // The four char values must be digit characters: '1' writes the digit, whereas the number 1
    // would write the byte 0x01, which is the separator itself, and shift the fields after it.
    return RequestText(
        "10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,"
        "vc_origin_rank,vc_rank_no,c_state,"
        "c_service_type,l_action_in,%d,%s,%c,%s,%c,%s,%s,%c,%c,%d,",
        departNo, userNo, feeType, rankFee, applicationType, originRank, rankNo, state, serviceType, actionIn);
}

CString BuildTitleQuery(int departNo, int rankNo, int serviceNo, int title, const CString& auditNo, int auditDepart) {
    return RequestText(
        "6,1,l_depart_no,l_rank_no,l_service_no,l_title,vc_audit_"
        "no,vc_audit_depart,%d,%d,%d,%d,%s,%d,",
        departNo, rankNo, serviceNo, title, auditNo, auditDepart);
}

CString BuildUserCrcQuery(int departNo, const CString& userNo, int crc) {
    return RequestText("3,1,l_depart_no,vc_user_no,l_crc_zx,%d,%s,%d,", departNo, userNo, crc);
}

CString BuildUserQuery(const CString& userNo) { return RequestText("1,1,vc_user_no,%s,", userNo); }

CString BuildFunctionQuery(int funcType, const CString& operatorNo, int serviceNo, const CString& auditNo,
                           int auditDepart) {
    // Unlike the other columns with the c_ prefix, the function type is an int written with %d: 0
    // gives "0", but the character '0' would give "48".
    return RequestText(
        "5,1,c_func_type,vc_operator_no,l_service_no,vc_audit_no,"
        "vc_audit_depart,%d,%s,%d,%s,%d,",
        funcType, operatorNo, serviceNo, auditNo, auditDepart);
}

CString BuildIndexQuery(int indexNo, const CString& sendDate, int serviceNo, const CString& title) {
    return RequestText("4,1,l_index_no,l_send_date,l_service_no,vc_zx_title,%d,%s,%d,%s,", indexNo, sendDate, serviceNo,
                       title);
}

CString BuildAdviceRequest(int departNo, const CString& userNo, int serviceNo, const CString& advice,
                           const CString& telNo, const CString& eMail, int actionIn) {
    // The three texts run advice, telephone, e-mail; BuildReservationRequest takes telephone,
    // e-mail, comments. All are CString, so the compiler does not notice a swap.
    return RequestText(
        "7,1,l_depart_no,vc_user_no,l_service_no,vc_advice,vc_tel_"
        "no,vc_e_mail,l_action_in,%d,%s,%d,%s,%s,%s,%d,",
        departNo, userNo, serviceNo, advice, telNo, eMail, actionIn);
}

CString BuildReservationRequest(int departNo, const CString& userNo, int reservationNo, const CString& telNo,
                                const CString& eMail, const CString& comments, int actionIn) {
    return RequestText(
        "7,1,l_depart_no,vc_user_no,l_reservation_no,vc_tel_no,vc_"
        "e_mail,vc_comments,l_action_in,%d,%s,%d,%s,%s,%s,%d,",
        departNo, userNo, reservationNo, telNo, eMail, comments, actionIn);
}

CString BuildReservationQuery(int reservationNo) { return RequestText("1,1,l_reservation_no,%d,", reservationNo); }

CString BuildUserIndexUpdate(int departNo, const CString& userNo, float index) {
    // %f writes six decimals, so an index of 1.5 is sent as 1.500000.
    return RequestText("3,1,l_depart_no,vc_user_no,en_index,%d,%s,%f,", departNo, userNo, static_cast<double>(index));
}
