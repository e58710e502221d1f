#pragma once
// The request texts of the consulting service's functions: each builder
// fills its function's one-row table (column count, row count, the
// request columns, the values) in the order of its parameters and ends
// every field with the separator 0x01; a comma inside a value separates
// too. Pack a text with BuildTaggedTextPacket and the function of its
// record (ServiceFunctions.h).

#include "platform/base/CString.h"

// 20003: the operators.
CString BuildOperatorQuery(const CString& operatorNo, int departNo, char operatorKind, const CString& registerBegin,
                           const CString& registerEnd, char status, const CString& auditNo, int auditDepart);
// 20012: the grades and their fees.
CString BuildRankQuery(int departNo, int rankNo, char indexType, int rankType, const CString& auditNo, int auditDepart);
// 20018: the services.
CString BuildServiceQuery(int serviceNo, const CString& auditNo, int auditDepart);
// 20020: an operator's login.
CString BuildOperatorLogin(int departNo, const CString& operatorNo, const CString& passwords);
// 20027: the departments.
CString BuildDepartmentQuery(int companyNo, int departNo, const CString& branchNo, const CString& regionNo,
                             const CString& auditNo, int auditDepart);
// 20030: a grade application.
CString BuildGradeApplication(int departNo, const CString& userNo, char feeType, const CString& rankFee,
                              char applicationType, const CString& originRank, const CString& rankNo, char state,
                              char serviceType, int actionIn);
// 20037: the services of the grades.
CString BuildTitleQuery(int departNo, int rankNo, int serviceNo, int title, const CString& auditNo, int auditDepart);
// 20054: the user's services since the check value.
CString BuildUserCrcQuery(int departNo, const CString& userNo, int crc);
// 20056: the user.
CString BuildUserQuery(const CString& userNo);
// 20061: the operators' rights.
CString BuildFunctionQuery(int funcType, const CString& operatorNo, int serviceNo, const CString& auditNo,
                           int auditDepart);
// 20096: an information item handed in.
CString BuildIndexQuery(int indexNo, const CString& sendDate, int serviceNo, const CString& title);
// 20098: an opinion on a column.
CString BuildAdviceRequest(int departNo, const CString& userNo, int serviceNo, const CString& advice,
                           const CString& telNo, const CString& eMail, int actionIn);
// 20100: a reservation of a column.
CString BuildReservationRequest(int departNo, const CString& userNo, int reservationNo, const CString& telNo,
                                const CString& eMail, const CString& comments, int actionIn);
// 20105: the columns open to reservation.
CString BuildReservationQuery(int reservationNo);
// 20111: the user's index value (six decimals).
CString BuildUserIndexUpdate(int departNo, const CString& userNo, float index);
