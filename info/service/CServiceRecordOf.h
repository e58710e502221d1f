/*
 * Turns each function description into a record type of its own, so a record's function is fixed
 * by its type while the parsing and lookup stay shared in the base class.
 */
#pragma once
// The record of each of the consulting service's functions.

#include "info/service/CInfoServiceRecord.h"
#include "info/service/ServiceFunctions.h"

// The argument is a reference and so must name an object with static storage; the base keeps a
// reference to it, which therefore stays valid for the record's life.
template <const InfoServiceFunction& Function>
class CServiceRecordOf : public CInfoServiceRecord {
public:
    // Takes no arguments, so a record can be a plain member.
    CServiceRecordOf() : CInfoServiceRecord(Function) {}
};

using COperatorListRecord = CServiceRecordOf<kOperatorListFunction>;
using CRankListRecord = CServiceRecordOf<kRankListFunction>;
using CServiceListRecord = CServiceRecordOf<kServiceListFunction>;
using COperatorLoginRecord = CServiceRecordOf<kOperatorLoginFunction>;
using CDepartmentListRecord = CServiceRecordOf<kDepartmentListFunction>;
using CGradeApplicationRecord = CServiceRecordOf<kGradeApplicationFunction>;
using CRankServiceRecord = CServiceRecordOf<kRankServiceFunction>;
using CUserServiceRecord = CServiceRecordOf<kUserServiceFunction>;
using CUserInfoRecord = CServiceRecordOf<kUserInfoFunction>;
using COperatorRightRecord = CServiceRecordOf<kOperatorRightFunction>;
using CIndexSubmitRecord = CServiceRecordOf<kIndexSubmitFunction>;
using CAdviceRecord = CServiceRecordOf<kAdviceFunction>;
using CReservationRecord = CServiceRecordOf<kReservationFunction>;
using CReservationListRecord = CServiceRecordOf<kReservationListFunction>;
using CUserIndexRecord = CServiceRecordOf<kUserIndexFunction>;
