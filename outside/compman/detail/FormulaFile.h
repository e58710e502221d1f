#pragma once
// The formula files of the formula manager (".fun"): formulas in their
// stored form behind a signature and a version. Exports, imports and the
// user's own formulas use them.

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/CString.h"

class CExpression;

namespace compman {

using FormulaList = std::vector<std::unique_ptr<CExpression>>;

class FormulaFile {
public:
    // The formulas of a file; nullopt with error set when the file cannot
    // be read, is no formula file or is damaged.
    static std::optional<FormulaList> Read(const CString& path, CString& error);
    // Replaces the file through a temporary one; false when it cannot be
    // written, the old file untouched.
    static bool Write(const CString& path, const std::vector<CExpression*>& formulas);
};

}  // namespace compman
