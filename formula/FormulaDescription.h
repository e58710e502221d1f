#pragma once
// A formula handed over as a description by the formula manager, from
// which a CExpression fills itself.

#include <optional>
#include <vector>

#include "platform/base/CString.h"

struct FormulaParameterRecord {
    CString name;
    // In the order CNumericValue::SetNumbers takes them: the second bound,
    // the first bound and the value.
    float numbers[3] = {0.0f, 0.0f, 0.0f};
};

struct FormulaDescription {
    // 0 screening, 1 system, 3 and 4 technical indicator, 5 coloured K-line.
    int type = 0;
    std::vector<FormulaParameterRecord> parameters;
    // Texts that are present replace the expression's.
    std::optional<CString> description;
    std::optional<CString> source;
    std::optional<CString> comment;
    std::optional<CString> parameterHelp;
};
