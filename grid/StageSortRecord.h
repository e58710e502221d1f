#pragma once
// What the stage-sort dialog hands the page frame ("Compile Data" 70) and
// the frame hands the interval report: the interval, the sort type, the
// range and the user formula. The frame reads only the third field.

#include <cstdint>
#include <vector>

#include "formula/NameValuePair.h"

class CExpression;

struct StageSortRecord {
    std::int32_t end = 0;
    std::int32_t begin = 0;
    // 29913 to 29917.
    std::int32_t command = 0;
    std::int32_t exactExRights = 0;
    std::vector<NameValuePair>* range = nullptr;
    // The formula of 29917, else null.
    const CExpression* formula = nullptr;
};
