#pragma once
// The consulting service's numbered functions: each with the columns of
// its answer table (the service's names, misspellings included) and its
// request with default values. A record of CServiceRecordOf.h takes the
// answers of one of them.

#include <cstddef>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoServiceFunction {
    SHORT number;
    const char* const* columns;
    std::size_t columnCount;
    CString (*defaultRequest)();
};

extern const InfoServiceFunction kOperatorListFunction;
extern const InfoServiceFunction kRankListFunction;
extern const InfoServiceFunction kServiceListFunction;
extern const InfoServiceFunction kOperatorLoginFunction;
extern const InfoServiceFunction kDepartmentListFunction;
extern const InfoServiceFunction kGradeApplicationFunction;
extern const InfoServiceFunction kRankServiceFunction;
extern const InfoServiceFunction kUserServiceFunction;
extern const InfoServiceFunction kUserInfoFunction;
extern const InfoServiceFunction kOperatorRightFunction;
extern const InfoServiceFunction kIndexSubmitFunction;
extern const InfoServiceFunction kAdviceFunction;
extern const InfoServiceFunction kReservationFunction;
extern const InfoServiceFunction kReservationListFunction;
extern const InfoServiceFunction kUserIndexFunction;
